#pragma once
// Named assets of the data folder: templates ("prefab"), sound clips ("clip"),
// animation controllers ("controller"), materials ("material"), ... Each kind
// has a loader registered once by the module that owns it; an asset loads on
// first use and stays cached for the engine's life.
//
//     Assets& assets = engine.System<Assets>();
//     auto& clip = assets.Get<AudioClip>("clip", "punch");
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Object.h"

namespace platform {

class Engine;

class AssetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Assets : public EngineSystem {
public:
    // What a loader hands back: the asset, and its ownership unless the engine
    // owns it already (templates are detached engine objects).
    struct Loaded {
        Object* object = nullptr;
        std::unique_ptr<Object> owned;
    };
    // Loads `name` of one kind from the data folder; throws AssetError (or any
    // std::exception) with a message naming the file and the fault.
    using Loader = std::function<Loaded(Assets& assets, const std::string& name)>;

    static void RegisterKind(const std::string& kind, Loader loader);
    static bool HasKind(const std::string& kind);
    static std::vector<std::string> Kinds();

    // The data folder used by engines created from now on.
    static void SetDefaultDataDir(std::filesystem::path dir);
    static const std::filesystem::path& DefaultDataDir();

    explicit Assets(Engine& engine);
    Engine& engine() const { return engine_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    void SetDataDir(std::filesystem::path dir) { dataDir_ = std::move(dir); }

    // The asset, loading it on first use. Throws AssetError.
    Object& Get(const std::string& kind, const std::string& name);
    template <class T>
    T& Get(const std::string& kind, const std::string& name) {
        Object& o = Get(kind, name);
        T* t = dynamic_cast<T*>(&o);
        if (!t) throw AssetError(kind + " '" + name + "' is not of the expected type");
        return *t;
    }
    bool IsLoaded(const std::string& kind, const std::string& name) const;
    // Registers an asset made in code (tests, synthesised content).
    Object& Add(const std::string& kind, const std::string& name, Loaded loaded);
    // Names of every cached asset of a kind.
    std::vector<std::string> LoadedNames(const std::string& kind) const;

private:
    struct Entry {
        Object* object = nullptr;
        std::unique_ptr<Object> owned;
    };
    Engine& engine_;
    std::filesystem::path dataDir_;
    std::map<std::string, std::map<std::string, Entry>> cache_;
    std::vector<std::string> loading_;  // kind/name chain, to catch a template that contains itself
};

}  // namespace platform
