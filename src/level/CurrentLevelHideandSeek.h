#pragma once
// Switches objects and fills description texts when activated: everything in
// `hide` goes off, everything in `show` comes on, and with showdescription the
// three texts take the three strings.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"

namespace platform {
class Text;
}

namespace game {

class CurrentLevelHideandSeek : public platform::Behaviour {
public:
    std::vector<platform::Ref<platform::GameObject>> hide;
    std::vector<platform::Ref<platform::GameObject>> show;
    platform::Ref<platform::Text> enemyname;
    platform::Ref<platform::Text> Description;
    platform::Ref<platform::Text> Leveldescriptiontext;
    std::string name;
    std::string description;
    std::string Leveldescription;
    bool showdescription = false;

    void OnEnable() override;
};

}  // namespace game
