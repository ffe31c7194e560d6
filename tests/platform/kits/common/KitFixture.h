#pragma once
// A quiet engine (so kit log lines land in its log), a data folder and a
// profile folder of its own, and settings put back as they were afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/kits/Settings.h"
#include "platform/store/TempDir.h"

namespace kittest {

using namespace platform;

class KitTest : public ::testing::Test {
protected:
    Engine engine{EngineConfig{.echoLog = false}};
    TempDir data, profile;
    std::filesystem::path savedDataDir = Assets::DefaultDataDir();
    std::filesystem::path savedProfileDir = Settings::profileDir();

    void SetUp() override {
        Assets::SetDefaultDataDir(data.path);
        Settings::SetProfileDir(profile.path);
        Settings::ResetOverrides();
    }
    void TearDown() override {
        Settings::ResetOverrides();
        Assets::SetDefaultDataDir(savedDataDir);
        Settings::SetProfileDir(savedProfileDir);
    }
    void WriteData(const std::string& text) { WriteSettings(data.path, text); }
    void WriteProfile(const std::string& text) { WriteSettings(profile.path, text); }
    static void WriteSettings(const std::filesystem::path& dir, const std::string& text) {
        WriteBytes(dir / Settings::kFileName, text);
        Settings::Reload();
    }
};

}  // namespace kittest
