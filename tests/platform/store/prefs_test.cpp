// Saved-progress semantics as game code sees them through Prefs, on every kind
// of store: in memory, on SQLite, and on SQLite after a restart.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "TempDir.h"
#include "platform/core/Engine.h"
#include "platform/store/MemoryPrefsStore.h"
#include "platform/store/Prefs.h"
#include "platform/store/SqlitePrefsStore.h"

using namespace platform;

namespace {

// Reporter captures this, so a Messages object must stay in place and outlive any store that holds
// its reporter.
struct Messages {
    std::vector<std::pair<LogLevel, std::string>> lines;
    PrefsReporter Reporter() {
        return [this](LogLevel level, const std::string& text) { lines.emplace_back(level, text); };
    }
};

struct Write {
    std::string key;
    PrefValue value;
};

// The writes run in order, then key is read as readAs. defaultValue must hold the type named by
// readAs, because Read takes it out with std::get, which throws on a mismatch. hasKey is separate
// from expected, since a key of another type exists although reading it gives the default.
struct Case {
    const char* name;
    std::vector<Write> writes;
    std::string key;
    PrefType readAs;
    std::optional<PrefValue> defaultValue;  // none: the read without a default
    PrefValue expected;
    bool hasKey;
};

const Case kCases[] = {
    {"absent int", {}, "CurrentLevel", PrefType::Int, {}, 0, false},
    {"absent int with default", {}, "CurrentLevel", PrefType::Int, 7, 7, false},
    {"absent float", {}, "MusicSensitivity", PrefType::Float, {}, 0.0f, false},
    {"absent float with default", {}, "MusicSensitivity", PrefType::Float, 0.75f, 0.75f, false},
    {"absent string", {}, "name", PrefType::String, {}, std::string(), false},
    {"absent string with default", {}, "name", PrefType::String, std::string("none"), std::string("none"), false},
    {"int", {{"totalGolds", -20000}}, "totalGolds", PrefType::Int, 5, -20000, true},
    {"int extremes", {{"a", std::numeric_limits<int>::min()}}, "a", PrefType::Int, {},
     std::numeric_limits<int>::min(), true},
    {"stored zero beats default", {{"mode", 0}}, "mode", PrefType::Int, 3, 0, true},
    {"float", {{"slidevalue", 0.1f}}, "slidevalue", PrefType::Float, {}, 0.1f, true},
    {"float infinity", {{"f", std::numeric_limits<float>::infinity()}}, "f", PrefType::Float, {},
     std::numeric_limits<float>::infinity(), true},
    {"string", {{"s", std::string("Robot \"X\" ; DROP--")}}, "s", PrefType::String, {},
     std::string("Robot \"X\" ; DROP--"), true},
    {"string with zero byte", {{"s", std::string("a\0b", 3)}}, "s", PrefType::String, {}, std::string("a\0b", 3), true},
    {"empty string beats default", {{"s", std::string()}}, "s", PrefType::String, std::string("d"), std::string(),
     true},
    {"keys are case-sensitive", {{"Mode", 1}}, "mode", PrefType::Int, {}, 0, false},
    {"overwrite", {{"Level", 1}, {"Level", 14}}, "Level", PrefType::Int, {}, 14, true},
    {"int read as float yields default", {{"k", 3}}, "k", PrefType::Float, 2.5f, 2.5f, true},
    {"float read as int yields default", {{"k", 1.5f}}, "k", PrefType::Int, 9, 9, true},
    {"string read as int does not parse", {{"k", std::string("12")}}, "k", PrefType::Int, {}, 0, true},
    {"last write sets the type", {{"k", 3}, {"k", 1.5f}}, "k", PrefType::Float, {}, 1.5f, true},
    {"old type reads as default after retype", {{"k", 3}, {"k", 1.5f}}, "k", PrefType::Int, -1, -1, true},
};

// Uses the call without a default when the case has none, so that the built-in defaults 0, 0.0 and
// the empty string are tested too.
PrefValue Read(const Case& c) {
    switch (c.readAs) {
        case PrefType::Int:
            return c.defaultValue ? Prefs::GetInt(c.key, std::get<int>(*c.defaultValue)) : Prefs::GetInt(c.key);
        case PrefType::Float:
            return c.defaultValue ? Prefs::GetFloat(c.key, std::get<float>(*c.defaultValue)) : Prefs::GetFloat(c.key);
        case PrefType::String:
            return c.defaultValue ? Prefs::GetString(c.key, std::get<std::string>(*c.defaultValue))
                                  : Prefs::GetString(c.key);
    }
    return {};
}

// A variant holds one alternative at a time, so at most one of the three setters runs.
void Apply(const Write& w) {
    if (const int* i = std::get_if<int>(&w.value)) Prefs::SetInt(w.key, *i);
    if (const float* f = std::get_if<float>(&w.value)) Prefs::SetFloat(w.key, *f);
    if (const auto* s = std::get_if<std::string>(&w.value)) Prefs::SetString(w.key, *s);
}

// SqliteReopened closes and reopens the database between writing and reading, so it tests what was
// really stored.
enum class Backing { Memory, Sqlite, SqliteReopened };

// Prefs is global state, so TearDown releases the store before the members go: the database closes
// before dir removes its folder, and no reporter is left pointing at messages.
class PrefsSemantics : public ::testing::TestWithParam<Backing> {
protected:
    TempDir dir;
    Messages messages;
    void TearDown() override { Prefs::Use(nullptr); }

    // Opens the store of `folder`; a second call on SQLite is a restart.
    void Open(const std::filesystem::path& folder) {
        Prefs::Use(nullptr);  // the previous database closes first
        if (GetParam() == Backing::Memory)
            Prefs::Use(std::make_shared<MemoryPrefsStore>(messages.Reporter()));
        else
            Prefs::Use(std::make_shared<SqlitePrefsStore>(folder / "prefs.db", messages.Reporter()));
    }
    void Open() { Open(dir.path); }
    // Does nothing for Memory, where a second Open would start an empty store, nor for plain
    // Sqlite.
    void RestartIfReopening() {
        if (GetParam() == Backing::SqliteReopened) Open();
    }
};

TEST_P(PrefsSemantics, ReadsAfterWrites) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        TempDir fresh;  // every case starts on an empty store
        Open(fresh.path);
        for (const Write& w : c.writes) Apply(w);
        // Reopens fresh.path itself; RestartIfReopening would open the folder of dir, where these
        // writes are not found.
        if (GetParam() == Backing::SqliteReopened) Open(fresh.path);
        // The comparison covers the type as well as the value, so an int 0 does not equal a float
        // 0.0.
        EXPECT_EQ(Read(c), c.expected);
        EXPECT_EQ(Prefs::HasKey(c.key), c.hasKey);
        // Closes the store before fresh goes out of scope and deletes the folder under it.
        Prefs::Use(nullptr);
    }
    // Absent keys and reads of the wrong type are normal use and report nothing.
    EXPECT_TRUE(messages.lines.empty());
}

TEST_P(PrefsSemantics, NaNIsRefusedAndTheOldValueKept) {
    Open();
    Prefs::SetFloat("MusicSensitivity", 0.5f);
    Prefs::SetFloat("MusicSensitivity", std::nanf(""));
    RestartIfReopening();
    EXPECT_EQ(Prefs::GetFloat("MusicSensitivity"), 0.5f);
    ASSERT_EQ(messages.lines.size(), 1u);
    EXPECT_EQ(messages.lines[0].first, LogLevel::Error);
    EXPECT_NE(messages.lines[0].second.find("\"MusicSensitivity\""), std::string::npos);
}

TEST_P(PrefsSemantics, ToolsListDeleteAndReset) {
    Open();
    Prefs::SetString("b", "two");
    Prefs::SetInt("a", 1);
    Prefs::SetFloat("C", 0.5f);
    Prefs::SetInt("c", 3);
    RestartIfReopening();

    std::vector<PrefEntry> all = Prefs::All();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].key, "C");  // byte order: upper case first
    EXPECT_EQ(all[0].type(), PrefType::Float);
    EXPECT_EQ(all[1].key, "a");
    EXPECT_EQ(all[1].type(), PrefType::Int);
    EXPECT_EQ(all[2].key, "b");
    EXPECT_EQ(PrefValueToString(all[2].value), "two");
    EXPECT_EQ(all[3].key, "c");

    // Delete returns whether it removed something: the second call finds a gone, and B does not
    // match b.
    EXPECT_TRUE(Prefs::Delete("a"));
    EXPECT_FALSE(Prefs::Delete("a"));
    EXPECT_FALSE(Prefs::Delete("B"));
    RestartIfReopening();
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_EQ(Prefs::All().size(), 3u);

    Prefs::DeleteAll();
    RestartIfReopening();
    EXPECT_TRUE(Prefs::All().empty());
    Prefs::SetInt("a", 2);  // the store still takes writes after a reset
    RestartIfReopening();
    EXPECT_EQ(Prefs::GetInt("a"), 2);
}

// Runs each PrefsSemantics test once per backing; the lambda supplies readable endings such as
// ReadsAfterWrites/Sqlite.
INSTANTIATE_TEST_SUITE_P(Stores, PrefsSemantics,
                         ::testing::Values(Backing::Memory, Backing::Sqlite, Backing::SqliteReopened),
                         [](const auto& info) {
                             switch (info.param) {
                                 case Backing::Memory: return "Memory";
                                 case Backing::Sqlite: return "Sqlite";
                                 case Backing::SqliteReopened: return "SqliteReopened";
                             }
                             return "";
                         });

TEST(PrefsCurrent, AnInMemoryStoreUntilOneIsChosen) {
    Prefs::Use(nullptr);
    Prefs::SetInt("mode", 3);
    EXPECT_EQ(Prefs::GetInt("mode"), 3);

    auto chosen = std::make_shared<MemoryPrefsStore>();
    Prefs::Use(chosen);
    EXPECT_EQ(&Prefs::Current(), chosen.get());
    EXPECT_FALSE(Prefs::HasKey("mode"));  // the previous store's values stay with it
    Prefs::SetInt("mode", 1);
    EXPECT_EQ(std::get<int>(*chosen->Get("mode")), 1);

    // Going back to the default gives an empty store: neither the first 3 nor the chosen store's 1
    // is found.
    Prefs::Use(nullptr);
    EXPECT_NE(&Prefs::Current(), chosen.get());
    EXPECT_FALSE(Prefs::HasKey("mode"));
}

TEST(PrefsReports, GoToTheRunningEngineLogWhenNoReporterIsGiven) {
    EngineConfig quiet;
    quiet.echoLog = false;
    // The engine must be alive before the store reports, since the store is given no reporter of
    // its own.
    Engine engine(quiet);
    MemoryPrefsStore store;
    store.Set("SoundSensitivity", std::nanf(""));
    EXPECT_EQ(engine.log().Count("\"SoundSensitivity\""), 1u);
    EXPECT_FALSE(store.Get("SoundSensitivity"));
}

TEST(PrefValueText, FloatsReadBackExactly) {
    // 16777217 is 2 to the 24th plus 1, which a float cannot hold; the literal rounds to 16777216,
    // and that value has to survive the round trip. Equality is exact, with no tolerance.
    for (float f : {0.1f, 1.0f / 3.0f, -2.5e-7f, 16777217.0f}) {
        std::string text = PrefValueToString(PrefValue(f));
        EXPECT_EQ(std::stof(text), f) << text;
    }
    EXPECT_EQ(PrefValueToString(PrefValue(-42)), "-42");
}

}  // namespace
