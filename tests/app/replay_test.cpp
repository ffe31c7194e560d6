// Recorded runs and their replays, through the real executable and the
// shipped data: the same input gives the same state hashes, a changed input
// or data file shows as a named difference, and a broken file is refused.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "app/Recording.h"
#include "support/GameProcess.h"

namespace fs = std::filesystem;
using support::GameOutcome;
using support::ReadText;
using support::RunGame;
using support::WriteText;

namespace {

// Makes a path one argument of the command line even with spaces in it; the path must not contain
// a single quote.
std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }

// The robot driven on the gameplay map once it has landed: walking, turning,
// firing, a tap on the screen, and one command a recording refuses.
constexpr const char* kDrive = R"({"cmd":"advance","frames":200}
{"cmd":"key","key":"W","frames":70}
{"cmd":"axis","name":"Horizontal","value":0.6,"frames":40}
{"cmd":"button","name":"FireBullets","frames":20}
{"cmd":"press","x":900,"y":200}
{"cmd":"release","x":900,"y":200}
{"cmd":"set","path":"/Nowhere","component":"Health","field":"hp","value":1}
{"cmd":"advance","seconds":1}
)";

// Records a fixed drive with one run of the game and plays the file back with others, each test in
// its own folder. RecordDrive must come before any Replay of recording(), because it writes that
// file. The recorder and the viewer use separate profiles, so keys saved while recording cannot
// reach a replay through the disk.
class ReplayTest : public testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("mecha_replay_" + std::to_string(::getpid()) + "_" +
                                            testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    GameOutcome Run(const std::string& args) { return RunGame(args, dir_); }

    // Records kDrive into run.rec; returns the outcome.
    GameOutcome RecordDrive() {
        WriteText(dir_ / "drive.jsonl", kDrive);
        // The seed is fixed at 7, which the first test looks for in the file.
        return Run("--headless --scene GamePlay --seed 7 --automate " + Quoted(dir_ / "drive.jsonl") + " --record " +
                   Quoted(recording()) + " --profile " + Quoted(dir_ / "recorder"));
    }
    // Passes neither scene nor seed, since the recording's header carries both. Extra options,
    // such as another data folder, go in more.
    GameOutcome Replay(const fs::path& file, const std::string& more = "") {
        return Run("--headless --replay " + Quoted(file) + " --profile " + Quoted(dir_ / "viewer") + " " + more);
    }
    fs::path recording() const { return dir_ / "run.rec"; }

    fs::path dir_;
};

// Checks the refusal in the recorder's answers, then the text of the recording, then two replays
// of it.
TEST_F(ReplayTest, RecordedRunReplaysToEveryHashTwiceOver) {
    const GameOutcome rec = RecordDrive();
    ASSERT_EQ(rec.code, 0) << rec.err;
    EXPECT_NE(rec.out.find("\"error\":\"set changes the game other than through its input"), std::string::npos)
        << "a command the recording could not play back is refused: " << rec.out;
    // The drive asks for 200 + 70 + 40 + 20 frames and one second of 60, which is 390; the input
    // commands add the other four. Hashes fall on whole seconds, so 394 frames give six, the last
    // at frame 360, and the final state is hashed separately.
    EXPECT_NE(rec.out.find("recorded 394 frames, 6 hashes"), std::string::npos) << rec.out;

    const std::string text = ReadText(recording());
    EXPECT_NE(text.find("\"seed\":7"), std::string::npos) << text.substr(0, 300);
    EXPECT_NE(text.find("\"scene\":\"GamePlay\""), std::string::npos);
    // Matches the exact text, so the order of the keys inside the object counts as well.
    EXPECT_NE(text.find(R"({"frame":201,"input":[{"down":true,"key":"W","kind":"key"}]})"), std::string::npos)
        << "the key goes down in the frame after the 200 advanced";
    EXPECT_NE(text.find(R"("kind":"axis","name":"Horizontal")"), std::string::npos);
    EXPECT_NE(text.find(R"("kind":"virtual_button","name":"FireBullets")"), std::string::npos);
    EXPECT_NE(text.find(R"("kind":"place","position":[900.0,200.0])"), std::string::npos);

    // Both rounds share the viewer profile, so the second would also show anything the first left
    // behind.
    for (int round = 0; round < 2; ++round) {
        const GameOutcome replay = Replay(recording());
        EXPECT_EQ(replay.code, 0) << "round " << round << ": " << replay.err;
        EXPECT_NE(replay.out.find("replay: all 6 hashes and the final state match over 394 frames"), std::string::npos) << replay.out;
    }
    EXPECT_FALSE(fs::exists(dir_ / "viewer" / "prefs.db")) << "a replay keeps what it saves in memory";
}

TEST_F(ReplayTest, ChangedInputOrDataIsNamedByHashSecondAndField) {
    ASSERT_EQ(RecordDrive().code, 0);
    const std::string text = ReadText(recording());

    // Walking back instead of forward parts the runs in the first second of the walk.
    WriteText(dir_ / "back.rec", std::regex_replace(text, std::regex(R"("key":"W")"), R"("key":"S")"));
    GameOutcome o = Replay(dir_ / "back.rec");
    EXPECT_EQ(o.code, 1);
    // The key goes down at frame 201. The hash of second 3, at frame 180, therefore still matches,
    // and the one at frame 240 is the first that can differ.
    EXPECT_NE(o.err.find("replay: hash 4 (second 4, frame 240) differs in positions: positions recorded "),
              std::string::npos)
        << o.err;
    EXPECT_NE(o.err.find("replay: the final hash (frame 394) differs in positions"), std::string::npos) << o.err;

    // Civilians made weaker in the data: their health, not their walk, differs.
    fs::copy(fs::path(MECHA_SOURCE_DIR) / "data", dir_ / "data", fs::copy_options::recursive);
    const fs::path civilian = dir_ / "data/prefabs/Civilian.json";
    // If the file no longer contains this exact text, nothing is replaced, the replay matches and
    // the exit code check below fails.
    WriteText(civilian, std::regex_replace(ReadText(civilian), std::regex(R"("health": 100)"), R"("health": 90)"));
    o = Replay(recording(), "--data " + Quoted(dir_ / "data"));
    EXPECT_EQ(o.code, 1);
    // Different data is reported but does not stop the replay, which goes on to compare the
    // hashes.
    EXPECT_NE(o.err.find("recorded with data"), std::string::npos) << "the data version is compared: " << o.err;
    // The weaker civilians differ from the start, so the first hash already shows it, whereas the
    // changed key needed four seconds.
    EXPECT_NE(o.err.find("replay: hash 1 (second 1, frame 60) differs in health: health recorded "), std::string::npos)
        << o.err;
}

TEST_F(ReplayTest, BrokenOrTruncatedRecordingsAreRefusedNamingFileAndLine) {
    const std::string header =
        R"({"recording":1,"build":"0.1.0","data":"0","seed":1,"frameTime":0.016,"scene":"GamePlay","screen":[1280,720],"clock":0,"keys":{}})"
        "\n";
    const std::string hash = R"({"second":0,"frame":10,"alive":"1","objects":"0","positions":"0","health":"0","points":"0","keys":"0"})";
    // A valid end line, so that a case which appends it has no fault but its own.
    const std::string end = "{\"end\":{\"frames\":10,\"hash\":" + hash + "}}\n";
    struct Case {
        const char* what;
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"empty", "", "line 1: not a recording (the file is empty)"},
        {"no header", "{\"frame\":1,\"input\":[]}\n", "line 1: not a recording: the first line must be the header"},
        {"newer format", std::regex_replace(header, std::regex(R"("recording":1)"), R"("recording":2)"),
         "line 1: recording format 2 is not the one this build reads (1)"},
        {"no frame time", std::regex_replace(header, std::regex(R"("frameTime":0.016,)"), ""),
         "line 1: missing \"frameTime\""},
        {"bad JSON", header + "{\"frame\":2,\"input\":[\n", "line 2: bad JSON"},
        {"unknown event", header + "{\"frame\":3,\"input\":[{\"kind\":\"jump\"}]}\n" + end,
         "line 2: frame 3: input 0: unknown kind \"jump\""},
        {"unknown key", header + "{\"frame\":3,\"input\":[{\"kind\":\"key\",\"key\":\"Hyper\",\"down\":true}]}\n" + end,
         "line 2: frame 3: input 0: unknown key \"Hyper\""},
        {"frames out of order", header + "{\"frame\":5,\"input\":[]}\n{\"frame\":4,\"input\":[]}\n" + end,
         "line 3: frame 4 does not come after frame 5"},
        {"hash without a field", header + "{\"hash\":{\"second\":1,\"frame\":60}}\n" + end,
         "line 2: hash: missing \"alive\""},
        {"truncated", header + "{\"frame\":2,\"input\":[{\"kind\":\"key\",\"key\":\"W\",\"down\":true}]}\n",
         "truncated after line 2: no end line"},
        {"end without the final hash", header + "{\"end\":{\"frames\":10}}\n", "line 2: end: missing \"hash\""},
        {"after the end", header + end + "{\"frame\":9,\"input\":[]}\n", "line 3: a line after the end line"},
        {"axis without its frames",
         header + "{\"frame\":4,\"input\":[{\"kind\":\"axis\",\"name\":\"Vertical\",\"value\":1}]}\n" + end,
         "line 2: frame 4: input 0: missing \"frames\""},
    };
    const fs::path file = dir_ / "broken.rec";
    for (const Case& c : cases) {
        WriteText(file, c.text);
        // Declared inside the loop, so no case sees what an earlier one had read.
        app::Recording recording;
        std::string error;
        EXPECT_FALSE(app::ReadRecording(file, recording, error)) << c.what;
        // A prefix test: the error must begin with the file's path and the message, and may go on
        // with details such as the JSON parser's own words.
        EXPECT_EQ(error.rfind(file.string() + ": " + c.message, 0), 0u) << c.what << ": " << error;
    }
    // The executable refuses them as a bad command line.
    WriteText(file, cases[9].text);
    GameOutcome o = Replay(file);
    EXPECT_EQ(o.code, 2);
    EXPECT_NE(o.err.find("mechapolis: --replay: " + file.string() + ": truncated after line 2"), std::string::npos) << o.err;
    // An unreadable file gets the same exit code 2 as a malformed one.
    o = Replay(dir_ / "missing.rec");
    EXPECT_EQ(o.code, 2);
    EXPECT_NE(o.err.find("missing.rec: cannot be read"), std::string::npos) << o.err;
}

}  // namespace
