// Input a hostile user would try, run through the real mechapolis binary:
// every case ends with a clear message naming what and where, an exit code
// of 1 or 2 (or an error answer), and nothing lost.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/GameProcess.h"

namespace fs = std::filesystem;

namespace {

using Outcome = support::GameOutcome;
using support::WriteText;

// Gives a test its own temporary folder holding a minimal, valid data tree of one scene, so a case
// only has to spoil the file it is about. The derived suites overwrite files under data/, run the
// binary through Run with the Data and Profile options, then judge its exit code, stdout and
// stderr. The profile folder is not made here, so a run starts without saved keys.
class HostileInput : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel test processes apart and the test name keeps tests apart.
        // A parameterized test's name holds a slash, as in
        // "IsRefusedNamingTheOption/TooManyFrames", so dir_ is then two levels deep and needs
        // create_directories.
        dir_ = fs::temp_directory_path() / ("mecha_hostile_" + std::to_string(::getpid()) + "_" +
                                            testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier process with the same id may have left after dying before
        // TearDown.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        WriteText(dir_ / "data/scenes/build.json", R"({"scenes": ["Yard"]})");
        WriteText(dir_ / "data/scenes/Yard.json", R"({"roots": [{"name": "Yard"}]})");
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The input text becomes the program's standard input, which "--automate -" reads; other runs
    // leave it empty.
    Outcome Run(const std::string& args, const std::string& input = "") { return support::RunGame(args, dir_, "", input); }
    // The single quotes keep a path with spaces as one argument.
    std::string Data() const { return "--data '" + (dir_ / "data").string() + "'"; }
    std::string Profile() const { return "--profile '" + (dir_ / "profile").string() + "'"; }

    fs::path dir_;
};

// Builds the openings, the inner text and the closings in one flat loop each, so the test itself
// does not recurse. Nested(2, "[", "0", "]") gives "[[0]]", and a depth of 0 gives just the inner
// text.
std::string Nested(int depth, const std::string& open, const std::string& inner, const std::string& close) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += open;
    s += inner;
    for (int i = 0; i < depth; ++i) s += close;
    return s;
}

// ---- Data files --------------------------------------------------------------

struct DataCase {
    // Becomes the suffix of the test's name, so it must be unique in the suite and use only
    // characters gtest accepts there.
    const char* name;
    // Either replaces a file SetUp wrote, such as scenes/Yard.json, or adds one, such as
    // settings.json.
    const char* file;          // under data/
    std::string text;
    // Matched as substrings, so a case can leave out a part that is awkward to state, such as the
    // column where deep nesting is refused.
    std::vector<std::string> expected;  // each in the --check-data output
};

class HostileData : public HostileInput, public testing::WithParamInterface<DataCase> {};

// Puts two faults in the data, the case's own and an unknown component type in a second scene.
// That second fault alone would give exit code 1, so it is the search for the expected texts that
// proves the case's fault was found.
TEST_P(HostileData, CheckDataNamesTheFileAndThePlaceAndExitsOne) {
    const DataCase& c = GetParam();
    WriteText(dir_ / "data" / c.file, c.text);
    // Other.json is not in build.json, so the check has to look at scene files beyond the build
    // list. It must keep its name distinct from the files the cases write.
    WriteText(dir_ / "data/scenes/Other.json", R"({"roots": [{"name": "Other", "components": [{"type": "NoSuchPart"}]}]})");
    const Outcome o = Run("--check-data " + Data());
    EXPECT_EQ(o.code, 1) << o.out << o.err;
    for (const std::string& e : c.expected) EXPECT_NE(o.out.find(e), std::string::npos) << e << "\n" << o.out;
    // The other files' faults are still reported.
    EXPECT_NE(o.out.find("scenes/Other.json"), std::string::npos) << o.out;
}

// Columns count from 1 and point at the first character of the value: in the settings case the
// text before 1e400 is 21 characters long, hence column 22. 1e400 is beyond a double's largest
// value of about 1.8e308, and 2147483648 is one more than an int holds. The nested cases go far
// past the limit of 256, deep enough to strain a parser that recursed without one; each object
// level there adds an array too, so it opens 40000 levels.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostileData,
    testing::Values(
        DataCase{"HugeNumberInScene", "scenes/Yard.json", R"({"roots": [{"name": "Yard", "position": [0, 1e400, 0]}]})",
                 {"scenes/Yard.json: line 1, column 45: number 1e400 is too large for a double"}},
        DataCase{"HugeNumberInSettings", "settings.json", R"({"ads": {"fillRate": 1e400}})",
                 {"settings.json: line 1, column 22: number 1e400 is too large for a double"}},
        DataCase{"IntFieldPastTheIntRange", "scenes/Yard.json",
                 R"({"roots": [{"name": "Yard", "components": [{"type": "LevelStatistics", "fields": {"CurrentCheckpoint": 2147483648}}]}]})",
                 {"scenes/Yard.json: /Yard: LevelStatistics.CurrentCheckpoint: expected an integer from -2147483648 to 2147483647"}},
        DataCase{"EnumValueNotAmongItsNames", "scenes/Yard.json",
                 R"({"roots": [{"name": "Yard", "components": [{"type": "NativeAdSlot", "fields": {"placement": 99}}]}]})",
                 {"scenes/Yard.json: /Yard: NativeAdSlot.placement: expected one of 1 MainMenu"}},
        DataCase{"UiEnumValueNotAmongItsNames", "scenes/Yard.json",
                 R"({"roots": [{"name": "Yard", "components": [{"type": "Text", "fields": {"alignment": 42}}]}]})",
                 {"scenes/Yard.json: /Yard: Text.alignment: expected one of 0 UpperLeft, 1 UpperCenter"}},
        DataCase{"JsonNestedTwentyThousandDeep", "scenes/Yard.json",
                 R"({"roots": [{"name": "Yard", "position": )" + Nested(20000, "[", "0", "]") + "}]}",
                 {"scenes/Yard.json: line 1, column ", "values nested deeper than 256 levels"}},
        DataCase{"ObjectsNestedTwentyThousandDeep", "scenes/Yard.json",
                 R"({"roots": [)" + Nested(20000, R"({"name": "a", "children": [)", R"({"name": "b"})", "]}") + "]}",
                 {"scenes/Yard.json: line 1, column ", "values nested deeper than 256 levels"}}),
    [](const testing::TestParamInfo<DataCase>& info) { return std::string(info.param.name); });

// Makes a list of 100002 entries whose only repeat is the last one, so the check must remember
// names from the whole list. Comparing each entry with those before it would take about five
// billion comparisons.
TEST_F(HostileInput, AHugeBuildListIsCheckedInLinearTime) {
    std::string list = R"({"scenes": ["Yard")";
    for (int i = 0; i < 100000; ++i) list += ",\"S" + std::to_string(i) + "\"";
    list += ",\"Yard\"]}";
    WriteText(dir_ / "data/scenes/build.json", list);
    const Outcome o = Run("--check-data " + Data());
    EXPECT_EQ(o.code, 1);
    // Entries count from 0: Yard is entry 0, S0 to S99999 are entries 1 to 100000, and the second
    // Yard is 100001. A failure prints just the first 400 characters, since the output for so long
    // a list may be huge.
    EXPECT_NE(o.out.find("entry 100001: scene 'Yard' is listed twice"), std::string::npos) << o.out.substr(0, 400);
}

// ---- A session of requests on a scene ----------------------------------------------

struct SessionCase {
    const char* name;
    std::string scene;                  // data/scenes/Yard.json
    // One JSON request each, without a line break, because the test joins them with newlines. The
    // list must not be empty, as the test looks at the last answer.
    std::vector<std::string> requests;  // every one must be answered "ok"
    std::string last;                   // in the last answer
};

class HostileSession : public HostileInput, public testing::WithParamInterface<SessionCase> {};

// Feeds the requests through standard input in one go; the end of the input ends the session,
// which must exit with 0. Answers come back one per line in the order of the requests.
TEST_P(HostileSession, EveryRequestIsAnsweredAndTheGameRunsOn) {
    const SessionCase& c = GetParam();
    WriteText(dir_ / "data/scenes/Yard.json", c.scene);
    std::string input;
    for (const std::string& r : c.requests) input += r + "\n";
    const Outcome o = Run("--headless --automate - " + Data() + " " + Profile(), input);
    ASSERT_EQ(o.code, 0) << o.err;
    std::istringstream lines(o.out);
    std::string line;
    std::vector<std::string> answers;
    while (std::getline(lines, line)) answers.push_back(line);
    // Stops here on a missing or extra answer, since the loop below pairs answers[i] with
    // requests[i] and back() needs at least one answer.
    ASSERT_EQ(answers.size(), c.requests.size()) << o.out << o.err;
    for (std::size_t i = 0; i < answers.size(); ++i)
        EXPECT_NE(answers[i].find("\"ok\":true"), std::string::npos) << c.requests[i] << " -> " << answers[i];
    EXPECT_NE(answers.back().find(c.last), std::string::npos) << answers.back();
}

// The first case sets -5, counts up once to -4, and runs two frames with the index still below
// zero before reading it back. The second starts at 2147483647, where adding 1 would overflow an
// int, and expects the same number afterwards.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostileSession,
    testing::Values(
        // A negative checkpoint, then the next one: nothing is read outside the list.
        SessionCase{"NegativeCheckpointThenUpdate",
                    R"({"roots": [{"name": "Yard", "components": [{"type": "LevelStatistics", "fields": {"NumberOfCheckpoints": 3}}]}]})",
                    {R"({"cmd": "set", "path": "/Yard", "component": "LevelStatistics", "field": "CurrentCheckpoint", "value": -5})",
                     R"({"cmd": "call", "path": "/Yard", "component": "LevelStatistics", "op": "UpdateCheckpoint"})",
                     R"({"cmd": "advance", "frames": 2})",
                     R"({"cmd": "get", "path": "/Yard", "component": "LevelStatistics", "field": "CurrentCheckpoint"})"},
                    "\"value\":-4"},
        // A counter at the int limit counts on without wrapping.
        SessionCase{"CounterAtTheIntLimit",
                    R"({"roots": [{"name": "Yard", "components": [{"type": "LevelStatistics", "fields": {"NumberOfCheckpoints": 3, "CurrentCheckpoint": 2147483647}}]}]})",
                    {R"({"cmd": "call", "path": "/Yard", "component": "LevelStatistics", "op": "UpdateCheckpoint"})",
                     R"({"cmd": "get", "path": "/Yard", "component": "LevelStatistics", "field": "CurrentCheckpoint"})"},
                    "\"value\":2147483647"}),
    [](const testing::TestParamInfo<SessionCase>& info) { return std::string(info.param.name); });

// ---- Saved progress ------------------------------------------------------------------

// A write-ahead log another database left (here: one run that died with an
// unsaved write of its own) copied beside the profile's database.
void LeaveForeignLog(const fs::path& profileDb, const fs::path& otherDb) {
    sqlite3* db = nullptr;
    // ASSERT leaves only this helper, not the test that called it, and works only in a function
    // returning void.
    ASSERT_EQ(sqlite3_open(otherDb.c_str(), &db), SQLITE_OK);
    // Closing the last connection normally moves the log into the database and deletes it. This
    // setting leaves the -wal file on disk, as a process that died would.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // The order matters: the table is made first, then the checkpoint moves it into the database
    // file and cuts the log to zero bytes. What the log holds afterwards is the insert of 999999
    // alone.
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA journal_mode=WAL; CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                           "PRAGMA wal_checkpoint(TRUNCATE); INSERT INTO prefs VALUES('coins', 999999)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    // SQLite finds a log by its name, the database's path plus "-wal", so this copy looks like the
    // profile's own. copy_file throws if the target exists, so the profile must have no log of its
    // own at this point.
    fs::copy_file(otherDb.string() + "-wal", profileDb.string() + "-wal");
}

// Collects names only, without entering subfolders. The set sorts them, so two listings compare
// equal whatever order the file system gives.
std::set<std::string> Listing(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

TEST_F(HostileInput, AnotherDatabasesLogNeverReplacesTheProfilesKeys) {
    // Creates the profile's database, which has to exist before a log can be laid beside it. The
    // value 7 differs from the log's 999999, so the output tells which one was read.
    ASSERT_EQ(Run("prefs set coins 7 " + Profile()).code, 0);
    const fs::path db = dir_ / "profile/prefs.db";
    LeaveForeignLog(db, dir_ / "other.db");
    // Taken after the log was planted, so the later comparison also demands that reading leaves
    // that log under its name and makes no new files.
    const std::set<std::string> before = Listing(dir_ / "profile");

    // Reading changes nothing and shows the profile's own value.
    Outcome o = Run("prefs get coins " + Profile());
    EXPECT_EQ(o.code, 0) << o.err;
    EXPECT_EQ(o.out, "7\n");
    // The warning goes to stderr, which keeps stdout to the bare value.
    EXPECT_NE(o.err.find("is not that database's own"), std::string::npos) << o.err;
    EXPECT_EQ(Listing(dir_ / "profile"), before);

    // The game keeps the log aside, whole, says so, and plays on the profile's keys.
    o = Run("--headless --frames 1 " + Data() + " " + Profile());
    EXPECT_EQ(o.code, 0) << o.err;
    EXPECT_NE(o.err.find("kept it aside as " + db.string() + "-wal.foreign-"), std::string::npos) << o.err;
    EXPECT_EQ(Run("prefs get coins " + Profile()).out, "7\n");
    bool kept = false;
    // rfind with position 0 tests for a prefix. What follows "foreign-" is left open.
    for (const std::string& name : Listing(dir_ / "profile")) kept = kept || name.rfind("prefs.db-wal.foreign-", 0) == 0;
    EXPECT_TRUE(kept);
}

// ---- Command line --------------------------------------------------------------

struct LineCase {
    const char* name;
    // May hold @DIR, which the test replaces with its folder; the cases are built before any
    // fixture exists and cannot know the path.
    std::string args;
    int code;
    std::string expected;  // in stderr
};

class HostileCommandLine : public HostileInput, public testing::WithParamInterface<LineCase> {};

TEST_P(HostileCommandLine, IsRefusedNamingTheOption) {
    const LineCase& c = GetParam();
    std::string args = c.args;
    // Replaces each mark in turn until none is left, so the folder's own path must not contain
    // "@DIR".
    for (std::string::size_type at; (at = args.find("@DIR")) != std::string::npos;) args.replace(at, 4, dir_.string());
    const Outcome o = Run(args + " " + Data() + " " + Profile());
    EXPECT_EQ(o.code, c.code) << o.err;
    EXPECT_NE(o.err.find(c.expected), std::string::npos) << o.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileCommandLine,
    testing::Values(LineCase{"EndlessSeconds", "--headless --seconds 1e39", 2, "--seconds: expected a number of seconds"},
                    LineCase{"VanishingFrameTime", "--headless --frames 3 --fixed-dt 1e-46", 2,
                             "--fixed-dt: expected a frame time in seconds from 0.0001"},
                    LineCase{"TooManyFramesForTheSeconds", "--headless --seconds 80000 --fixed-dt 0.0001", 2,
                             "is more than 10000000 frames"},
                    LineCase{"TooManyFrames", "--headless --frames 99999999999", 2, "--frames: expected a whole number"},
                    LineCase{"AutomateAFolder", "--headless --automate '@DIR'", 2, "is a folder, not a file of commands"},
                    LineCase{"EmptyPrefsKey", "prefs set '' 3", 2, "a key must be non-empty"},
                    LineCase{"PrefsKeyWithATab", "prefs set 'a\tb' 3", 2, "without tabs"},
                    LineCase{"PrefsKeyWithANewline", "prefs set 'a\nb' 3", 2, "line breaks"},
                    LineCase{"WholeNumberPastTheIntRange", "prefs set coins -2147483649", 2,
                             "-2147483649 is outside the integer range"}),
    [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

// ---- Automation ------------------------------------------------------------------

struct RequestCase {
    const char* name;
    std::string request;
    std::string expected;  // in the error answer
};

class HostileRequest : public HostileInput, public testing::WithParamInterface<RequestCase> {};

// Sends the bad request followed by a plain advance. The second answer shows that the reader found
// the start of the next line again, and the exit code of 0 that a refused request does not fail
// the run.
TEST_P(HostileRequest, GetsAnErrorAnswerAndTheSessionGoesOn) {
    const RequestCase& c = GetParam();
    const Outcome o = Run("--headless --automate - " + Data() + " " + Profile(),
                          c.request + "\n{\"cmd\": \"advance\", \"frames\": 1}\n");
    ASSERT_EQ(o.code, 0) << o.err;
    std::istringstream lines(o.out);
    // A missing answer leaves its string empty, so the searches below fail instead of reading
    // something stale.
    std::string first, second;
    std::getline(lines, first);
    std::getline(lines, second);
    EXPECT_NE(first.find("\"ok\":false"), std::string::npos) << first;
    EXPECT_NE(first.find(c.expected), std::string::npos) << first;
    EXPECT_NE(second.find("\"ok\":true"), std::string::npos) << "the session must go on: " << second;
}

// The first two are refused while the JSON is being read, the third is well-formed and refused for
// its value.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostileRequest,
    testing::Values(RequestCase{"HugeNumber", R"({"cmd": "advance", "frames": 1e400})", "number 1e400 is too large"},
                    RequestCase{"NestedTwentyThousandDeep",
                                R"({"cmd": "advance", "x": )" + Nested(20000, "[", "0", "]") + "}",
                                "values nested deeper than 256 levels"},
                    RequestCase{"EndlessAdvance", R"({"cmd": "advance", "seconds": 1e18})",
                                "seconds must be above 0 and come to at most 10000000 frames"}),
    [](const testing::TestParamInfo<RequestCase>& info) { return std::string(info.param.name); });

}  // namespace
