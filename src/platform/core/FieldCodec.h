#pragma once
// How a field's value reads from scene data, writes back to JSON and copies
// into a template copy. FieldCodec<T> is specialised per field type; other
// engine modules add codecs for their asset types (clips, materials, ...).
#include <array>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/EnumNames.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace platform {

class GameObject;
class Transform;
class Behaviour;
using json = nlohmann::json;

// A bad value in scene data. The loader adds the file, object, component and field.
class FieldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the scene loader offers a codec while it reads one field.
class ReadContext {
public:
    virtual ~ReadContext() = default;
    // The object at an absolute path ("/Root/Child") of the tree being loaded.
    // Throws FieldError when there is none.
    virtual GameObject& ResolvePath(const std::string& path) = 0;
    // A named asset of a kind ("prefab", "clip", "material", "controller", ...).
    // Throws FieldError when it cannot be had.
    virtual Object& ResolveAsset(const std::string& kind, const std::string& name) = 0;
    // Runs `fixup` once every object of the tree exists (references resolve then).
    virtual void Defer(std::function<void()> fixup) = 0;
};

template <class T, class Enable = void>
struct FieldCodec;  // no codec for this field type: specialise FieldCodec<T>

namespace codec {
// A value as a message shows it: its JSON text, cut to `limit` characters.
std::string Shown(const json& j, std::size_t limit = 60);
[[noreturn]] void Fail(const std::string& expected, const json& got);
float ReadFloat(const json& j);
// A whole number in the int range (an integral float such as 3.0 counts).
int ReadInt(const json& j);
// A value among `names`, written as its name or its number.
int ReadEnum(const json& j, const EnumName* names, std::size_t count);
// Finds the component of `object` that is a T, optionally of the named type.
Behaviour* FindComponentFor(GameObject& object, const std::string& typeName,
                            bool (*isT)(Behaviour*), std::string& error);
json RefToJson(const Object* target);
}  // namespace codec

template <class T>
struct PlainCopy {
    static void Copy(T& dst, const T& src, const RefRemap&) { dst = src; }
};

template <>
struct FieldCodec<int> : PlainCopy<int> {
    static std::string TypeName() { return "int"; }
    static void Read(const json& j, int& out, ReadContext&) { out = codec::ReadInt(j); }
    static json Write(int v) { return v; }
};

template <>
struct FieldCodec<float> : PlainCopy<float> {
    static std::string TypeName() { return "float"; }
    static void Read(const json& j, float& out, ReadContext&) { out = codec::ReadFloat(j); }
    static json Write(float v) { return v; }
};

template <>
struct FieldCodec<bool> : PlainCopy<bool> {
    static std::string TypeName() { return "bool"; }
    static void Read(const json& j, bool& out, ReadContext&) {
        if (!j.is_boolean()) codec::Fail("true or false", j);
        out = j.get<bool>();
    }
    static json Write(bool v) { return v; }
};

template <>
struct FieldCodec<std::string> : PlainCopy<std::string> {
    static std::string TypeName() { return "string"; }
    static void Read(const json& j, std::string& out, ReadContext&) {
        if (!j.is_string()) codec::Fail("a string", j);
        out = j.get<std::string>();
    }
    static json Write(const std::string& v) { return v; }
};

template <int N>
struct VecCodec {
    using V = glm::vec<N, float, glm::defaultp>;
    static void Read(const json& j, V& out, ReadContext&) {
        if (!j.is_array() || j.size() != N) codec::Fail("an array of " + std::to_string(N) + " numbers", j);
        for (int i = 0; i < N; ++i) out[i] = codec::ReadFloat(j[i]);
    }
    static json Write(const V& v) {
        json a = json::array();
        for (int i = 0; i < N; ++i) a.push_back(v[i]);
        return a;
    }
    static void Copy(V& dst, const V& src, const RefRemap&) { dst = src; }
};
template <>
struct FieldCodec<Vector2> : VecCodec<2> {
    static std::string TypeName() { return "vector2"; }
};
template <>
struct FieldCodec<Vector3> : VecCodec<3> {
    static std::string TypeName() { return "vector3"; }
};
template <>
struct FieldCodec<Vector4> : VecCodec<4> {
    static std::string TypeName() { return "vector4"; }
};

// Rotations are written as Euler angles in degrees.
template <>
struct FieldCodec<Quaternion> : PlainCopy<Quaternion> {
    static std::string TypeName() { return "rotation"; }
    static void Read(const json& j, Quaternion& out, ReadContext& ctx) {
        Vector3 e;
        FieldCodec<Vector3>::Read(j, e, ctx);
        out = math::Euler(e);
    }
    static json Write(const Quaternion& q) { return FieldCodec<Vector3>::Write(math::EulerAngles(q)); }
};

// Colours: [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<Color> : PlainCopy<Color> {
    static std::string TypeName() { return "color"; }
    static void Read(const json& j, Color& out, ReadContext&);
    static json Write(const Color& c) { return json::array({c.r, c.g, c.b, c.a}); }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> : PlainCopy<E> {
    static std::string TypeName() { return "int"; }
    static void Read(const json& j, E& out, ReadContext&) {
        if constexpr (requires { EnumNames<E>::list; })
            out = static_cast<E>(codec::ReadEnum(j, EnumNames<E>::list, std::size(EnumNames<E>::list)));
        else
            out = static_cast<E>(codec::ReadInt(j));
    }
    static json Write(E v) { return static_cast<int>(v); }
};

template <class T>
struct RefCodecBase {
    static void Copy(Ref<T>& dst, const Ref<T>& src, const RefRemap& remap) {
        const T* target = src.get();
        if (!target) {
            dst = nullptr;
            return;
        }
        auto it = remap.find(static_cast<const Object*>(target));
        dst = it == remap.end() ? Ref<T>(const_cast<T*>(target)) : Ref<T>(static_cast<T*>(it->second));
    }
    static json Write(const Ref<T>& r) { return codec::RefToJson(r.get()); }
};

// {"ref": "/Root/Child"} or {"prefab": "Name"} or null.
template <>
struct FieldCodec<Ref<GameObject>> : RefCodecBase<GameObject> {
    static std::string TypeName() { return "object"; }
    static void Read(const json& j, Ref<GameObject>& out, ReadContext& ctx);
};

// {"ref": "/Root/Child"}: that object's transform.
template <>
struct FieldCodec<Ref<Transform>> : RefCodecBase<Transform> {
    static std::string TypeName() { return "transform"; }
    static void Read(const json& j, Ref<Transform>& out, ReadContext& ctx);
};

namespace codec {
void ReadComponentRef(const json& j, ReadContext& ctx, const std::string& expectedType, bool (*isT)(Behaviour*),
                      std::function<void(Behaviour*)> assign);
std::string ComponentTypeName(const std::type_info& type);
}  // namespace codec

// {"ref": "/Root/Child", "component": "Type"}: a component of that object.
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Behaviour, T>>> : RefCodecBase<T> {
    static std::string TypeName() { return "component:" + codec::ComponentTypeName(typeid(T)); }
    static void Read(const json& j, Ref<T>& out, ReadContext& ctx) {
        codec::ReadComponentRef(j, ctx, codec::ComponentTypeName(typeid(T)),
                                [](Behaviour* b) { return dynamic_cast<T*>(b) != nullptr; },
                                [&out](Behaviour* b) { out = Ref<T>(dynamic_cast<T*>(b)); });
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static std::string TypeName() { return "list<" + FieldCodec<T>::TypeName() + ">"; }
    static void Read(const json& j, std::vector<T>& out, ReadContext& ctx) {
        if (!j.is_array()) codec::Fail("an array", j);
        out.clear();
        out.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            try {
                FieldCodec<T>::Read(j[i], out[i], ctx);
            } catch (const FieldError& e) {
                throw FieldError("element " + std::to_string(i) + ": " + e.what());
            }
        }
    }
    static json Write(const std::vector<T>& v) {
        json a = json::array();
        for (const T& x : v) a.push_back(FieldCodec<T>::Write(x));
        return a;
    }
    static void Copy(std::vector<T>& dst, const std::vector<T>& src, const RefRemap& remap) {
        dst.resize(src.size());
        for (std::size_t i = 0; i < src.size(); ++i) FieldCodec<T>::Copy(dst[i], src[i], remap);
    }
};

template <>
struct FieldCodec<std::vector<bool>> {
    static std::string TypeName() { return "list<bool>"; }
    static void Read(const json& j, std::vector<bool>& out, ReadContext& ctx) {
        if (!j.is_array()) codec::Fail("an array", j);
        out.assign(j.size(), false);
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_boolean()) throw FieldError("element " + std::to_string(i) + ": expected true or false");
            out[i] = j[i].get<bool>();
        }
    }
    static json Write(const std::vector<bool>& v) {
        json a = json::array();
        for (bool x : v) a.push_back(x);
        return a;
    }
    static void Copy(std::vector<bool>& dst, const std::vector<bool>& src, const RefRemap&) { dst = src; }
};

}  // namespace platform
