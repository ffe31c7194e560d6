#pragma once
// Validation of the data folder, as `mechapolis --check-data` runs it: the
// build list, every scene and every template, each model, material and
// texture description, each loaded (outside any running
// game) through the same loader the game uses.
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// One line per fault, naming the file, object, component and field; empty when
// every file is sound.
std::vector<std::string> ValidateDataFolder(const std::filesystem::path& dataDir);

}  // namespace platform
