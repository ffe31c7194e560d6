/*
 * Checks how settings are looked up by dotted path through three layers: overrides first, then the
 * profile file, then the data file, and the caller's default last. The fixture's WriteData and
 * WriteProfile write a file and reload, so the reads after them see the new text. Broken files and
 * wrong types must not stop a lookup; they fall through to the next layer or to the default, and
 * leave a message that says where the trouble is. The defaults passed in differ from the stored
 * values where it matters, so a result shows which layer supplied it.
 */
#include <gtest/gtest.h>

#include "KitFixture.h"

namespace kittest {
namespace {

using json = Settings::json;

TEST_F(KitTest, ProfileFileAndOverridesLayerOverTheDataFile) {
    WriteData(R"({"ads": {"fillRate": 0.5, "loadSeconds": 2, "available": true},
                  "links": {"rateUs": "https://store.example/app"}, "quality": {"names": ["Low", "High"]}})");
    WriteProfile(R"({"ads": {"fillRate": 0.25, "available": false}})");

    // The profile replaces only the values it names; the rest of "ads" stays.
    EXPECT_FLOAT_EQ(Settings::GetFloat("ads.fillRate", 1), 0.25f);
    // The default of 9 appears nowhere in the files, so 2 can only come from the data file beneath
    // the profile's own "ads" section.
    EXPECT_EQ(Settings::GetInt("ads.loadSeconds", 9), 2);
    EXPECT_FALSE(Settings::GetBool("ads.available", true));
    EXPECT_EQ(Settings::GetString("links.rateUs"), "https://store.example/app");
    EXPECT_EQ(Settings::GetJson("quality.names"), json({"Low", "High"}));
    EXPECT_EQ(Settings::Sources().size(), 2u);

    // Zero is a real value, not an absent one: the read below must give 0 and not the default of
    // 1.
    Settings::Override("ads.fillRate", 0);
    Settings::Override("analytics.key", "abc");  // a section no file has
    EXPECT_FLOAT_EQ(Settings::GetFloat("ads.fillRate", 1), 0.0f);
    EXPECT_EQ(Settings::GetString("analytics.key"), "abc");
    EXPECT_EQ(Settings::GetInt("ads.loadSeconds", 9), 2);

    Settings::ResetOverrides();
    EXPECT_FLOAT_EQ(Settings::GetFloat("ads.fillRate", 1), 0.25f);
    EXPECT_FALSE(Settings::Has("analytics.key"));

    // Absent keys, and paths through values that are not objects, yield the default.
    EXPECT_EQ(Settings::GetInt("ads.missing", 7), 7);
    // "links.rateUs" is a string, so the path cannot go any deeper.
    EXPECT_EQ(Settings::GetString("links.rateUs.deeper", "none"), "none");
    EXPECT_TRUE(Settings::GetJson("nothing.here").is_null());

    // Another profile without a file: the data file alone.
    TempDir other;
    // No explicit reload follows: changing the folder is enough for the next read to drop the old
    // profile's 0.25 and return the data file's 0.5.
    Settings::SetProfileDir(other.path);
    EXPECT_FLOAT_EQ(Settings::GetFloat("ads.fillRate", 1), 0.5f);
    EXPECT_EQ(Settings::Sources(), std::vector<std::filesystem::path>{data / Settings::kFileName});
}

struct BrokenCase {
    const char* name;
    const char* text;
    const char* where;  // expected in the message after the file name
};

// KitTest supplies the engine and folders, WithParamInterface the broken text; a new case needs
// only another entry in the list below.
class BrokenSettings : public KitTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenSettings, AreReportedWithFileLineAndColumnAndTheOtherLayersApply) {
    WriteData(R"({"ads": {"fillRate": 0.5, "loadSeconds": 3}})");
    WriteProfile(GetParam().text);

    EXPECT_FLOAT_EQ(Settings::GetFloat("ads.fillRate", 1), 0.5f);  // the data file still counts
    EXPECT_EQ(Settings::GetInt("ads.loadSeconds", 0), 3);
    const std::vector<std::string> faults = Settings::Faults();
    // Exactly one fault, although two reads have gone by.
    ASSERT_EQ(faults.size(), 1u);
    const std::string file = (profile / Settings::kFileName).string();
    EXPECT_NE(faults[0].find(file + ": " + GetParam().where), std::string::npos) << faults[0];
    EXPECT_TRUE(engine.log().Contains(file)) << "the fault reaches the engine log";
}

// Columns count from 1. In "DoubleComma" the number ends at column 19 and the first comma is at
// 20, so the fault lies at the second comma, 21. "Unterminated" has 25 characters, so the missing
// brace is noticed at 26, one past the end. "NotAnObject" is valid JSON with the wrong kind of
// root. The names become test name suffixes, which gtest limits to letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenSettings,
    ::testing::Values(BrokenCase{"DoubleComma", "{\n  \"ads\": {\n    \"fillRate\": 0.5,,\n  }\n}", "line 3, column 21"},
                      BrokenCase{"Unterminated", "{\"ads\": {\"fillRate\": 0.5}", "line 1, column 26"},
                      BrokenCase{"NotAnObject", "[1, 2]", "line 1, column 1: the file must hold a JSON object"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KitTest, BrokenDataFileLeavesTheDefaults) {
    WriteData("{\"ads\": tru}");
    EXPECT_FLOAT_EQ(Settings::GetFloat("ads.fillRate", 0.75f), 0.75f);
    ASSERT_EQ(Settings::Faults().size(), 1u);
    EXPECT_NE(Settings::Faults()[0].find("line 1, column"), std::string::npos);
    // A file that fails to parse does not count as a source.
    EXPECT_TRUE(Settings::Sources().empty());
}

TEST_F(KitTest, WrongTypeYieldsTheDefaultWithOneLineNamingKeyAndFile) {
    WriteData(R"({"ads": {"fillRate": "high", "loadSeconds": 2.5, "available": 1, "slots": 18446744073709551615}})");
    // Starts the counts from an empty log, without lines from the setup.
    engine.log().Clear();
    EXPECT_FLOAT_EQ(Settings::GetFloat("ads.fillRate", 1), 1.0f);
    EXPECT_FLOAT_EQ(Settings::GetFloat("ads.fillRate", 1), 1.0f);
    EXPECT_EQ(Settings::GetInt("ads.loadSeconds", 4), 4);  // not a whole number
    EXPECT_EQ(Settings::GetInt("ads.slots", 4), 4);        // past the int range, not wrapped to -1
    // A number is not taken as a bool. The default and a converted 1 would both be true, so the
    // log check for this key is what tells them apart.
    EXPECT_TRUE(Settings::GetBool("ads.available", true));
    EXPECT_EQ(engine.log().Count("'ads.fillRate'"), 1u);
    EXPECT_TRUE(engine.log().Contains("'ads.fillRate' in " + (data / Settings::kFileName).string()));
    EXPECT_TRUE(engine.log().Contains("'ads.loadSeconds'"));
    EXPECT_TRUE(engine.log().Contains("'ads.available'"));
}

// The settings the game ships: they parse, and every address is a web address.
TEST(ShippedSettings, ParseAndHoldWebAddresses) {
    const std::filesystem::path saved = Assets::DefaultDataDir();
    Assets::SetDefaultDataDir(std::filesystem::path(MECHA_SOURCE_DIR) / "data");
    Settings::Reload();
    EXPECT_TRUE(Settings::Faults().empty());
    const json links = Settings::GetJson("links");
    ASSERT_TRUE(links.is_object());
    for (const char* name : {"rateUs", "developerPage", "moreGames", "privacyPolicy", "terms"}) {
        // Asserted before the lookup, because operator[] on a const json needs the key to exist.
        ASSERT_TRUE(links.contains(name)) << name;
        EXPECT_EQ(links[name].get<std::string>().rfind("https://", 0), 0u) << name;
    }
    for (const auto& game : links["otherGames"]) EXPECT_EQ(game.get<std::string>().rfind("https://", 0), 0u);
    EXPECT_FALSE(Settings::GetString("ads.userSignature").empty());
    Assets::SetDefaultDataDir(saved);
    Settings::Reload();
}

}  // namespace
}  // namespace kittest
