#include "ads/AdPlacement.h"

#include <array>
#include <utility>

namespace game {

namespace {
constexpr std::array<std::pair<AdPlacement, const char*>, 7> kNames{{
    {AdPlacement::MainMenu, "MainMenu"},
    {AdPlacement::SelectionScene, "SelectionScene"},
    {AdPlacement::FinalScene, "FinalScene"},
    {AdPlacement::OnSuccess, "OnSuccess"},
    {AdPlacement::OnFailure, "OnFailure"},
    {AdPlacement::OnPause, "OnPause"},
    {AdPlacement::Default, "Default"},
}};
}  // namespace

std::string AdPlacementName(AdPlacement placement) {
    for (const auto& [value, name] : kNames)
        if (value == placement) return name;
    return std::to_string(static_cast<int>(placement));
}

bool ParseAdPlacement(const std::string& name, AdPlacement& out) {
    for (const auto& [value, known] : kNames)
        if (name == known) {
            out = value;
            return true;
        }
    return false;
}

}  // namespace game

namespace platform {

void FieldCodec<game::AdPlacement>::Read(const json& j, game::AdPlacement& out, ReadContext& ctx) {
    if (j.is_string()) {
        if (!game::ParseAdPlacement(j.get<std::string>(), out))
            throw FieldError("expected a placement number or one of MainMenu, SelectionScene, FinalScene, "
                             "OnSuccess, OnFailure, OnPause, Default; got " + j.dump());
        return;
    }
    int number = 0;
    FieldCodec<int>::Read(j, number, ctx);
    out = static_cast<game::AdPlacement>(number);
}

}  // namespace platform
