// The autoplay bot's goals as the command line takes them: each kind with
// its number and options, and every malformed goal refused naming what is
// wrong (exit 2 through the command line).
#include <gtest/gtest.h>

#include "app/Autoplay.h"
#include "app/CommandLine.h"

using app::AutoplayGoal;
using Kind = AutoplayGoal::Kind;

namespace {

// Checks how the text given to --autoplay becomes a goal, or an error. The first two tests call
// ParseAutoplayGoal directly with tables of good and bad texts; the second also sends each bad
// text through ParseCommandLine, so the two must agree on what is refused. The last test covers
// the options that may or may not stand beside --autoplay.
TEST(AutoplayGoal, EachKindWithItsNumberAndOptions) {
    struct Case {
        const char* text;
        Kind kind;
        int number;
        bool idle, restart, next;
    };
    // A goal given without a number reads as 0: "free" gives 0 and "free:60" gives 60. Options
    // follow the number after commas and can be combined, as in the last row.
    const Case cases[] = {
        {"classic:1", Kind::Classic, 1, false, false, false},   {"classic:50,next", Kind::Classic, 50, false, false, true},
        {"task:3", Kind::Task, 3, false, false, false},         {"free", Kind::Free, 0, false, false, false},
        {"free:60", Kind::Free, 60, false, false, false},       {"buy:2", Kind::Buy, 2, false, false, false},
        {"daily", Kind::Daily, 0, false, false, false},         {"video", Kind::Video, 0, false, false, false},
        {"classic:1,idle,restart", Kind::Classic, 1, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Made new for each row, so a flag set by one text cannot carry over into the next.
        AutoplayGoal goal;
        std::string error;
        ASSERT_TRUE(app::ParseAutoplayGoal(c.text, goal, error)) << error;
        EXPECT_EQ(goal.kind, c.kind);
        EXPECT_EQ(goal.number, c.number);
        EXPECT_EQ(goal.idle, c.idle);
        EXPECT_EQ(goal.restart, c.restart);
        EXPECT_EQ(goal.next, c.next);
        // The goal keeps the whole text it came from, number and options included.
        EXPECT_EQ(goal.text, c.text);
    }
}

TEST(AutoplayGoal, MalformedGoalsAreRefusedNamingTheFault) {
    // An empty part counts as a fault and is not skipped: "free:" is refused although "free" alone
    // is good, and the comma ending "classic:1," asks for an option with no name.
    const std::pair<const char*, const char*> cases[] = {
        {"", "unknown goal ''"},
        {"win", "unknown goal 'win'"},
        {"classic", "needs a number from 1, e.g. classic:1"},
        {"classic:0", "needs a whole number from 1, got '0'"},
        {"classic:-2", "got '-2'"},
        {"task:x", "got 'x'"},
        {"buy:2.5", "got '2.5'"},
        {"free:", "got ''"},
        {"daily:3", "'daily' takes no number"},
        {"classic:1,fast", "unknown goal option 'fast'"},
        {"classic:1,", "unknown goal option ''"},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        AutoplayGoal goal;
        std::string error;
        EXPECT_FALSE(app::ParseAutoplayGoal(text, goal, error));
        EXPECT_NE(error.find(message), std::string::npos) << error;
        // The command line refuses it with exit 2, naming the option.
        const app::ParseResult r = app::ParseCommandLine({"--headless", "--autoplay", text});
        // exitCode is optional and empty when the run may go ahead, so it must be checked before
        // the next line reads it.
        ASSERT_TRUE(r.exitCode);
        EXPECT_EQ(*r.exitCode, app::kExitUsage);
        EXPECT_NE(r.err.find("--autoplay"), std::string::npos) << r.err;
    }
}

TEST(AutoplayGoal, CommandLineCombinations) {
    // Headless needs no --frames with the bot: it ends the run; --seconds is its time limit.
    const app::ParseResult ok = app::ParseCommandLine({"--headless", "--autoplay", "daily", "--seconds", "30",
                                                       "--clock-offset", "-86400"});
    ASSERT_FALSE(ok.exitCode) << ok.err;
    EXPECT_EQ(ok.options.autoplay, "daily");
    EXPECT_EQ(ok.options.seconds, 30.0);
    // A value may start with a dash: -86400 is one day back in seconds, not an unknown option.
    EXPECT_EQ(ok.options.clockOffset, -86400);
    EXPECT_FALSE(app::ParseCommandLine({"--autoplay", "free", "--screenshot", "end.png"}).exitCode)
        << "the bot's last frame is the screenshot's";

    // Each row holds arguments and a piece of the message expected for them. The last offset is a
    // whole number and is refused all the same, for its size.
    const std::pair<std::vector<std::string>, const char*> bad[] = {
        {{"--autoplay", "daily", "--automate", "-"}, "pick one"},
        {{"--autoplay", "daily", "--frames", "10"}, "--seconds S sets its time limit"},
        {{"--autoplay-shots", "/tmp/x"}, "--autoplay-shots: only with --autoplay"},
        {{"--clock-offset", "1.5"}, "--clock-offset: expected a whole number of seconds"},
        {{"--clock-offset", "999999999999"}, "--clock-offset"},
    };
    for (const auto& [args, message] : bad) {
        SCOPED_TRACE(message);
        const app::ParseResult r = app::ParseCommandLine(args);
        ASSERT_TRUE(r.exitCode);
        EXPECT_EQ(*r.exitCode, app::kExitUsage);
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
    }
}

}  // namespace
