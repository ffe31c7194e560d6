// The start of a classic level from the sixth on: the launchers stop seeking
// targets and the sound comes back, besides the wave 2 s after start.
#include "GameplayRig.h"

namespace gmtest {
namespace {

struct EarlyWaveCase {
    int index;         // classic level, counted from 0
    bool earlyStart;   // the start turns seeking off and the volume up
};

class ClassicStart : public GameplayRig, public ::testing::WithParamInterface<EarlyWaveCase> {};

TEST_P(ClassicStart, SixthLevelOnTurnsSeekingOffAndRestoresTheVolume) {
    const EarlyWaveCase& c = GetParam();
    Enter(0, c.index);  // creation only; the level starts with the first frame
    // Creation already set the volume; mute it again so only the start can
    // bring it back, and let the launcher seek as it does out of play.
    AudioListener::SetVolume(0);
    launcher->targetSeeking = true;
    engine.Step(kFrame);

    EXPECT_EQ(gm->levelNo, c.index);
    EXPECT_EQ(launcher->targetSeeking, !c.earlyStart);
    EXPECT_FLOAT_EQ(AudioListener::volume(), c.earlyStart ? 1.0f : 0.0f);
    EXPECT_EQ(gm->IsInvoking("SpawnEnemy"), c.earlyStart);
    EXPECT_EQ(HookFailures(), "");
}

INSTANTIATE_TEST_SUITE_P(Levels, ClassicStart,
                         ::testing::Values(EarlyWaveCase{4, false}, EarlyWaveCase{5, true}, EarlyWaveCase{6, true}),
                         [](const auto& info) { return "Index" + std::to_string(info.param.index); });

}  // namespace
}  // namespace gmtest
