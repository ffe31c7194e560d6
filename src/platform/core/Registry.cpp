/*
 * Holds one description per component type, owned by the name map and also reachable by type
 * through plain pointers. Registration only adds entries and marks the registry unresolved; the
 * first lookup afterwards merges base fields and operations into each derived type, so bases may
 * register later than the types built on them. A type asked for before it registers gets a bare
 * entry, which its registration later fills in at the same address. Describe turns the merged
 * result into JSON.
 */
#include "platform/core/Registry.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/Behaviour.h"

namespace platform {

// The pointer goes into the fields vector, so a later merge or re-registration of this type can
// leave it dangling.
const FieldInfo* TypeInfo::FindField(const std::string& field) const {
    for (const FieldInfo& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

const OpInfo* TypeInfo::FindOp(const std::string& op) const {
    for (const OpInfo& o : ops)
        if (o.name == op) return &o;
    return nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    if (this == &other) return true;
    for (const TypeInfo* b : bases)
        if (b->IsA(other)) return true;
    return false;
}

const TypeInfo& detail::TypeFor(const std::type_info& type, CreateFn create) {
    Registry& registry = Registry::Instance();
    if (auto it = registry.byType_.find(type); it != registry.byType_.end()) {
        registry.Resolve();
        return *it->second;
    }
    auto info = std::make_unique<TypeInfo>();
    info->name = DemangledName(type);
    info->type = type;
    info->create = create;
    return registry.Add(std::move(info));
}

// Built on first use, so components can register from static initializers in any order.
Registry& Registry::Instance() {
    static Registry registry;
    return registry;
}

TypeInfo& Registry::Add(std::unique_ptr<TypeInfo> info) {
    resolved_ = false;
    // A type first seen without registering (Of<T>) is filled in place.
    if (auto it = byType_.find(info->type); it != byType_.end()) {
        TypeInfo& existing = *it->second;
        if (existing.name != info->name) {
            // Extracting the node changes its key without moving the TypeInfo, so byType_ and
            // references already handed out stay valid.
            auto node = byName_.extract(existing.name);
            node.key() = info->name;
            byName_.insert(std::move(node));
        }
        const std::string name = info->name;
        existing = std::move(*info);
        existing.name = name;
        return existing;
    }
    if (byName_.count(info->name))
        throw std::logic_error("component type name registered twice: " + info->name);
    TypeInfo* raw = info.get();
    byType_[raw->type] = raw;
    byName_[raw->name] = std::move(info);
    return *raw;
}

void Registry::ResolveOne(TypeInfo& info) const {
    // Equal counts mean nothing is left to merge. A type whose base is not yet known stays unequal
    // and is tried again at the first lookup after another Add.
    if (info.bases.size() == info.baseTypes.size()) return;
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;
    info.bases.clear();
    for (std::type_index bt : info.baseTypes) {
        auto it = byType_.find(bt);
        if (it == byType_.end()) continue;
        // The base comes first, so its lists already hold what it inherits itself.
        ResolveOne(*it->second);
        info.bases.push_back(it->second);
        for (const FieldInfo& f : it->second->fields) fields.push_back(f);
        for (const OpInfo& o : it->second->ops) ops.push_back(o);
    }
    // The type's own entries override the inherited ones of the same name.
    for (FieldInfo& f : info.fields) {
        // Base fields a, b with own fields a, c end up as b, a, c: the own entry replaces the
        // inherited one and moves behind the rest.
        std::erase_if(fields, [&](const FieldInfo& x) { return x.name == f.name; });
        fields.push_back(f);
    }
    for (OpInfo& o : info.ops) {
        std::erase_if(ops, [&](const OpInfo& x) { return x.name == o.name; });
        ops.push_back(o);
    }
    info.fields = std::move(fields);
    info.ops = std::move(ops);
}

void Registry::Resolve() const {
    if (resolved_) return;
    resolved_ = true;
    for (auto& [name, info] : byName_) ResolveOne(*info);
}

const TypeInfo* Registry::Find(const std::string& name) const {
    Resolve();
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* Registry::Find(std::type_index type) const {
    Resolve();
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> Registry::All() const {
    Resolve();
    std::vector<const TypeInfo*> out;
    for (auto& [name, info] : byName_) out.push_back(info.get());
    // Hash map order is unspecified; sorting makes listings repeatable.
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->name < b->name; });
    return out;
}

json Registry::Describe() const {
    json types = json::array();
    for (const TypeInfo* t : All()) {
        if (!t->create) continue;  // not placeable in a scene
        json fields = json::array();
        for (const FieldInfo& f : t->fields)
            fields.push_back({{"name", f.name}, {"type", f.type}, {"default", f.defaultValue}});
        json ops = json::array();
        for (const OpInfo& o : t->ops) {
            json op = {{"name", o.name}, {"arg", ArgTypeName(o.arg)}};
            // args appears only for the two-argument form; arg is written either way.
            if (o.callPair) op["args"] = {ArgTypeName(o.pairArgs[0]), ArgTypeName(o.pairArgs[1])};
            ops.push_back(std::move(op));
        }
        json bases = json::array();
        for (const TypeInfo* b : t->bases) bases.push_back(b->name);
        types.push_back({{"name", t->name}, {"priority", t->priority}, {"bases", bases}, {"fields", fields},
                         {"operations", ops}});
    }
    return types;
}

}  // namespace platform
