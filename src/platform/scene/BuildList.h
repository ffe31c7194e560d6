#pragma once
// The scenes of the build, in order: data/scenes/build.json,
//
//     { "scenes": ["Boot", "MainMenu", "GamePlay"] }
//
// A scene's build index is its place in this list (0 first).
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

struct BuildList {
    std::vector<std::string> scenes;  // an invalid entry stays as "" so later indices hold
    std::vector<std::string> faults;

    // The build index of `name`, or -1.
    int IndexOf(const std::string& name) const;
};

// Reads <dataDir>/scenes/build.json.
BuildList ReadBuildList(const std::filesystem::path& dataDir);

}  // namespace platform
