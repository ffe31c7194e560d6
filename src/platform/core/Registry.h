#pragma once
// One description per component type: its name as scene files spell it, its
// fields (name, type, default) and its operations callable by name (with an
// argument of none, int, float, bool, string or object). The scene loader,
// template copies, delayed calls, animation events, UI bindings and the
// automation interface all work from this one description.
//
// A component registers itself in its .cpp:
//
//     MECHA_COMPONENT(Blinker) {
//         t.Field("interval", &Blinker::interval);
//         t.Op("Toggle", &Blinker::Toggle);
//     }
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/FieldCodec.h"
#include "platform/core/GameObject.h"
#include "platform/core/Value.h"

namespace platform {

class Behaviour;
using json = nlohmann::json;
template <class T>
class TypeBuilder;

struct FieldInfo {
    std::string name;
    std::string type;
    json defaultValue;
    // Assigns from scene data; throws FieldError on a bad value.
    std::function<void(Behaviour&, const json&, ReadContext&)> read;
    std::function<json(const Behaviour&)> write;
    // Copies src's value into dst, remapping references inside a template copy.
    std::function<void(Behaviour& dst, const Behaviour& src, const RefRemap&)> copy;
};

struct OpInfo {
    std::string name;
    ArgType arg = ArgType::None;
    std::function<void(Behaviour&, const Value&)> call;
    // The form of the same operation taking two arguments (UIManager's
    // AddToReward with a spawn value), for callers that pass two; unset when
    // the operation has none. An operation registered only in this form
    // throws std::invalid_argument from `call`.
    ArgType pairArgs[2] = {ArgType::None, ArgType::None};
    std::function<void(Behaviour&, const Value&, const Value&)> callPair;
};

struct TypeInfo {
    std::string name;
    int priority = 0;  // lower runs earlier within each frame phase
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Behaviour>()> create;
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;
    std::vector<std::type_index> baseTypes;
    std::vector<const TypeInfo*> bases;  // filled in when the registry resolves

    const FieldInfo* FindField(const std::string& field) const;
    const OpInfo* FindOp(const std::string& op) const;
    bool IsA(const TypeInfo& other) const;
};

class Registry {
public:
    static Registry& Instance();

    template <class T>
    TypeInfo& Register(const std::string& name, void (*describe)(TypeBuilder<T>&));
    // The description of T, adding an empty one for a type that never registered.
    template <class T>
    const TypeInfo& Of();

    const TypeInfo* Find(const std::string& name) const;
    const TypeInfo* Find(std::type_index type) const;
    std::vector<const TypeInfo*> All() const;  // sorted by name
    // The registry as JSON: every type with its fields and operations.
    json Describe() const;

private:
    friend const TypeInfo& detail::TypeFor(const std::type_info&, detail::CreateFn);
    TypeInfo& Add(std::unique_ptr<TypeInfo> info);
    void Resolve() const;
    void ResolveOne(TypeInfo& info) const;
    mutable bool resolved_ = false;
    std::unordered_map<std::string, std::unique_ptr<TypeInfo>> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class F>
    TypeBuilder& Field(const std::string& name, F T::*member) {
        FieldInfo f;
        f.name = name;
        f.type = FieldCodec<F>::TypeName();
        f.defaultValue = FieldCodec<F>::Write(Probe().*member);
        f.read = [member, name](Behaviour& b, const json& j, ReadContext& ctx) {
            FieldCodec<F>::Read(j, static_cast<T&>(b).*member, ctx);
        };
        f.write = [member](const Behaviour& b) { return FieldCodec<F>::Write(static_cast<const T&>(b).*member); };
        f.copy = [member](Behaviour& dst, const Behaviour& src, const RefRemap& remap) {
            FieldCodec<F>::Copy(static_cast<T&>(dst).*member, static_cast<const T&>(src).*member, remap);
        };
        Replace(info_.fields, std::move(f));
        return *this;
    }

    template <class R>
    TypeBuilder& Op(const std::string& name, R (T::*fn)()) {
        return AddOp(name, ArgType::None, [fn](Behaviour& b, const Value&) { (static_cast<T&>(b).*fn)(); });
    }
    template <class R>
    TypeBuilder& Op(const std::string& name, R (T::*fn)(int)) {
        return AddOp(name, ArgType::Int, [fn](Behaviour& b, const Value& v) { (static_cast<T&>(b).*fn)(std::get<int>(v)); });
    }
    template <class R>
    TypeBuilder& Op(const std::string& name, R (T::*fn)(float)) {
        return AddOp(name, ArgType::Float,
                     [fn](Behaviour& b, const Value& v) { (static_cast<T&>(b).*fn)(std::get<float>(v)); });
    }
    template <class R>
    TypeBuilder& Op(const std::string& name, R (T::*fn)(bool)) {
        return AddOp(name, ArgType::Bool, [fn](Behaviour& b, const Value& v) { (static_cast<T&>(b).*fn)(std::get<bool>(v)); });
    }
    template <class R, class S>
        requires std::is_same_v<std::decay_t<S>, std::string>
    TypeBuilder& Op(const std::string& name, R (T::*fn)(S)) {
        return AddOp(name, ArgType::String,
                     [fn](Behaviour& b, const Value& v) { (static_cast<T&>(b).*fn)(std::get<std::string>(v)); });
    }
    template <class R>
    TypeBuilder& Op(const std::string& name, R (T::*fn)(GameObject*)) {
        return AddOp(name, ArgType::Object,
                     [fn](Behaviour& b, const Value& v) { (static_cast<T&>(b).*fn)(std::get<Ref<GameObject>>(v).get()); });
    }
    template <class R>
    TypeBuilder& Op(const std::string& name, R (T::*fn)(int, int)) {
        return AddPairOp(name, ArgType::Int, ArgType::Int, [fn](Behaviour& b, const Value& x, const Value& y) {
            (static_cast<T&>(b).*fn)(std::get<int>(x), std::get<int>(y));
        });
    }
    // An operation written as a lambda taking the component and the argument.
    TypeBuilder& Op(const std::string& name, ArgType arg, std::function<void(T&, const Value&)> fn) {
        return AddOp(name, arg, [fn](Behaviour& b, const Value& v) { fn(static_cast<T&>(b), v); });
    }

    // Inherit the fields and operations of a registered base type (merged
    // once every type has registered, whatever the order of registration).
    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        info_.baseTypes.push_back(typeid(B));
        return *this;
    }

    TypeBuilder& Priority(int p) {
        info_.priority = p;
        return *this;
    }

private:
    // A default-constructed component, read for the fields' defaults.
    const T& Probe() {
        if (!probe_) probe_ = std::make_unique<T>();
        return *probe_;
    }
    // The one-argument form replaces an earlier one of the same name and keeps
    // its two-argument form; AddPairOp does the converse.
    TypeBuilder& AddOp(const std::string& name, ArgType arg, std::function<void(Behaviour&, const Value&)> call) {
        OpInfo& op = OpNamed(name);
        op.arg = arg;
        op.call = std::move(call);
        return *this;
    }
    TypeBuilder& AddPairOp(const std::string& name, ArgType first, ArgType second,
                           std::function<void(Behaviour&, const Value&, const Value&)> call) {
        OpInfo& op = OpNamed(name);
        op.pairArgs[0] = first;
        op.pairArgs[1] = second;
        op.callPair = std::move(call);
        return *this;
    }
    OpInfo& OpNamed(const std::string& name) {
        for (OpInfo& op : info_.ops)
            if (op.name == name) return op;
        OpInfo added;
        added.name = name;
        added.call = [name](Behaviour&, const Value&) {
            throw std::invalid_argument("operation " + name + " takes two arguments");
        };
        info_.ops.push_back(std::move(added));
        return info_.ops.back();
    }
    template <class V, class E>
    static void Replace(V& list, E item) {
        for (auto& existing : list)
            if (existing.name == item.name) {
                existing = std::move(item);
                return;
            }
        list.push_back(std::move(item));
    }
    TypeInfo& info_;
    std::unique_ptr<T> probe_;
};

template <class T>
TypeInfo& Registry::Register(const std::string& name, void (*describe)(TypeBuilder<T>&)) {
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = typeid(T);
    info->create = detail::CreatorOf<T>();
    TypeInfo& added = Add(std::move(info));
    if (describe) {
        TypeBuilder<T> builder(added);
        describe(builder);
    }
    return added;
}

template <class T>
const TypeInfo& Registry::Of() {
    return detail::TypeFor(typeid(T), detail::CreatorOf<T>());
}

}  // namespace platform

#define MECHA_COMPONENT_NAMED(Type, Name)                                                          \
    static void MechaDescribe_##Type(::platform::TypeBuilder<Type>& t);                           \
    [[maybe_unused]] static const ::platform::TypeInfo& mechaRegistered_##Type =                 \
        ::platform::Registry::Instance().Register<Type>(Name, &MechaDescribe_##Type);             \
    static void MechaDescribe_##Type([[maybe_unused]] ::platform::TypeBuilder<Type>& t)

#define MECHA_COMPONENT(Type) MECHA_COMPONENT_NAMED(Type, #Type)
