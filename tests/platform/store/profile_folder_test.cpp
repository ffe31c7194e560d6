// Choosing and creating the profile folder.
#include <gtest/gtest.h>

#include <map>

#include "TempDir.h"
#include "platform/store/ProfileFolder.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Checks which candidate ResolveProfileFolder picks, that the folder then exists, and how it
// fails. The environment comes from a lookup passed in as an argument, so each test decides what
// is set. The table holds paths relative to a temp folder that exists only once its loop iteration
// begins; the loop joins inputs and expected result to that folder before comparing them. Two
// further tests cover a relative XDG_DATA_HOME and the ProfileError cases.
struct Case {
    const char* name;
    std::string commandLine;                    // relative to the temp folder, "" = not given
    std::map<std::string, std::string> env;     // values relative to the temp folder ("" stays empty)
    std::string expected;                       // relative to the temp folder
    std::string source;
};

const Case kCases[] = {
    {"--profile wins", "cli", {{"MECHAPOLIS_PROFILE", "env"}, {"XDG_DATA_HOME", "xdg"}, {"HOME", "home"}}, "cli",
     "--profile"},
    {"then MECHAPOLIS_PROFILE", "", {{"MECHAPOLIS_PROFILE", "env"}, {"XDG_DATA_HOME", "xdg"}, {"HOME", "home"}}, "env",
     "MECHAPOLIS_PROFILE"},
    {"then XDG_DATA_HOME", "", {{"XDG_DATA_HOME", "xdg"}, {"HOME", "home"}}, "xdg/mechapolis", "XDG_DATA_HOME"},
    {"then HOME", "", {{"HOME", "home"}}, "home/.local/share/mechapolis", "HOME"},
    {"empty variables count as unset", "", {{"MECHAPOLIS_PROFILE", ""}, {"XDG_DATA_HOME", ""}, {"HOME", "home"}},
     "home/.local/share/mechapolis", "HOME"},
    {"nested folders are created", "a/b/c", {}, "a/b/c", "--profile"},
};

// Map and root are copied into the lambda, so the lookup stays valid after the caller's arguments
// are gone.
EnvLookup FakeEnv(const std::map<std::string, std::string>& values, const fs::path& root) {
    return [values, root](const char* name) -> std::optional<std::string> {
        auto it = values.find(name);
        if (it == values.end() || it->second.empty()) return std::nullopt;
        return (root / it->second).string();
    };
}

TEST(ProfileFolder, ResolvesInOrderAndCreatesTheFolder) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // An empty command line must stay empty: joined to the temp folder it would name that
        // folder and count as a given --profile.
        const std::string cli = c.commandLine.empty() ? "" : (dir / c.commandLine).string();
        ProfileFolder folder = ResolveProfileFolder(cli, FakeEnv(c.env, dir.path));
        EXPECT_EQ(folder.dir, dir / c.expected);
        EXPECT_EQ(folder.source, c.source);
        EXPECT_TRUE(fs::is_directory(folder.dir));
        EXPECT_EQ(PrefsDatabasePath(folder.dir), dir / c.expected / "prefs.db");
    }
}

TEST(ProfileFolder, RelativeXdgDataHomeIsIgnored) {
    TempDir dir;
    // FakeEnv would make the value absolute, so this lookup is written by hand. HOME is the temp
    // folder itself, hence no "home" in the expected path.
    auto env = [&](const char* name) -> std::optional<std::string> {
        if (std::string(name) == "XDG_DATA_HOME") return "relative/data";
        if (std::string(name) == "HOME") return dir.path.string();
        return std::nullopt;
    };
    EXPECT_EQ(ResolveProfileFolder("", env).dir, dir / ".local/share/mechapolis");
}

TEST(ProfileFolder, ClearErrorWhenItCannotBeCreatedOrNothingNamesOne) {
    TempDir dir;
    WriteBytes(dir / "file", "not a folder");
    // The parent of this path is a regular file, so creating the folder fails whatever the user's
    // permissions.
    const std::string blocked = (dir / "file" / "profile").string();
    try {
        ResolveProfileFolder(blocked, FakeEnv({}, dir.path));
        FAIL() << "a folder was made inside a file";
    } catch (const ProfileError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find(blocked), std::string::npos) << what;
        EXPECT_NE(what.find("--profile"), std::string::npos) << what;
    }
    EXPECT_THROW(ResolveProfileFolder(dir / "file", FakeEnv({}, dir.path)), ProfileError);  // a file is no folder
    EXPECT_THROW(ResolveProfileFolder("", FakeEnv({}, dir.path)), ProfileError);
}

}  // namespace
