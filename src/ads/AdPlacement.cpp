/*
 * Converts between placement values and their names by searching the EnumNames list, so an entry
 * added there works in both directions. Names must match exactly, including case.
 */
#include "ads/AdPlacement.h"

namespace game {

std::string AdPlacementName(AdPlacement placement) {
    for (const auto& [value, name] : platform::EnumNames<AdPlacement>::list)
        if (value == static_cast<int>(placement)) return name;
    return std::to_string(static_cast<int>(placement));
}

bool ParseAdPlacement(const std::string& name, AdPlacement& out) {
    for (const auto& [value, known] : platform::EnumNames<AdPlacement>::list)
        if (name == known) {
            out = static_cast<AdPlacement>(value);
            return true;
        }
    return false;
}

}  // namespace game
