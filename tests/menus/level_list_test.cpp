// The level list: 50 levels on pages of 20, 20 and 10, the unlocks read from
// saved progress, picks saved per mode, and the page arrows.
#include "menus/MenuFlowFixture.h"

using namespace menustest;

namespace {

using LevelList = MenuFlowTest;
using platform::Prefs;

// Counts the open levels and checks on the way that they form one block from the start. While
// there is no gap, the count so far equals the index; with levels 1, 2 and 4 open, index 3 would
// meet a count of 2 and fail.
int OpenLevels(game::LevelSelection& list) {
    int open = 0;
    for (std::size_t i = 0; i < list.levelBtns.size(); ++i) {
        const bool interactable = list.levelBtns[i]->GetComponent<Button>()->interactable;
        const bool labelled = list.BtnText[i]->activeSelf();
        EXPECT_EQ(interactable, labelled) << "level " << i + 1 << ": a label shows exactly on an open level";
        if (interactable) {
            EXPECT_EQ(static_cast<int>(i), open) << "open levels come first";
            ++open;
        }
    }
    return open;
}

// A saved value is the highest open index, so n opens n + 1 levels, held between 1 and 50: 19
// opens 20, 120 opens all 50, and -4 still opens the first.
TEST_F(LevelList, UnlocksFollowTheSavedValuesOfEachMode) {
    BuildMenu();
    Frame();
    struct Case {
        const char* key;
        int saved;
        bool openWorld;
        int open;
    } cases[] = {
        {"UnlockedLevels", 0, false, 1},         {"UnlockedLevels", 19, false, 20},
        {"UnlockedLevels", 49, false, 50},       {"UnlockedLevels", 120, false, 50},
        {"UnlockedLevels_OpenWorld", 3, true, 4}, {"UnlockedLevels", -4, false, 1},
    };
    // Saved values carry over from row to row. When the open-world row runs, "UnlockedLevels" is
    // still 120, so a result of 4 shows that each mode reads its own key.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.saved));
        Prefs::SetInt(c.key, c.saved);
        menu->Classic_Mode(c.openWorld ? 1 : 0);
        EXPECT_EQ(OpenLevels(*levels), c.open);
    }
    EXPECT_TRUE(Logged("saved \"UnlockedLevels\" is -4; only the first level is open"));

    Prefs::SetInt("UnlockedLevels", 0);
    levels->UnlockAllLevels();
    // 53 lies past the last index, 49, so the list has to cap it to show 50 open levels.
    EXPECT_EQ(Prefs::GetInt("UnlockedLevels"), 53);
    EXPECT_EQ(OpenLevels(*levels), 50);
}

// Picks count from 1 and are saved from 0, so level 7 is stored as 6. Mode 3 has no key for a
// level, and 51 and 0 fall just outside the list on either side.
TEST_F(LevelList, APickIsSavedUnderTheModesKeyOnlyForALevelTheListHolds) {
    BuildMenu();
    Frame();
    EXPECT_FALSE(Shown(levels->Selectbtn));

    struct Case {
        int mode, pick;
        const char* key;  // nullptr: nothing saved
    } cases[] = {{0, 7, "CurrentLevel"}, {1, 4, "CurrentLevel_OpenWorld"}, {3, 5, nullptr}, {0, 51, nullptr}, {0, 0, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + ", level " + std::to_string(c.pick));
        Prefs::DeleteAll();
        Prefs::SetInt("mode", c.mode);
        levels->CallOperation("SelectLevel", c.pick);
        // The play button appears even after a pick that saves nothing.
        EXPECT_TRUE(Shown(levels->Selectbtn));
        if (c.key) {
            EXPECT_EQ(Prefs::GetInt(c.key, -1), c.pick - 1);
            EXPECT_TRUE(Shown(levels->BtnHover[static_cast<std::size_t>(c.pick - 1)]));
        } else {
            EXPECT_FALSE(Prefs::HasKey("CurrentLevel"));
            EXPECT_FALSE(Prefs::HasKey("CurrentLevel_OpenWorld"));
        }
    }
    // Comes from the pick of 51, which becomes index 50 in a list that ends at 49.
    EXPECT_TRUE(Logged("BtnHover[50]: out of range (50 entries)"));

    // In free mode a play button starts no load but still asks for the ad.
    Run(kSdkSettled);
    Prefs::SetInt("mode", 3);
    levels->SelectLevel(2);
    levels->PlayLevel();
    Frame();
    EXPECT_FALSE(levels->asyncLevelLoad);
    EXPECT_TRUE(sdk->isShowingFullScreenAd());
}

TEST_F(LevelList, ThePagesTurnBetweenTheirEnds) {
    BuildMenu();
    Frame();
    auto page = [&](int i) { return levels->levelbags[static_cast<std::size_t>(i)]->activeSelf(); };
    EXPECT_EQ(levels->levelbags[0]->transform().childCount() - 0, 20);
    EXPECT_EQ(levels->levelbags[2]->transform().childCount(), 10);
    EXPECT_TRUE(page(0) && !page(1) && !page(2));
    EXPECT_FALSE(levels->leftbtn->interactable);

    // May be null when nothing on the manager has needed a speaker yet; the check below takes that
    // as silence.
    AudioSource* speaker = manager->GetComponent<AudioSource>();
    levels->Left();
    EXPECT_EQ(levels->bagindex, 0);
    EXPECT_TRUE(speaker == nullptr || !speaker->isPlaying()) << "no click at the first page";

    levels->Right();
    EXPECT_TRUE(!page(0) && page(1));
    EXPECT_TRUE(levels->leftbtn->interactable);
    // Three presses to the right move the index 0, 1, 2 and then hold at 2; the two to the left
    // bring it back to 0.
    levels->Right();
    levels->Right();
    EXPECT_EQ(levels->bagindex, 2);
    EXPECT_TRUE(page(2) && !page(1));
    levels->Left();
    levels->Left();
    EXPECT_TRUE(page(0));
    EXPECT_TRUE(levels->leftbtn->interactable) << "the arrow stays interactable; a press does nothing";
}

}  // namespace
