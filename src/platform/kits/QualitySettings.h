#pragma once
// The graphics quality levels the player picks between in the settings menu:
// a list of names and the current level, an index into it. Writes are clamped
// to the list. Names come from the setting "quality.names". The level picked
// is kept in the profile's saved progress under "QualityLevel", so the next
// start draws at the player's choice; until one is picked the level comes
// from the setting "quality.level".
#include <string>
#include <vector>

namespace platform {

class QualitySettings {
public:
    static std::vector<std::string> names();
    static int GetQualityLevel();
    // Clamped to 0 .. names().size() - 1.
    static void SetQualityLevel(int level);
    // The saved-progress key of the level picked.
    static constexpr const char* kSavedKey = "QualityLevel";
    // Forgets the level held in memory, so the next read starts from the
    // saved progress (or the settings) again.
    static void Reset();
};

}  // namespace platform
