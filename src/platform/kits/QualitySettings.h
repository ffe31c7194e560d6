#pragma once
// The graphics quality levels the player picks between in the settings menu:
// a list of names and the current level, an index into it. The level is kept
// in memory (the game saves the player's choice itself); writes are clamped
// to the list. Names come from the setting "quality.names", the starting
// level from "quality.level".
#include <string>
#include <vector>

namespace platform {

class QualitySettings {
public:
    static std::vector<std::string> names();
    static int GetQualityLevel();
    // Clamped to 0 .. names().size() - 1.
    static void SetQualityLevel(int level);
    // Forgets the level set, so the next read starts from the settings again.
    static void Reset();
};

}  // namespace platform
