/*
 * Loads the files of a data folder one after another in a scratch engine and gathers what went
 * wrong as lines of text. The build list is checked first, then scenes, then templates, then the
 * remaining asset kinds. Scenes go through LoadTree and the rest through Assets, so a fault inside
 * a shared template can surface many times; the local add function lets it through once. Template
 * checks registered earlier run only on templates that loaded, and only when the caller asked for
 * warnings.
 */
#include "platform/scene/DataCheck.h"

#include <algorithm>
#include <unordered_set>

#include "platform/core/Engine.h"
#include "platform/scene/BuildList.h"
#include "platform/scene/SceneLoader.h"

namespace platform {

namespace {
std::vector<std::filesystem::path> JsonFiles(const std::filesystem::path& dir, const char* extension = ".json") {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // With the error code given, a folder that does not exist yields no entries instead of
    // throwing, so a data folder may leave out the kinds it does not use.
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.is_regular_file() && entry.path().extension() == extension) files.push_back(entry.path());
    // Directory order is unspecified; sorting makes the fault lines come out in the same order on
    // each run.
    std::sort(files.begin(), files.end());
    return files;
}

// The list is made on first use, so a static initialiser in another source file can add a check
// before this file's own statics are set up.
std::vector<TemplateCheck>& TemplateChecks() {
    static std::vector<TemplateCheck> checks;
    return checks;
}
}  // namespace

void AddTemplateCheck(TemplateCheck check) { TemplateChecks().push_back(std::move(check)); }

std::vector<std::string> ValidateDataFolder(const std::filesystem::path& dataDir, std::vector<std::string>* warnings) {
    std::vector<std::string> faults;
    std::error_code ec;
    if (!std::filesystem::is_directory(dataDir, ec)) return {dataDir.generic_string() + ": no such data folder"};
    std::unordered_set<std::string> seen;  // a fault found twice is reported once
    auto add = [&](const std::string& line) {
        if (seen.insert(line).second) faults.push_back(line);
    };

    // A scratch engine: trees are built outside any scene, so no component runs.
    Engine scratch(EngineConfig{.echoLog = false});
    Assets& assets = scratch.System<Assets>();
    assets.SetDataDir(dataDir);

    const BuildList build = ReadBuildList(dataDir);
    for (const std::string& f : build.faults) add(f);
    // An unreadable or malformed list already has its own fault. This line is for a well-formed
    // {"scenes": []}, which reads without faults and yet names nothing.
    if (build.faults.empty() && build.scenes.empty()) add("scenes/build.json: lists no scene to start with");
    for (const std::string& name : build.scenes)
        if (!name.empty() && !std::filesystem::is_regular_file(dataDir / "scenes" / (name + ".json"), ec))
            add("scenes/build.json: scene '" + name + "' has no file scenes/" + name + ".json");

    for (const auto& file : JsonFiles(dataDir / "scenes")) {
        if (file.filename() == "build.json") continue;
        LoadResult result = LoadTree(scratch, file, ShownPath(file, dataDir));
        for (const std::string& f : result.faults) add(f);
        // LoadTree hands its roots over to the caller, so they are destroyed here before the next
        // file is loaded. A load with faults returns no roots.
        for (GameObject* root : result.roots) scratch.DestroyImmediate(root);
    }
    for (const auto& file : JsonFiles(dataDir / "prefabs")) {
        try {
            auto& root = assets.Get<GameObject>("prefab", file.stem().string());
            if (warnings)
                for (const TemplateCheck& check : TemplateChecks())
                    check(ShownPath(file, dataDir), root, assets, *warnings);
        } catch (const TemplateError& e) {
            // These lines already name their own file, which may be a template copied inside this
            // one, so no path is put in front.
            for (const std::string& f : e.faults()) add(f);
        } catch (const std::exception& e) {
            add(ShownPath(file, dataDir) + ": " + e.what());
        }
    }
    // Models, materials, textures, animation controllers and clips, used or
    // not, so a broken file is found before a scene names it (a clip's parts
    // are only checked when a model plays it).
    struct Folder {
        const char* kind;
        const char* folder;
        const char* extension;
    };
    for (const Folder f : {Folder{"model", "models", ".json"}, Folder{"material", "materials", ".json"},
                           Folder{"texture", "textures", ".json"}, Folder{"texture", "textures", ".png"},
                           Folder{"controller", "anims", ".json"}, Folder{"animclip", "anims/clips", ".json"}}) {
        for (const auto& file : JsonFiles(dataDir / f.folder, f.extension)) {
            try {
                assets.Get(f.kind, file.stem().string());
            } catch (const std::exception& e) {
                std::string what = e.what();
                // Some loaders name the file by full path; show it from the data folder.
                const std::string prefix = (dataDir / "").string();
                // With the data folder "data" and '/' as separator the prefix is "data/", and
                // "data/models/Car.json: bad" becomes "models/Car.json: bad".
                if (what.rfind(prefix, 0) == 0) what.erase(0, prefix.size());
                // Most loaders name the file already.
                add(what.find(file.filename().string()) != std::string::npos ? what
                                                                             : ShownPath(file, dataDir) + ": " + what);
            }
        }
    }
    return faults;
}

}  // namespace platform
