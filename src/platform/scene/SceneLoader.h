#pragma once
// Scene and template files, and the loader that turns them into object trees.
//
// A scene, data/scenes/NAME.json, is an object with a list of root objects:
//
//     { "roots": [ OBJECT, ... ] }
//
// A template, data/prefabs/NAME.json, is one OBJECT (its root; "name" defaults
// to NAME). An OBJECT:
//
//     { "name": "Enemy",                 required in scenes; no '/' in it
//       "tag": "Enemy", "layer": 8,      defaults "Untagged", 0 (layers 0..31)
//       "active": true,
//       "position": [0, 0, 0],           local, metres
//       "rotation": [0, 90, 0],          local Euler angles, degrees
//       "scale": [1, 1, 1],
//       "components": [ { "type": "Rigidbody", "enabled": true, "fields": { "mass": 2 } } ],
//       "model": "Robot",                the parts of data/models/Robot.json as child
//                                        objects, before "children" (render/Model.h)
//       "children": [ OBJECT, ... ] }
//
// A copy of a template takes the template's name as "prefab"; what it states
// besides replaces the template's root values:
//
//     { "prefab": "Tank", "name": "Tank2", "position": [4, 0, 9], "rotation": [0, 180, 0],
//       "active": false, "tag": ..., "layer": ..., "scale": ...,
//       "overrides": { "TankAI": { "speed": 6, "target": { "ref": "/World/Player" } } },
//       "components": [ ... ],           added to the copy's root
//       "model": "Name",                 parts added under the copy's root
//       "children": [ ... ] }            added under the copy's root, after its own
//
// "overrides" is keyed by component type and sets fields of the first
// component of that type (or a subtype) on the copy's root. References inside
// the template point at the copy's own objects.
//
// Field values read through the registry's codecs. References name objects of
// the tree being loaded by absolute path: {"ref": "/World/Tank2/Turret"},
// optionally {"ref": ..., "component": "Gun"}; a scene's paths start at one of
// its roots, a template's at its root. Sibling names need not be unique, but a
// reference through an ambiguous name is a fault. Assets are named by kind:
// {"prefab": "Bullet"}, {"clip": ...}, {"material": ...}, {"controller": ...}.
//
// Limits, each a named fault: a template copies templates (which copy
// templates...) at most kMaxTemplateNesting deep, and one file builds at most
// kMaxObjectsPerFile objects, the objects of every template copy and model
// part in it included, so one copy of a template never makes more. The count
// comes first, before anything is built: each template's size once (from the
// loaded template, or counted in its file without building it), times its
// copies; a file past the limit builds nothing and names the object (and the
// template copy) that takes it past.
//
// Every fault is reported, each as "FILE: /Object/Path: Type.field: what".
// A file with faults loads nothing: the tree is built outside the scene, and on
// a fault it is removed before any component hook has run.
#include <climits>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Assets.h"
#include "platform/core/Ref.h"

namespace platform {

inline constexpr int kMaxTemplateNesting = 32;
inline constexpr int kMaxObjectsPerFile = 200000;

class Engine;
class Behaviour;
class GameObject;
using json = nlohmann::json;

// A template that could not be loaded, with every fault of its file.
class TemplateError : public AssetError {
public:
    TemplateError(const std::string& name, std::vector<std::string> faults);
    const std::vector<std::string>& faults() const { return faults_; }

private:
    std::vector<std::string> faults_;
};

// Builds the tree of one scene or template file outside the scene, a share
// of the objects per Step, so a background load can spread over frames.
class SceneBuilder {
public:
    enum class Kind { Scene, Template };

    // `shown` names the file in messages ("scenes/Boot.json").
    SceneBuilder(Engine& engine, std::filesystem::path file, std::string shown, Kind kind,
                 std::string defaultRootName = {});
    ~SceneBuilder();  // removes a tree that was not taken
    SceneBuilder(const SceneBuilder&) = delete;
    SceneBuilder& operator=(const SceneBuilder&) = delete;

    // Builds up to `objectBudget` objects; true once finished (with or without faults).
    bool Step(int objectBudget = INT_MAX);
    bool done() const { return stage_ == Stage::Done; }
    bool ok() const { return done() && faults_.empty(); }
    // Share of the work done, 0..1.
    float progress() const;
    const std::vector<std::string>& faults() const { return faults_; }
    // The finished roots, still outside the scene; the caller places them.
    std::vector<GameObject*> TakeRoots();

private:
    class Context;
    struct Pending {
        const json* node;
        GameObject* parent;
        std::string parentPath;
        std::string where;  // how to name the node if it has no usable name
    };
    struct Deferred {
        std::string where;
        std::function<void()> fixup;
    };
    enum class Stage { Parse, Build, Fixups, Done };

    void Parse();
    // Counts what the parsed file would build; false (with the fault) past the limit.
    bool CountFits();
    void CountNode(const json& node, const std::string& parentPath, long long& total, bool& reported);
    long long TemplateSize(const std::string& name, int depth);
    long long ModelParts(const json& node);
    long long CountInFile(const json& node, int depth);
    void BuildOne(const Pending& p);
    void ReadTransform(const json& node, GameObject& go, const std::string& path);
    void ReadComponents(const json& list, GameObject& go, const std::string& path);
    void ReadFields(const json& fields, Behaviour& b, const std::string& path);
    void ReadOverrides(const json& overrides, GameObject& go, const std::string& path, const std::string& templateName);
    GameObject* CopyTemplate(const std::string& name, GameObject* parent, const std::string& path);
    void RunFixups();
    void Finish();
    void Abandon();
    void Fault(const std::string& where, const std::string& what);
    void AddFaultLine(const std::string& line);

    Engine& engine_;
    std::filesystem::path file_;
    std::string shown_;
    Kind kind_;
    std::string defaultRootName_;
    Stage stage_ = Stage::Parse;
    json doc_;
    std::vector<Pending> stack_;
    std::vector<Ref<GameObject>> roots_;
    Ref<GameObject> holder_;  // temporary parent for copies of templates placed at the root
    std::vector<Deferred> deferred_;
    std::vector<std::string> faults_;
    std::unique_ptr<Context> context_;
    long long objects_ = 0;  // built so far, copies counted whole
    std::unordered_map<std::string, int> templateSizes_;
    // Templates' sizes as counted before building (capped just past the limit),
    // and the ones being counted now (a template inside itself counts once).
    std::unordered_map<std::string, long long> countedSizes_;
    std::vector<std::string> counting_;
    // Template files read while counting, by path, until their templates load.
    std::unordered_map<std::string, json> parsedTemplates_;
    int totalUnits_ = 1;
    int doneUnits_ = 0;
};

// The whole file at once. On success the roots are returned, outside the
// scene; on a fault nothing remains and the faults are listed.
struct LoadResult {
    std::vector<GameObject*> roots;
    std::vector<std::string> faults;
    bool ok() const { return faults.empty(); }
};
LoadResult LoadTree(Engine& engine, const std::filesystem::path& file, const std::string& shown,
                    SceneBuilder::Kind kind = SceneBuilder::Kind::Scene);

// Reads a JSON file; false with a fault ("FILE: parse error at line L, column C: ...") otherwise.
bool ReadJsonFile(const std::filesystem::path& file, const std::string& shown, json& out,
                  std::vector<std::string>& faults);

// How a file is named in messages: relative to the data folder when inside it.
std::string ShownPath(const std::filesystem::path& file, const std::filesystem::path& dataDir);

// A scene or template name that stays inside its folder (no '/', '\\', "..", not empty).
bool IsPlainName(const std::string& name);

// Makes the asset kind "prefab" load templates from <data>/prefabs/NAME.json
// (done when the scene module is linked; calling it again is harmless).
void RegisterTemplateKind();

}  // namespace platform
