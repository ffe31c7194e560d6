/*
 * Chooses one of four pictures from the saved level when the object starts, and puts it on the
 * Image of the same object. Levels 0 to 7 share pictures two apart, so levels 4 and 6 both show
 * picture 2, while another level leaves the Image untouched.
 */
#include "level/TotalKilledImages.h"

#include <string>

#include "common/SavedKeys.h"
#include "platform/core/Registry.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Image.h"

namespace game {

namespace {
// The picture for each level of the alternate flow; -1 keeps the image as it is.
int PictureFor(int level) {
    switch (level) {
        case 0: case 2: return 0;
        case 1: case 3: return 1;
        case 4: case 6: return 2;
        case 5: case 7: return 3;
        default: return -1;
    }
}
}  // namespace

void TotalKilledImages::Start() {
    levelvalue = platform::Prefs::GetInt(keys::Level);
    const int picture = PictureFor(levelvalue);
    // Returning before the lookups means a level without a picture needs neither an Image nor a
    // filled list.
    if (picture < 0) return;
    auto* image = GetComponent<platform::Image>();
    if (!image) throw platform::MissingReference("no Image on " + gameObject()->Path());
    // The list is a registered field, so its length is checked here rather than assumed to be
    // four.
    if (picture >= static_cast<int>(totalKilled.size()))
        throw platform::MissingReference("totalKilled[" + std::to_string(picture) + "] out of range (" +
                                         std::to_string(totalKilled.size()) + " pictures)");
    image->sprite = totalKilled[static_cast<std::size_t>(picture)];
}

MECHA_COMPONENT(TotalKilledImages) {
    t.Field("totalKilled", &TotalKilledImages::totalKilled);
    t.Field("levelvalue", &TotalKilledImages::levelvalue);
}

}  // namespace game
