/*
 * Checks the device queries and the quality level against three sources: settings overrides, the
 * machine itself and saved preferences. A test typically sets an override, reads the value back,
 * then looks in the engine log for the line that explains a fallback. Overrides and the saved
 * quality pick are shared static state, so the order of override, reset and read matters within a
 * test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sys/utsname.h>

#include "KitFixture.h"
#include "platform/kits/Device.h"
#include "platform/kits/QualitySettings.h"
#include "platform/store/Prefs.h"

namespace kittest {
namespace {

// The level is the number right after "API-": "API-27 (OPM1..." gives 27. Text without that
// marker, or with no digits after it, gives -1.
TEST_F(KitTest, OperatingSystemTextYieldsTheApiLevel) {
    struct Case {
        const char* text;
        int api;
    };
    for (const Case& c : {Case{"Android OS 8.1.0 / API-27 (OPM1.171019.011/4448085)", 27},
                          Case{"Android OS 7.0 / API-24 (NRD90M/G935FXXU1DPLT)", 24},
                          Case{"Android OS 14 / API-34 (UP1A.231005.007)", 34}, Case{"iPhone OS 17.1", -1},
                          Case{"Android OS / API- (none)", -1}}) {
        Settings::Override("device.operatingSystem", c.text);
        EXPECT_EQ(Device::operatingSystem(), c.text);
        EXPECT_EQ(Device::apiLevel(), c.api) << c.text;
    }
    // The machine's own description has the same shape, with the desktop's level.
    Settings::ResetOverrides();
    utsname u{};
    ASSERT_EQ(uname(&u), 0);
    const std::string os = Device::operatingSystem();
    // rfind with position 0 can match only at the start, so this is a "begins with" check on the
    // kernel name.
    EXPECT_EQ(os.rfind(u.sysname, 0), 0u) << os;
    EXPECT_NE(os.find(u.release), std::string::npos) << os;
    EXPECT_EQ(Device::apiLevel(), Device::kDesktopApiLevel) << os;
}

TEST_F(KitTest, SystemMemoryComesFromTheMachineUnlessASettingStandsIn) {
    // The kernel's own figure, read another way.
    std::ifstream meminfo("/proc/meminfo");
    // The first line of the file has the form "MemTotal: 8388608 kB"; the two reads take the label
    // and the number, and 8388608 / 1024 gives 8192 MB. The 5 % margin allows for rounding between
    // the two ways of asking.
    std::string label;
    long long kb = 0;
    meminfo >> label >> kb;
    ASSERT_EQ(label, "MemTotal:");
    const double mb = kb / 1024.0;
    EXPECT_NEAR(Device::systemMemoryMB(), mb, mb * 0.05);

    Settings::Override("device.systemMemoryMB", 1024);
    EXPECT_EQ(Device::systemMemoryMB(), 1024);
    Settings::Override("device.systemMemoryMB", -5);
    EXPECT_EQ(Device::systemMemoryMB(), Device::MachineMemoryMB());
    EXPECT_TRUE(engine.log().Contains("'device.systemMemoryMB' is negative"));

    // A whole number written with a decimal point still counts.
    Settings::Override("device.systemMemoryMB", 2048.0);
    EXPECT_EQ(Device::systemMemoryMB(), 2048);

    // Anything else falls back to the machine, with one line that says what was wrong.
    struct Bad {
        Settings::json value;
        const char* why;
    };
    // One bad value per way of failing: a fraction, a negative fraction, a string, and a number
    // far past the int range. The negative check wins for -7.25, which is also not whole.
    for (const Bad& b : {Bad{1536.5, "is not a whole number of megabytes (1536.5)"},
                         Bad{-7.25, "is negative (-7.25)"}, Bad{"lots", "is not a number (\"lots\")"},
                         Bad{5e12, "is too large"}}) {
        SCOPED_TRACE(b.value.dump());
        // Cleared per case so that the counts below cover this value alone.
        engine.log().Clear();
        Settings::Override("device.systemMemoryMB", b.value);
        EXPECT_EQ(Device::systemMemoryMB(), Device::MachineMemoryMB());
        // Read twice on purpose: the count of one below proves that a bad value is reported once,
        // not on each read.
        EXPECT_EQ(Device::systemMemoryMB(), Device::MachineMemoryMB());
        EXPECT_EQ(engine.log().Count(b.why), 1u);
        EXPECT_EQ(engine.log().Count("using the machine's memory"), 1u);
        // The fallback here is the machine's figure, so the log must not claim that a default was
        // used.
        EXPECT_FALSE(engine.log().Contains("using the default"));
    }
}

TEST_F(KitTest, ReachabilitySettingOverridesTheMachine) {
    for (auto r : {NetworkReachability::NotReachable, NetworkReachability::ReachableViaCarrierDataNetwork,
                   NetworkReachability::ReachableViaLocalAreaNetwork}) {
        // Goes through the enum's name, so a name that the parser does not recognise fails here.
        Settings::Override("device.internetReachability", NetworkReachabilityName(r));
        EXPECT_EQ(Device::internetReachability(), r);
    }
    Settings::Override("device.internetReachability", "Offline");
    // Two reads again, with a single log line expected for the unknown name.
    EXPECT_EQ(Device::internetReachability(), Device::MachineReachability());
    EXPECT_EQ(Device::internetReachability(), Device::MachineReachability());
    EXPECT_EQ(engine.log().Count("\"Offline\""), 1u);
    Settings::ResetOverrides();
    EXPECT_EQ(Device::internetReachability(), Device::MachineReachability());
}

TEST_F(KitTest, QualityLevelStartsFromSettingsAndIsClampedToTheNames) {
    WriteData(R"({"quality": {"names": ["Fast", "Good", "Best"], "level": 1}})");
    Prefs::Use(nullptr);
    QualitySettings::Reset();
    EXPECT_EQ(QualitySettings::names(), (std::vector<std::string>{"Fast", "Good", "Best"}));
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    // Out-of-range picks are clamped to 0..2 for three names: -3 becomes 0 and 99 becomes 2. The
    // clamped value, not the requested one, is what gets saved.
    for (auto [set, got] : {std::pair{-3, 0}, {2, 2}, {99, 2}, {0, 0}}) {
        QualitySettings::SetQualityLevel(set);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), got) << set;
        EXPECT_EQ(Prefs::GetInt(QualitySettings::kSavedKey, -1), got) << "the pick is saved";
    }
    // A later start (nothing in memory) draws at the saved pick, clamped to
    // the names of that start.
    QualitySettings::SetQualityLevel(2);
    QualitySettings::Reset();
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    // Written straight to the preferences, past the clamp in SetQualityLevel, so the clamp on
    // loading has to bring 40 down to 2.
    Prefs::SetInt(QualitySettings::kSavedKey, 40);
    QualitySettings::Reset();
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    // A broken list falls back to the built-in levels, and the level stays inside them.
    Settings::Override("quality.names", "High");
    EXPECT_EQ(QualitySettings::names().size(), 6u);
    EXPECT_TRUE(engine.log().Contains("'quality.names'"));
    QualitySettings::Reset();
    Prefs::Use(nullptr);
}

}  // namespace
}  // namespace kittest
