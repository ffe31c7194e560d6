/*
 * Keeps a two-page panel in step with vindex: a click only changes that number, and the next
 * Update turns it into what is on show.
 */
#include "menus/changepanel.h"

#include "platform/core/Registry.h"

namespace game {

void changepanel::Update() {
    faults_.Run(*this, "Update", [&] {
        // The whole list is hidden before page vindex is shown; in the other order the chosen page
        // would end up hidden too.
        Steps()
            .Shown("scenepanel", scenepanel, false)
            .Run("scenepanel", [&] { SetShown(Listed(scenepanel, vindex, "scenepanel"), true); })
            .Finish();
    });
}

void changepanel::SceneClick(std::string click) {
    // Both arrows land on page 0 or 1, whatever the scene started vindex at.
    if (click == "rght") vindex = vindex >= 1 ? 0 : 1;
    else if (click == "lft") vindex = vindex <= 0 ? 1 : 0;
}

MECHA_COMPONENT(changepanel) {
    t.Field("lft", &changepanel::lft);
    t.Field("rght", &changepanel::rght);
    t.Field("scenepanel", &changepanel::scenepanel);
    t.Field("vindex", &changepanel::vindex);
    t.Op("SceneClick", &changepanel::SceneClick);
}

}  // namespace game
