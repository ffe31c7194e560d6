// `mechapolis prefs ...` on a temporary profile folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/PrefsCommand.h"
#include "platform/store/Prefs.h"
#include "platform/store/ProfileFolder.h"

using namespace app;
namespace fs = std::filesystem;

namespace {

// Runs prefs command lines inside the test process, through ParseCommandLine and then
// RunPrefsCommand, and keeps their output in out and err for the test to examine. A test may call
// Run many times; what carries over between calls is the profile folder on disk.
class PrefsCommandTest : public testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("mecha_prefs_cmd_" + std::to_string(::getpid()));
        // The folder is removed but not created, so the first "prefs set" has to make it.
        fs::remove_all(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs one prefs command line; returns the exit code.
    int Run(std::vector<std::string> args) {
        // Added to each command line here, so a test cannot touch a real profile by leaving the
        // option out.
        args.push_back("--profile");
        args.push_back(dir_.string());
        ParseResult parsed = ParseCommandLine(args);
        // The parser has already decided the outcome, so the command does not run. In that case
        // out still holds the text of the previous run, and just err is fresh.
        if (parsed.exitCode) {
            err = parsed.err;
            return *parsed.exitCode;
        }
        // New streams for each run, so out and err never mix the text of two commands.
        std::ostringstream o, e;
        const int code = RunPrefsCommand(parsed.options, o, e);
        out = o.str();
        err = e.str();
        return code;
    }

    fs::path dir_;
    std::string out, err;
};

}  // namespace

// An empty optional means the text was refused for that type.
TEST(PrefValueTest, TypeFollowsTheValueUnlessGiven) {
    using platform::PrefValue;
    struct Case {
        std::string text;
        PrefsType type;
        std::optional<PrefValue> expected;
    };
    // The same text "42" becomes an int, a string or a float depending on the type asked for. Left
    // to itself, a text with a fraction or exponent becomes a float, and one that is no number,
    // "nan" and the empty text included, stays a string. With an explicit type there is no such
    // fallback: "abc" as a float is refused.
    const Case cases[] = {
        {"42", PrefsType::Auto, PrefValue(42)},
        {"-7", PrefsType::Auto, PrefValue(-7)},
        {"1.5", PrefsType::Auto, PrefValue(1.5f)},
        {"1e3", PrefsType::Auto, PrefValue(1000.0f)},
        {"3000000000", PrefsType::Auto, std::nullopt},  // a whole number past int: refused, not a float by accident
        {"-2147483649", PrefsType::Auto, std::nullopt},
        {"3000000000", PrefsType::Float, PrefValue(3e9f)},  // unless asked for
        {"Big Bot", PrefsType::Auto, PrefValue(std::string("Big Bot"))},
        {"nan", PrefsType::Auto, PrefValue(std::string("nan"))},
        {"", PrefsType::Auto, PrefValue(std::string())},
        {"42", PrefsType::String, PrefValue(std::string("42"))},
        {"42", PrefsType::Float, PrefValue(42.0f)},
        {"1.5", PrefsType::Int, std::nullopt},
        {"abc", PrefsType::Float, std::nullopt},
        {"inf", PrefsType::Float, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ParsePrefValue(c.text, c.type), c.expected) << "'" << c.text << "'";
}

TEST_F(PrefsCommandTest, SetGetListResetRoundTripThroughTheDatabase) {
    ASSERT_EQ(Run({"prefs", "set", "totalGolds", "250"}), kExitOk) << err;
    EXPECT_EQ(out, "totalGolds\tint\t250\n");
    ASSERT_EQ(Run({"prefs", "set", "MusicVolume", "0.25"}), kExitOk) << err;
    // Without the type option this 7 would be stored as an int; the listing below must still say
    // string.
    ASSERT_EQ(Run({"prefs", "set", "name", "7", "--type", "string"}), kExitOk) << err;
    EXPECT_TRUE(fs::exists(platform::PrefsDatabasePath(dir_)));

    // Each command opens the database afresh: what it shows was written to disk.
    ASSERT_EQ(Run({"prefs", "list"}), kExitOk) << err;
    // Sorted by key, not by the order of the set commands, which began with totalGolds.
    EXPECT_EQ(out, "MusicVolume\tfloat\t0.25\nname\tstring\t7\ntotalGolds\tint\t250\n");
    ASSERT_EQ(Run({"prefs", "get", "totalGolds"}), kExitOk);
    EXPECT_EQ(out, "250\n");

    ASSERT_EQ(Run({"prefs", "set", "totalGolds", "-40"}), kExitOk);  // overwrite
    ASSERT_EQ(Run({"prefs", "get", "totalGolds"}), kExitOk);
    EXPECT_EQ(out, "-40\n");

    ASSERT_EQ(Run({"prefs", "reset"}), kExitOk);
    // Three, although there were four set commands: the second totalGolds replaced the first.
    EXPECT_EQ(out, "deleted 3 keys from " + fs::absolute(dir_).string() + "\n");
    ASSERT_EQ(Run({"prefs", "list"}), kExitOk);
    EXPECT_EQ(out, "");
    // The notice goes to stderr, so stdout stays empty for an empty profile.
    EXPECT_NE(err.find("no saved keys"), std::string::npos);
}

TEST_F(PrefsCommandTest, FaultsAreReportedAndChangeNothing) {
    ASSERT_EQ(Run({"prefs", "set", "mode", "1"}), kExitOk);

    EXPECT_EQ(Run({"prefs", "get", "Mode"}), kExitFailure);  // keys are case-sensitive
    EXPECT_NE(err.find("no key 'Mode'"), std::string::npos) << err;

    // A value that does not fit its type is a usage error, while a missing key is a failure. The
    // get that follows proves the old value 1 survived.
    EXPECT_EQ(Run({"prefs", "set", "mode", "1.5", "--type", "int"}), kExitUsage);
    EXPECT_NE(err.find("--type int needs an integer, got '1.5'"), std::string::npos) << err;
    ASSERT_EQ(Run({"prefs", "get", "mode"}), kExitOk);
    EXPECT_EQ(out, "1\n");

    // Looking at a damaged database reports it and moves nothing.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // 4096 bytes of 'x' lack the header an SQLite file starts with. The temporary stream closes at
    // the end of this statement, so the file is complete before the command opens it.
    std::ofstream(dir_ / "prefs.db") << std::string(4096, 'x');
    EXPECT_EQ(Run({"prefs", "list"}), kExitFailure);
    EXPECT_NE(err.find("is damaged"), std::string::npos) << err;
    EXPECT_EQ(Run({"prefs", "get", "mode"}), kExitFailure);
    // The one entry is prefs.db itself, so neither a journal nor a renamed copy may appear.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1) << "nothing moved or made";

    // A profile folder that cannot be created.
    const fs::path file = dir_ / "plain-file";
    std::ofstream(file) << "x";
    // Parsed directly because Run would append its own profile option.
    ParseResult parsed = ParseCommandLine({"prefs", "list", "--profile", (file / "sub").string()});
    std::ostringstream o, e;
    EXPECT_EQ(RunPrefsCommand(parsed.options, o, e), kExitFailure);
    EXPECT_NE(e.str().find("plain-file"), std::string::npos) << e.str();
}
