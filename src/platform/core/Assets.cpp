/*
 * Maps a kind and a name to a loaded object. Loaders sit in one table shared by all engines, while
 * the cache and the data folder belong to each Assets instance. Get answers from the cache or runs
 * the kind's loader, which may call Get again for the assets it depends on; Add then stores the
 * result.
 */
#include "platform/core/Assets.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace platform {

namespace {
// Built on the first call, so a loader can be registered during static initialisation, whatever
// the order of the source files.
std::map<std::string, Assets::Loader>& LoaderTable() {
    static std::map<std::string, Assets::Loader> table;
    return table;
}
std::filesystem::path& DefaultDir() {
    static std::filesystem::path dir = std::filesystem::path(MECHA_SOURCE_DIR) / "data";
    return dir;
}
}  // namespace

// Registering a kind again replaces its loader.
void Assets::RegisterKind(const std::string& kind, Loader loader) { LoaderTable()[kind] = std::move(loader); }
bool Assets::HasKind(const std::string& kind) { return LoaderTable().count(kind) != 0; }
std::vector<std::string> Assets::Kinds() {
    std::vector<std::string> out;
    for (auto& [k, v] : LoaderTable()) out.push_back(k);
    return out;
}

void Assets::SetDefaultDataDir(std::filesystem::path dir) { DefaultDir() = std::move(dir); }
const std::filesystem::path& Assets::DefaultDataDir() { return DefaultDir(); }

// Copies the default folder, so a later SetDefaultDataDir leaves this instance alone.
Assets::Assets(Engine& engine) : engine_(engine), dataDir_(DefaultDir()) {}

Object& Assets::Get(const std::string& kind, const std::string& name) {
    auto& byName = cache_[kind];
    if (auto it = byName.find(name); it != byName.end()) {
        // A cached object may have been destroyed meanwhile; its entry is then dropped and the
        // asset loaded afresh.
        if (it->second.object && it->second.object->alive()) return *it->second.object;
        byName.erase(it);
    }
    auto loader = LoaderTable().find(kind);
    if (loader == LoaderTable().end()) throw AssetError("unknown asset kind '" + kind + "'");
    const std::string key = kind + "/" + name;
    // If prefab/a loads prefab/b and that asks for prefab/a, the key is still in the chain and the
    // recursion ends here.
    if (std::find(loading_.begin(), loading_.end(), key) != loading_.end())
        throw AssetError(kind + " '" + name + "' refers to itself");
    loading_.push_back(key);
    // Takes the key off the chain on every way out, exceptions included; otherwise a failed load
    // would look like a self-reference the next time.
    struct Pop {
        std::vector<std::string>& v;
        ~Pop() { v.pop_back(); }
    } pop{loading_};
    Assets::Loaded loaded;
    try {
        loaded = loader->second(*this, name);
    } catch (const AssetError&) {
        throw;
    } catch (const std::exception& e) {
        throw AssetError(e.what());
    }
    if (!loaded.object) throw AssetError(kind + " '" + name + "' could not be loaded");
    return Add(kind, name, std::move(loaded));
}

bool Assets::IsLoaded(const std::string& kind, const std::string& name) const {
    auto k = cache_.find(kind);
    return k != cache_.end() && k->second.count(name) != 0;
}

// An existing entry of the same name is overwritten, which destroys the object it owned.
Object& Assets::Add(const std::string& kind, const std::string& name, Assets::Loaded loaded) {
    Entry& e = cache_[kind][name];
    e.object = loaded.object;
    e.owned = std::move(loaded.owned);
    return *e.object;
}

std::vector<std::string> Assets::LoadedNames(const std::string& kind) const {
    std::vector<std::string> out;
    if (auto k = cache_.find(kind); k != cache_.end())
        for (auto& [n, e] : k->second) out.push_back(n);
    return out;
}

}  // namespace platform
