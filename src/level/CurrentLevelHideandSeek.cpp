/*
 * Applies its lists and texts again each time the object is enabled, not just the first time.
 */
#include "level/CurrentLevelHideandSeek.h"

#include "platform/core/Registry.h"
#include "platform/ui/Text.h"

namespace game {

void CurrentLevelHideandSeek::OnEnable() {
    // Hiding comes before showing, so an object in both lists ends up active.
    for (const auto& object : hide) object->SetActive(false);
    for (const auto& object : show) object->SetActive(true);
    // The three text references are touched only under this switch, so they may stay unset when it
    // is off.
    if (showdescription) {
        enemyname->text = name;
        Description->text = description;
        Leveldescriptiontext->text = Leveldescription;
    }
}

MECHA_COMPONENT(CurrentLevelHideandSeek) {
    t.Field("hide", &CurrentLevelHideandSeek::hide);
    t.Field("show", &CurrentLevelHideandSeek::show);
    t.Field("enemyname", &CurrentLevelHideandSeek::enemyname);
    t.Field("Description", &CurrentLevelHideandSeek::Description);
    t.Field("Leveldescriptiontext", &CurrentLevelHideandSeek::Leveldescriptiontext);
    t.Field("name", &CurrentLevelHideandSeek::name);
    t.Field("description", &CurrentLevelHideandSeek::description);
    t.Field("Leveldescription", &CurrentLevelHideandSeek::Leveldescription);
    t.Field("showdescription", &CurrentLevelHideandSeek::showdescription);
}

}  // namespace game
