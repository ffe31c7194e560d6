#pragma once
// Validation of the data folder, as `mechapolis --check-data` runs it: the
// build list, every scene and every template, each model, material and
// texture description, animation controller and clip, each loaded (outside
// any running game) through the same loader the game uses.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace platform {

class Assets;
class GameObject;

// A check the game adds for templates: it looks at one template that loaded
// without faults (`root`, outside any scene; `assets` reaches the templates
// it names) and appends warnings in the fault format
// ("prefabs/Shot.json: /Shot: Mover.lifetime: what"). Warnings are printed
// and do not fail the check.
using TemplateCheck = std::function<void(const std::string& file, const GameObject& root, Assets& assets,
                                         std::vector<std::string>& warnings)>;
// Adds `check` to every later ValidateDataFolder; safe from static initialisers.
void AddTemplateCheck(TemplateCheck check);

// One line per fault, naming the file, object, component and field; empty when
// every file is sound. The added template checks' lines go to `warnings`
// when it is given.
std::vector<std::string> ValidateDataFolder(const std::filesystem::path& dataDir,
                                            std::vector<std::string>* warnings = nullptr);

}  // namespace platform
