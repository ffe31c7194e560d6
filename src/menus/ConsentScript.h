#pragma once
// The opening scene's consent question. Before its first frame it starts the
// analytics SDK; on the first start it shows the dialogue (its object's first
// child) with links to the privacy policy and the terms. "Yes" remembers the
// answer ("IsFirstTime" = 1) so later starts skip the question; either answer
// moves on to the scene at build index nextSceneIndex.
#include <string>

#include "menus/MenuSteps.h"
#include "platform/core/Behaviour.h"

namespace game {

class ConsentScript : public platform::Behaviour {
public:
    int nextSceneIndex = 1;
    // Empty: the "links.privacyPolicy" and "links.terms" settings.
    std::string PrivacyPolicyLink;
    std::string TermConditionsLink;
    ObjectRef dialog;  // the first child, taken before the first frame

    void Start() override;

    void Yes();
    void No();
    void openPrivacyPolicy();
    void openTermPolicy();

private:
    void MoveOn();
    bool answered_ = false;  // one answer moves on; a second tap changes nothing
};

}  // namespace game
