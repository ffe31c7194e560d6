// Validation of a whole data folder, as --check-data runs it.
#include <unistd.h>

#include <fstream>

#include <gmock/gmock.h>

#include "platform/scene/DataCheck.h"

using namespace platform;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The fixture folder holds sound and deliberately broken files side by side, so one pass must
// report the broken ones without blaming the others.
TEST(DataCheckTest, FindsTheFaultyFilesAndPassesTheSoundOnes) {
    const std::vector<std::string> faults = ValidateDataFolder(MECHA_TEST_DATA);
    EXPECT_THAT(faults, Contains(HasSubstr("scenes/BadJson.json: parse error at line 4, column 5")));
    // Without HasSubstr the whole message has to match, so a change of wording in the checker
    // shows up here.
    EXPECT_THAT(faults, Contains("scenes/Faulty.json: /Root/Enemy: Probe.target: no object at /Root/Missing"));
    EXPECT_THAT(faults, Contains(HasSubstr("prefabs/Broken.json: /Broken: Probe.colour: unknown field")));
    EXPECT_THAT(faults, Contains("anims/clips/BrokenWave.json: curves[0].keys[1]: keys must be in increasing time"));
    // A broken template is reported once, though a scene uses it and it is checked itself.
    EXPECT_EQ(std::count_if(faults.begin(), faults.end(),
                            [](const std::string& f) { return f.rfind("prefabs/Broken.json", 0) == 0; }),
              1);
    // rfind with position 0 matches only at the start of the string. A fault is thus tied to the
    // file it begins with, and a sound file may still be mentioned later in another file's
    // message.
    for (const std::string sound : {"scenes/Alpha.json", "scenes/Beta.json", "scenes/build.json", "prefabs/Tank.json",
                                    "prefabs/Shell.json", "anims/robot.json", "anims/poser.json"})
        for (const std::string& f : faults) EXPECT_NE(f.rfind(sound, 0), 0u) << f;
}

TEST(DataCheckTest, ChecksTheBuildList) {
    const auto dir = std::filesystem::temp_directory_path() / ("mecha_check_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "scenes");
    struct Case {
        std::string buildJson;
        std::vector<std::string> faults;
    };
    // Entries are counted from 0, so the second "One" is entry 2. Its fault comes before the one
    // for "Two", although "Two" stands earlier in the list.
    const std::vector<Case> cases = {
        {R"({"scenes": ["One"]})", {}},
        {R"({"scenes": ["One", "Two", "One"]})",
         {"scenes/build.json: entry 2: scene 'One' is listed twice",
          "scenes/build.json: scene 'Two' has no file scenes/Two.json"}},
        {R"({"scenes": ["One", 3, "../One"]})",
         {"scenes/build.json: entry 1: expected a scene name, got 3",
          "scenes/build.json: entry 2: expected a scene name, got \"../One\""}},
        {R"({"scenes": []})", {"scenes/build.json: lists no scene to start with"}},
        {R"(["One"])", {"scenes/build.json: expected {\"scenes\": [\"Name\", ...]}"}},
    };
    // One.json is the only scene file, which makes "One" valid and "Two" missing.
    std::ofstream(dir / "scenes" / "One.json") << R"({"roots": [{"name": "A"}]})";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buildJson);
        std::ofstream(dir / "scenes" / "build.json", std::ios::trunc) << c.buildJson;
        // Compares the complete list, so extra faults and a changed order fail too.
        EXPECT_EQ(ValidateDataFolder(dir), c.faults);
    }
    std::filesystem::remove(dir / "scenes" / "build.json");
    EXPECT_THAT(ValidateDataFolder(dir), ElementsAre("scenes/build.json: no such file"));
    std::filesystem::remove_all(dir);
    // With the folder itself gone, a single fault about the folder replaces the one about the
    // build list.
    EXPECT_THAT(ValidateDataFolder(dir), ElementsAre(HasSubstr("no such data folder")));
}
