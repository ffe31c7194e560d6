/*
 * Converts scene-data JSON to ints, floats, enums, colours and references, and turns references
 * back into JSON. Each reader checks the shape of the value first and reports a bad one by
 * throwing FieldError, with the value quoted in the message. References by path take two steps:
 * the JSON is checked at once, then a closure handed to ReadContext::Defer looks the object up
 * when the whole tree exists. Null and prefab references need no such wait and are assigned during
 * the read.
 */
#include "platform/core/FieldCodec.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"

namespace platform::codec {

// Invalid UTF-8 is replaced instead of throwing, so building an error message cannot itself fail
// on bad text. The cut counts bytes: with a limit of 60, longer text keeps 57 plus the dots.
// `limit` must be at least 3, because the subtraction is unsigned.
std::string Shown(const json& j, std::size_t limit) {
    std::string s = j.dump(-1, ' ', false, json::error_handler_t::replace);
    return s.size() > limit ? s.substr(0, limit - 3) + "..." : s;
}

void Fail(const std::string& expected, const json& got) { throw FieldError("expected " + expected + ", got " + Shown(got)); }

int ReadInt(const json& j) {
    constexpr double lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    // Tested before the signed case because is_number_integer() is also true for unsigned values,
    // and a huge one would turn negative when read as int64.
    if (j.is_number_unsigned()) {
        if (j.get<std::uint64_t>() > static_cast<std::uint64_t>(hi)) Fail("an integer from -2147483648 to 2147483647", j);
        return static_cast<int>(j.get<std::uint64_t>());
    }
    if (j.is_number_integer()) {
        const std::int64_t v = j.get<std::int64_t>();
        if (v < static_cast<std::int64_t>(lo) || v > static_cast<std::int64_t>(hi))
            Fail("an integer from -2147483648 to 2147483647", j);
        return static_cast<int>(v);
    }
    if (j.is_number_float()) {
        const double d = j.get<double>();
        // Written as a negation so that NaN, which fails both comparisons, is refused too. The
        // range must be checked before the cast, since casting an out-of-range double to int is
        // undefined.
        if (!(d >= lo && d <= hi)) Fail("an integer from -2147483648 to 2147483647", j);
        // 3.0 equals its truncation and reads as 3; 3.5 drops through to the failure below.
        if (d == std::trunc(d)) return static_cast<int>(d);
    }
    Fail("an integer", j);
}

int ReadEnum(const json& j, const EnumName* names, std::size_t count) {
    // A float without a fraction counts as a number here, so 1.0 selects the entry with value 1.
    // Names must match exactly, including case.
    const bool integral = j.is_number_integer() || (j.is_number_float() && j.get<double>() == std::trunc(j.get<double>()));
    for (std::size_t i = 0; i < count; ++i) {
        if (j.is_string() && j.get<std::string>() == names[i].name) return names[i].value;
        if (integral && j.get<double>() == names[i].value) return names[i].value;
    }
    // For the list 0 LEFT, 1 RIGHT and the input "UP" the message reads: expected one of 0 LEFT, 1
    // RIGHT; got "UP".
    std::string list;
    for (std::size_t i = 0; i < count; ++i)
        list += (i ? ", " : "") + std::to_string(names[i].value) + " " + names[i].name;
    throw FieldError("expected one of " + list + "; got " + Shown(j));
}

float ReadFloat(const json& j) {
    if (!j.is_number()) Fail("a number", j);
    return j.get<float>();
}

// A component needs its type name beside the path, because the path only identifies its object. A
// null target, or one that is none of these three kinds, is written as null.
json RefToJson(const Object* target) {
    if (!target) return nullptr;
    if (auto* go = dynamic_cast<const GameObject*>(target)) return json{{"ref", go->Path()}};
    if (auto* t = dynamic_cast<const Transform*>(target)) return json{{"ref", t->Path()}};
    if (auto* b = dynamic_cast<const Behaviour*>(target))
        return json{{"ref", b->gameObject()->Path()}, {"component", b->typeName()}};
    return nullptr;
}

// A type missing from the registry still gets a readable name, taken from its C++ type.
std::string ComponentTypeName(const std::type_info& type) {
    if (const TypeInfo* t = Registry::Instance().Find(std::type_index(type))) return t->name;
    return DemangledName(type);
}

// Returns the first match in component order. With a type name given, a component matches by that
// exact name or by deriving from the registered type, so an unregistered name can only match
// exactly. `error` is written only when nothing is found.
Behaviour* FindComponentFor(GameObject& object, const std::string& typeName, bool (*isT)(Behaviour*),
                            std::string& error) {
    for (const auto& c : object.components()) {
        if (!isT(c.get())) continue;
        if (!typeName.empty() && c->typeName() != typeName) {
            const TypeInfo* wanted = Registry::Instance().Find(typeName);
            if (!wanted || !c->type().IsA(*wanted)) continue;
        }
        return c.get();
    }
    error = "object " + object.Path() + " has no component " + (typeName.empty() ? std::string("of the field's type") : typeName);
    return nullptr;
}

void ReadComponentRef(const json& j, ReadContext& ctx, const std::string& expectedType, bool (*isT)(Behaviour*),
                      std::function<void(Behaviour*)> assign) {
    if (j.is_null()) {
        assign(nullptr);
        return;
    }
    if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string())
        Fail("null or {\"ref\": \"/path\", \"component\": \"" + expectedType + "\"}", j);
    const std::string path = j["ref"].get<std::string>();
    // Without a "component" entry the field's own type is the one looked for.
    std::string typeName = expectedType;
    if (j.contains("component")) {
        if (!j["component"].is_string()) Fail("a component type name", j["component"]);
        typeName = j["component"].get<std::string>();
    }
    // Runs after this function has returned, so everything except the context is held by value;
    // the context must outlive its deferred fixups.
    ctx.Defer([&ctx, path, typeName, isT, assign = std::move(assign)] {
        GameObject& go = ctx.ResolvePath(path);
        std::string error;
        Behaviour* b = FindComponentFor(go, typeName, isT, error);
        if (!b) {
            // A subtype of the field's type is fine: retry by field type alone.
            std::string ignored;
            b = FindComponentFor(go, "", isT, ignored);
            // Reports the error of the first search, which names the type the data asked for.
            if (!b) throw FieldError(error);
        }
        assign(b);
    });
}

}  // namespace platform::codec

namespace platform {

void FieldCodec<Color>::Read(const json& j, Color& out, ReadContext&) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        unsigned r = 0, g = 0, b = 0, a = 255;
        // The length is checked as well as the match count, because sscanf accepts a single digit
        // for %2x and ignores trailing text.
        const bool ok = (s.size() == 7 && std::sscanf(s.c_str(), "#%2x%2x%2x", &r, &g, &b) == 3) ||
                        (s.size() == 9 && std::sscanf(s.c_str(), "#%2x%2x%2x%2x", &r, &g, &b, &a) == 4);
        if (!ok) codec::Fail("a colour \"#rrggbb\" or \"#rrggbbaa\"", j);
        // "#ff8000" gives 1, about 0.502, 0 and, with no alpha digits, an alpha of 1.
        out = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
        return;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) codec::Fail("a colour [r, g, b] or [r, g, b, a]", j);
    // Array channels are stored as given, without clamping to 0..1.
    out.r = codec::ReadFloat(j[0]);
    out.g = codec::ReadFloat(j[1]);
    out.b = codec::ReadFloat(j[2]);
    out.a = j.size() == 4 ? codec::ReadFloat(j[3]) : 1.0f;
}

namespace {
// The forms an object reference takes in scene data: null, {"ref": "/path"}
// (resolved once the whole tree exists) or {"prefab": "Name"} (the template).
void ReadObjectRef(const json& j, ReadContext& ctx, const char* forms, std::function<void(GameObject*)> assign) {
    if (j.is_null()) {
        assign(nullptr);
        return;
    }
    if (j.is_object() && j.contains("prefab") && j["prefab"].is_string()) {
        Object& asset = ctx.ResolveAsset("prefab", j["prefab"].get<std::string>());
        // ResolveAsset returns a plain Object for every kind of asset, so the actual type is
        // checked here.
        auto* go = dynamic_cast<GameObject*>(&asset);
        if (!go) throw FieldError("prefab asset is not an object");
        assign(go);
        return;
    }
    if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string()) codec::Fail(forms, j);
    const std::string path = j["ref"].get<std::string>();
    ctx.Defer([&ctx, path, assign = std::move(assign)] { assign(&ctx.ResolvePath(path)); });
}
}  // namespace

// `out` is captured by reference and may be written long after Read returns, so the field must
// keep its address until the deferred fixups have run.
void FieldCodec<Ref<GameObject>>::Read(const json& j, Ref<GameObject>& out, ReadContext& ctx) {
    ReadObjectRef(j, ctx, "null, {\"ref\": \"/path\"} or {\"prefab\": \"Name\"}",
                  [&out](GameObject* go) { out = go; });
}

void FieldCodec<Ref<Transform>>::Read(const json& j, Ref<Transform>& out, ReadContext& ctx) {
    // The reference names an object, and the transform is taken from it on assignment; a null
    // object has to stay null.
    ReadObjectRef(j, ctx, "null or {\"ref\": \"/path\"}",
                  [&out](GameObject* go) { out = go ? &go->transform() : nullptr; });
}

}  // namespace platform
