/*
 * Turns the build file into an ordered list of scene names and finds a name's place in it. Reading
 * collects faults next to the names and carries on past a bad entry, so a caller has to look at
 * the faults before relying on the list.
 */
#include "platform/scene/BuildList.h"

#include <algorithm>
#include <unordered_set>

#include "platform/core/FieldCodec.h"
#include "platform/scene/SceneLoader.h"

namespace platform {

int BuildList::IndexOf(const std::string& name) const {
    // Invalid entries are stored as "", so searching for an empty name would return the index of a
    // broken entry.
    if (name.empty()) return -1;
    auto it = std::find(scenes.begin(), scenes.end(), name);
    return it == scenes.end() ? -1 : static_cast<int>(it - scenes.begin());
}

BuildList ReadBuildList(const std::filesystem::path& dataDir) {
    BuildList list;
    const std::string shown = "scenes/build.json";
    json doc;
    if (!ReadJsonFile(dataDir / "scenes" / "build.json", shown, doc, list.faults)) return list;
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array()) {
        list.faults.push_back(shown + ": expected {\"scenes\": [\"Name\", ...]}");
        return list;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "scenes") list.faults.push_back(shown + ": unknown key '" + it.key() + "'");
    const json& scenes = doc["scenes"];
    std::unordered_set<std::string> seen;
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        const std::string where = shown + ": entry " + std::to_string(i) + ": ";
        if (!scenes[i].is_string() || !IsPlainName(scenes[i].get<std::string>())) {
            list.faults.push_back(where + "expected a scene name, got " + codec::Shown(scenes[i]));
            list.scenes.emplace_back();  // keeps the later build indices where the file puts them
            continue;
        }
        const std::string name = scenes[i].get<std::string>();
        // A repeated name is a fault but still takes its place. With ["A", "B", "A"] the list
        // keeps three entries and IndexOf("A") gives 0, the first one.
        if (!seen.insert(name).second) list.faults.push_back(where + "scene '" + name + "' is listed twice");
        list.scenes.push_back(name);
    }
    return list;
}

}  // namespace platform
