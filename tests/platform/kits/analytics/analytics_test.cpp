// The analytics SDK: events in memory and in analytics.jsonl, escaping,
// events before Initialize, and a profile folder that cannot be written.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/kits/Settings.h"
#include "platform/kits/analytics/Analytics.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Gives each test an engine, an empty folder of its own and a stopped clock, so that files never
// mix and timestamps can be compared exactly.
class AnalyticsTest : public ::testing::Test {
protected:
    Engine engine{EngineConfig{.echoLog = false}};
    Analytics& analytics = engine.System<Analytics>();
    fs::path dir;

    void SetUp() override {
        // Static because a new fixture object is built for each test. The process id keeps
        // parallel test processes apart and the counter keeps tests within one process apart,
        // giving folder names that end in, say, 4711_0 and 4711_1.
        static std::atomic<int> counter{0};
        dir = fs::temp_directory_path() /
              ("mecha_analytics_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        // Process ids get reused, so a folder of the same name may remain from a run that was cut
        // short.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The fraction .25 has an exact binary form, so it always prints as 250 milliseconds.
        analytics.SetClock([] { return 1700000000.25; });
    }
    void TearDown() override { fs::remove_all(dir); }

    // Reads the log back one line at a time. A missing file gives an empty list, and a line that
    // is not valid JSON throws, which fails the test.
    std::vector<nlohmann::json> FileLines() const {
        std::vector<nlohmann::json> out;
        std::ifstream in(dir / Analytics::kFileName);
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
};

TEST_F(AnalyticsTest, EventsAreKeptInMemoryAndAppendedAsJsonLines) {
    Settings::SetProfileDir(dir);  // the game names its profile folder once; the SDK finds it there
    analytics.Initialize();
    // The profile folder is process-wide. Clearing it here shows that Initialize kept its own
    // path, since the events below still reach `dir`, and leaves no folder set for the tests that
    // expect none.
    Settings::SetProfileDir({});
    EXPECT_EQ(analytics.filePath(), dir / Analytics::kFileName);
    analytics.NewProgressionEvent(ProgressionStatus::Start, "Classic_ModeLevel No0 Start");
    analytics.NewProgressionEvent(ProgressionStatus::Complete, "Level 3 Won");
    analytics.NewProgressionEvent(ProgressionStatus::Fail, "Level 3 Lost");

    ASSERT_EQ(analytics.events().size(), 3u);
    EXPECT_EQ(analytics.events()[1].name, "Level 3 Won");
    EXPECT_EQ(analytics.events()[1].status, ProgressionStatus::Complete);
    EXPECT_EQ(analytics.unwrittenCount(), 0u);

    auto lines = FileLines();
    ASSERT_EQ(lines.size(), 3u);
    // Compares the whole object, so an extra key, such as the "early" mark, would fail here as
    // well.
    EXPECT_EQ(lines[0], (nlohmann::json{{"time", "2023-11-14T22:13:20.250Z"},
                                        {"type", "progression"},
                                        {"status", "start"},
                                        {"name", "Classic_ModeLevel No0 Start"}}));
    EXPECT_EQ(lines[1]["status"], "complete");
    EXPECT_EQ(lines[2]["status"], "fail");

    // A later session appends to the same file.
    Engine next{EngineConfig{.echoLog = false}};
    // This engine keeps its own clock, so only the name of its line is checked, not the time.
    next.System<Analytics>().Initialize(dir);
    next.System<Analytics>().NewProgressionEvent(ProgressionStatus::Start, "MainMenu");
    lines = FileLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[3]["name"], "MainMenu");
}

TEST_F(AnalyticsTest, NamesSurviveTheRoundTripWhateverTheyHold) {
    analytics.Initialize(dir);
    const std::vector<std::string> names = {"say \"hi\"", "back\\slash", "two\nlines\ttab", "caf\xc3\xa9", ""};
    for (const auto& n : names) analytics.NewProgressionEvent(ProgressionStatus::Start, n);
    // A name that is not UTF-8 still makes a line that parses.
    analytics.NewProgressionEvent(ProgressionStatus::Start, "bad\xff" "byte");

    auto lines = FileLines();
    // The count also proves that the name with a line break was escaped and did not split its
    // record in two.
    ASSERT_EQ(lines.size(), names.size() + 1);
    for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(lines[i]["name"], names[i]);
    // The invalid byte becomes U+FFFD, which is EF BF BD in UTF-8. The literal is split because
    // 'b' is a hex digit and would otherwise be read as part of the escape.
    EXPECT_EQ(lines.back()["name"], "bad\xef\xbf\xbd" "byte");
    // The in-memory record keeps the name as sent.
    EXPECT_EQ(analytics.events().back().name, "bad\xff" "byte");
}

TEST_F(AnalyticsTest, EventsBeforeInitializeAreKeptWarnedOnceAndWrittenLater) {
    analytics.NewProgressionEvent(ProgressionStatus::Start, "MainMenu");
    analytics.NewProgressionEvent(ProgressionStatus::Start, "Free_Mode");
    // Two early events, one warning: the log is not flooded by a game that starts the SDK late.
    EXPECT_EQ(engine.log().Count("before Initialize"), 1u);
    EXPECT_EQ(analytics.unwrittenCount(), 2u);
    EXPECT_FALSE(fs::exists(dir / Analytics::kFileName));

    analytics.Initialize(dir);
    // Had this call taken effect, the third event would have gone to the other folder and only two
    // lines would be found below.
    analytics.Initialize(dir / "elsewhere");  // a second call changes nothing
    analytics.NewProgressionEvent(ProgressionStatus::Start, "Level 0 Won");

    auto lines = FileLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["name"], "MainMenu");
    EXPECT_EQ(lines[0]["early"], true);
    EXPECT_FALSE(lines[2].contains("early"));
    EXPECT_TRUE(analytics.events()[0].beforeInitialize);
    EXPECT_FALSE(analytics.events()[2].beforeInitialize);
}

TEST_F(AnalyticsTest, WithoutAProfileFolderEventsStayInMemory) {
    analytics.Initialize();  // no profile folder in the settings
    analytics.NewProgressionEvent(ProgressionStatus::Start, "MainMenu");
    EXPECT_EQ(analytics.events().size(), 1u);
    // Nothing counts as waiting when there is no file to write to, in contrast to a folder that is
    // set but fails.
    EXPECT_EQ(analytics.unwrittenCount(), 0u);
    EXPECT_TRUE(analytics.filePath().empty());
    EXPECT_FALSE(engine.log().Contains("cannot write"));
}

TEST_F(AnalyticsTest, AnUnwritableFolderIsReportedOnceAndCatchesUpWhenItRecovers) {
    // The "folder" is a plain file, so nothing can be created inside it.
    fs::path blocked = dir / "profile";
    // The temporary stream closes at the end of the statement, so the file is complete before
    // Initialize meets it.
    std::ofstream(blocked) << "not a folder";
    analytics.Initialize(blocked);
    for (int i = 0; i < 3; ++i) analytics.NewProgressionEvent(ProgressionStatus::Start, "Level " + std::to_string(i) + " Won");

    EXPECT_EQ(engine.log().Count("cannot write"), 1u);
    EXPECT_TRUE(engine.log().Contains((blocked / Analytics::kFileName).string()));
    EXPECT_EQ(analytics.events().size(), 3u);
    // Failed events stay queued although the failure is logged only once.
    EXPECT_EQ(analytics.unwrittenCount(), 3u);

    fs::remove(blocked);
    fs::create_directories(blocked);
    // No separate flush is needed: a new event triggers another attempt, which writes the three
    // waiting events first and so keeps the order in which they were sent.
    analytics.NewProgressionEvent(ProgressionStatus::Start, "MainMenu");
    EXPECT_EQ(analytics.unwrittenCount(), 0u);
    std::ifstream in(blocked / Analytics::kFileName);
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);) names.push_back(nlohmann::json::parse(line)["name"]);
    EXPECT_EQ(names, (std::vector<std::string>{"Level 0 Won", "Level 1 Won", "Level 2 Won", "MainMenu"}));
}

TEST_F(AnalyticsTest, ATornLastLineDoesNotSwallowTheNextEvent) {
    // Imitates a session that stopped in the middle of a write, leaving no line break at the end.
    // Appending straight after it would join the new record to the fragment and make both
    // unreadable.
    std::ofstream(dir / Analytics::kFileName, std::ios::binary) << "{\"time\":\"2023-11-14T22:1";
    analytics.Initialize(dir);
    analytics.NewProgressionEvent(ProgressionStatus::Start, "MainMenu");

    std::ifstream in(dir / Analytics::kFileName);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // The fragment stays as the first line. It would not parse, so the lines are read as plain
    // text here instead of through FileLines().
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(lines[1])["name"], "MainMenu");
}

// Covers the epoch, a leap day in a century year and rounding. In the last case 59.9996 s is
// 59999.6 ms, which rounds to 60000 and must become a full minute, not second 59 with 1000
// milliseconds.
TEST(AnalyticsTime, TimestampsAreUtcWithMilliseconds) {
    EXPECT_EQ(Analytics::FormatUtc(0), "1970-01-01T00:00:00.000Z");
    EXPECT_EQ(Analytics::FormatUtc(951782400.5), "2000-02-29T00:00:00.500Z");
    EXPECT_EQ(Analytics::FormatUtc(59.9996), "1970-01-01T00:01:00.000Z");  // rounding carries into the second
}

}  // namespace
