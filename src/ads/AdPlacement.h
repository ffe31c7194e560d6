#pragma once
// The placement numbers the ad-mediation SDK files every ad request under.
// MainMenu is also the banner's placement; Default is where an icon or native
// slot starts until the scene chooses. FinalScene is known to the SDK but the
// game never serves an interstitial there.
//
// In scene data a placement is written as its number (4) or its name
// ("OnSuccess"), and any other is refused; it is written back as the number.
#include <string>

#include "platform/core/EnumNames.h"

namespace game {

enum class AdPlacement : int {
    MainMenu = 1,
    SelectionScene = 2,
    FinalScene = 3,
    OnSuccess = 4,
    OnFailure = 5,
    OnPause = 6,
    Default = 27,
};

// "OnSuccess" for 4; a number that names no placement is spelled as the number.
std::string AdPlacementName(AdPlacement placement);
// False (leaving `out` alone) for a name that is none of the placements.
bool ParseAdPlacement(const std::string& name, AdPlacement& out);

}  // namespace game

template <>
struct platform::EnumNames<game::AdPlacement> {
    static constexpr EnumName list[] = {{1, "MainMenu"}, {2, "SelectionScene"}, {3, "FinalScene"}, {4, "OnSuccess"},
                                        {5, "OnFailure"}, {6, "OnPause"},       {27, "Default"}};
};
