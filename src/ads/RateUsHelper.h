#pragma once
// The five-star rating dialogue. A tap on star n fills stars 1..n and thanks
// the player; four or five stars open the game's store page, and only when
// the page did open is the game marked as rated ("rateus" = 1), so a player
// whose store would not open is asked again. The dialogue then closes. While
// it is open the panel's native ad is hidden.
#include <string>
#include <vector>

#include "menus/MenuSteps.h"
#include "platform/core/Behaviour.h"

namespace platform {
class Button;
class Text;
class Texture;
}  // namespace platform

namespace game {

class RateUsHelper : public platform::Behaviour {
public:
    static constexpr int kStoreStars = 4;
    static constexpr const char* kThanks = "Thank You For Your Co-Operation";

    std::vector<platform::Ref<platform::Button>> startButtons;  // the five stars, left to right
    platform::Ref<platform::Texture> rateUsGoldStarts;           // the filled star
    platform::Ref<platform::Text> infoText;
    ObjectRef _nativead;

    void OnEnable() override;
    void OnDisable() override;

    void RateUs(int starts);
    // Fills stars 0 through `lenght`.
    void FillStart(int lenght);
    void MoreApps(std::string url);
};

}  // namespace game
