/*
 * Resolves the current quality level from memory, then saved progress, then settings, and writes
 * the player's choice back to saved progress. The list of names is read anew on each call, so its
 * length bounds both reads and writes.
 */
#include "platform/kits/QualitySettings.h"

#include <algorithm>
#include <optional>

#include "platform/kits/KitLog.h"
#include "platform/kits/Settings.h"
#include "platform/store/Prefs.h"

namespace platform {

namespace {
const std::vector<std::string> kDefaultNames = {"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
constexpr int kDefaultLevel = 3;

// Empty until the first read or write of the level, and again after Reset.
std::optional<int>& Current() {
    static std::optional<int> level;
    return level;
}

// Needs a count of at least 1, which names() guarantees.
int Clamp(int level, std::size_t count) { return std::clamp(level, 0, static_cast<int>(count) - 1); }
}  // namespace

std::vector<std::string> QualitySettings::names() {
    const Settings::json list = Settings::GetJson("quality.names");
    if (list.is_null()) return kDefaultNames;
    std::vector<std::string> out;
    if (list.is_array())
        for (const auto& n : list)
            if (n.is_string()) out.push_back(n.get<std::string>());
    // One entry that isn't a string rejects the whole list, since dropping it would shift later
    // indices.
    if (out.empty() || out.size() != list.size()) {
        KitWarning("settings: 'quality.names' must be a non-empty list of strings, not " + list.dump() +
                   "; using the built-in levels");
        return kDefaultNames;
    }
    return out;
}

int QualitySettings::GetQualityLevel() {
    const std::size_t count = names().size();
    if (!Current()) {
        const int start = Settings::GetInt("quality.level", kDefaultLevel);
        Current() = Clamp(Prefs::HasKey(kSavedKey) ? Prefs::GetInt(kSavedKey, start) : start, count);
    }
    // Clamped again because the list may have shrunk since.
    return Clamp(*Current(), count);
}

void QualitySettings::SetQualityLevel(int level) {
    Current() = Clamp(level, names().size());
    Prefs::SetInt(kSavedKey, *Current());
}

void QualitySettings::Reset() { Current().reset(); }

}  // namespace platform
