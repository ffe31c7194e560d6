/*
 * Connects an event to operations named in scene data and to functions added in code. Reading
 * fills the bindings at once but defers finding their targets and checking their operations.
 * Invoke then looks up each binding's receiver afresh and calls it, before it runs the listeners.
 * Only bindings are written and copied; listeners live in the running program alone.
 */
#include "platform/ui/UiEvent.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

namespace platform {

namespace {

// The binding's argument from JSON; object references resolve later.
void ReadArg(const json& j, EventBinding& b, ReadContext& ctx) {
    // Set for null too: an explicit null passes an empty object reference, whereas a missing "arg"
    // lets the event's own value through.
    b.hasArg = true;
    // The integer test has to come before the general number test, which integers pass as well.
    if (j.is_boolean())
        b.arg = j.get<bool>();
    else if (j.is_number_integer())
        b.arg = j.get<int>();
    else if (j.is_number())
        b.arg = j.get<float>();
    else if (j.is_string())
        b.arg = j.get<std::string>();
    else if (j.is_null())
        b.arg = Ref<GameObject>();
    else if (j.is_object() && j.contains("ref"))
        b.arg = Ref<GameObject>();  // filled in by the caller's fixup
    else
        codec::Fail("a number, true/false, a string or {\"ref\": \"/path\"}", j);
}

// Throws FieldError unless `b` reaches an operation that accepts its argument.
void Validate(const EventBinding& b, ArgType valueType) {
    // Runs once the references are resolved, so a wrong name is reported while loading and not at
    // the first Invoke.
    GameObject* target = b.target.get();
    if (!target) throw FieldError("no target object");
    const OpInfo* op = nullptr;
    if (!b.component.empty()) {
        Behaviour* c = target->GetComponent(b.component);
        if (!c) throw FieldError("object " + target->Path() + " has no component " + b.component);
        op = c->type().FindOp(b.operation);
        if (!op) throw FieldError("component " + b.component + " on " + target->Path() + " has no operation " + b.operation);
    } else {
        // With no component named, the same search that Invoke uses picks the receiver, so the
        // check covers the component that would be called now.
        if (Behaviour* c = b.Receiver()) op = c->type().FindOp(b.operation);
        if (!op) throw FieldError("no component on " + target->Path() + " has an operation " + b.operation);
    }
    if (b.hasArg) {
        if (op->arg == ArgType::None) throw FieldError("operation " + b.operation + " takes no argument");
        // The converted value is thrown away; only whether the conversion works matters here.
        Value converted;
        if (!ConvertValue(b.arg, op->arg, converted))
            throw FieldError("operation " + b.operation + " takes " + ArgTypeName(op->arg) + ", not " + ValueToString(b.arg));
    } else if (op->arg != ArgType::None && op->arg != valueType) {
        // The event's own value has to match the type exactly, with no conversion tried. A Float
        // event can reach an operation that takes a float or nothing, but not one that takes a
        // bool.
        throw FieldError("operation " + b.operation + " takes " + ArgTypeName(op->arg) + " and the binding gives no \"arg\"" +
                         (valueType == ArgType::None ? std::string() : std::string(" (the event passes ") +
                                                                           ArgTypeName(valueType) + ")"));
    }
}

}  // namespace

// A named component is returned without a look at its operations. Otherwise the first live
// component that has the operation wins, so the order of components on the object matters.
Behaviour* EventBinding::Receiver() const {
    GameObject* go = target.get();
    if (!go) return nullptr;
    if (!component.empty()) return go->GetComponent(component);
    for (const auto& c : go->components())
        if (c->alive() && c->type().FindOp(operation)) return c.get();
    return nullptr;
}

int UiEvent::AddListener(std::function<void()> listener) {
    // Wrapped in a listener that ignores the value, so both kinds share one list and one run of
    // ids.
    return AddListener(Listener([fn = std::move(listener)](const Value&) { fn(); }));
}

int UiEvent::AddListener(Listener listener) {
    const int id = nextId_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void UiEvent::RemoveListener(int id) {
    // An id that is not in the list removes nothing, so removing twice does no harm.
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void UiEvent::Invoke(const Value& value) const {
    for (const EventBinding& b : bindings) {
        Behaviour* receiver = b.Receiver();
        // Targets can go away after loading. Such a binding is skipped, with a warning if an
        // engine is there to log it, and the rest still run.
        if (!receiver) {
            if (Engine::HasCurrent())
                Engine::Current().log().Warning("event binding " + b.operation + ": its target " +
                                                (b.target ? "has no such operation" : std::string("was removed")));
            continue;
        }
        // The binding's fixed argument takes precedence over the event's value.
        receiver->CallOperation(b.operation, b.hasArg ? b.arg : value);
    }
    const auto listeners = listeners_;  // a listener may add or remove listeners
    // Walking the copy means a listener removed during the call still runs this time, and one
    // added waits for the next Invoke.
    for (const auto& [id, fn] : listeners) {
        // Caught per listener, so one that throws a std::exception does not keep the later ones
        // from running.
        try {
            fn(value);
        } catch (const std::exception& e) {
            if (Engine::HasCurrent()) Engine::Current().log().Error(std::string("exception in event listener: ") + e.what());
        }
    }
}

void FieldCodec<UiEvent>::Read(const json& j, UiEvent& out, ReadContext& ctx) {
    if (!j.is_array()) codec::Fail("an array of bindings", j);
    out.bindings.clear();
    // Sized once, before the loop: the deferred steps below hold references to these elements,
    // which would dangle if the vector grew later. For the same reason the bindings must stay in
    // place until those steps have run.
    out.bindings.resize(j.size());
    const ArgType valueType = out.valueType();
    for (std::size_t i = 0; i < j.size(); ++i) {
        const std::string where = "binding " + std::to_string(i) + ": ";
        try {
            const json& e = j[i];
            if (!e.is_object()) codec::Fail("{\"target\": {\"ref\": ...}, \"operation\": ...}", e);
            for (auto& [key, v] : e.items())
                if (key != "target" && key != "component" && key != "operation" && key != "arg")
                    throw FieldError("unknown key \"" + key + "\" (expected target, component, operation, arg)");
            if (!e.contains("operation") || !e["operation"].is_string() || e["operation"].get<std::string>().empty())
                throw FieldError("\"operation\" must name an operation");
            if (!e.contains("target") || !e["target"].is_object() || !e["target"].contains("ref") ||
                !e["target"]["ref"].is_string())
                throw FieldError("\"target\" must be {\"ref\": \"/path\"}");
            EventBinding& b = out.bindings[i];
            b.operation = e["operation"].get<std::string>();
            if (e.contains("component")) {
                if (!e["component"].is_string()) codec::Fail("a component type name", e["component"]);
                b.component = e["component"].get<std::string>();
                if (!Registry::Instance().Find(b.component)) throw FieldError("unknown component type " + b.component);
            }
            std::string argPath;
            if (e.contains("arg")) {
                ReadArg(e["arg"], b, ctx);
                if (e["arg"].is_object()) argPath = e["arg"]["ref"].get<std::string>();
            }
            const std::string targetPath = e["target"]["ref"].get<std::string>();
            // Deferred because a path may name an object that is not there yet. The paths, value
            // type and prefix are captured by value, since the loop's locals are gone by then.
            ctx.Defer([&ctx, &b, targetPath, argPath, valueType, where] {
                try {
                    b.target = &ctx.ResolvePath(targetPath);
                    if (!argPath.empty()) b.arg = Ref<GameObject>(&ctx.ResolvePath(argPath));
                    Validate(b, valueType);
                } catch (const FieldError& err) {
                    // The outer catch has been left when this runs, so the binding's number is
                    // added here as well.
                    throw FieldError(where + err.what());
                }
            });
        } catch (const FieldError& err) {
            throw FieldError(where + err.what());
        }
    }
}

json FieldCodec<UiEvent>::Write(const UiEvent& e) {
    json out = json::array();
    for (const EventBinding& b : e.bindings) {
        json j{{"target", codec::RefToJson(b.target.get())}, {"operation", b.operation}};
        // Left out when empty, so that reading it back searches the components again.
        if (!b.component.empty()) j["component"] = b.component;
        if (b.hasArg) {
            std::visit(
                [&j](const auto& v) {
                    using V = std::decay_t<decltype(v)>;
                    // An argument without a value is written as null, which reads back as an empty
                    // object reference.
                    if constexpr (std::is_same_v<V, std::monostate>)
                        j["arg"] = nullptr;
                    else if constexpr (std::is_same_v<V, Ref<GameObject>>)
                        j["arg"] = codec::RefToJson(v.get());
                    else
                        j["arg"] = v;
                },
                b.arg);
        }
        out.push_back(std::move(j));
    }
    return out;
}

void FieldCodec<UiEvent>::Copy(UiEvent& dst, const UiEvent& src, const RefRemap& remap) {
    // Listeners added in code belong to the original; bindings are data and copy.
    dst.bindings = src.bindings;
    for (EventBinding& b : dst.bindings) {
        // The assignment above already brought over the source's references, so each one is both
        // source and destination while the remap is applied. An object argument needs the same
        // step as the target.
        FieldCodec<Ref<GameObject>>::Copy(b.target, b.target, remap);
        if (auto* r = std::get_if<Ref<GameObject>>(&b.arg)) FieldCodec<Ref<GameObject>>::Copy(*r, *r, remap);
    }
}

}  // namespace platform
