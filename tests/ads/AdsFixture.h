#pragma once
// The ads scene (tests/ads/data/scenes/Ads.json): an AdsManager whose first
// child is the house-ad canvas with three entries and a close button, an icon
// slot and a native slot, both inactive. The device is a phone that may call
// network ads, online; the simulated SDK starts in 0.5 s, loads in 1 s and
// always fills. Opened addresses are recorded, never handed to a browser.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "ads/AdsManager.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/kits/Settings.h"
#include "platform/kits/Url.h"
#include "platform/kits/ads/AdsSdk.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/Prefs.h"
#include "platform/ui/EventSystem.h"

namespace adstest {

using namespace platform;
using game::AdPlacement;
using game::AdsManager;

inline const std::filesystem::path kAdsData = std::filesystem::path(MECHA_SOURCE_DIR) / "tests/ads/data";
constexpr float kFrame = 0.05f;
constexpr float kInitSeconds = 0.5f;
constexpr float kLoadSeconds = 1.0f;
inline const char* const kPhone = "Android OS 10 / API-29 (QKQ1.190910.002)";

class AdsTest : public ::testing::Test {
protected:
    AdsTest() : engine(EngineConfig{.echoLog = false}) {
        Prefs::Use(nullptr);
        Settings::ResetOverrides();
        Settings::Override("device.operatingSystem", kPhone);
        Settings::Override("device.systemMemoryMB", 3072);
        Online(true);
        Settings::Override("ads.available", true);
        Settings::Override("ads.fillRate", 1.0);
        Settings::Override("ads.initSeconds", kInitSeconds);
        Settings::Override("ads.loadSeconds", kLoadSeconds);
        Url::UseRecorder();
        Url::ClearRecorded();
        engine.System<Assets>().SetDataDir(kAdsData);
        engine.System<EventSystem>().readDevices = false;
        sdk = &engine.System<AdsSdk>();
    }
    ~AdsTest() override {
        Settings::ResetOverrides();
        Url::SetOpener(nullptr);
    }

    static void Online(bool online) {
        Settings::Override("device.internetReachability", online ? "ReachableViaLocalAreaNetwork" : "NotReachable");
    }

    // Loads the scene; its objects are created but have not started.
    void Load() {
        const auto faults = engine.System<SceneManager>().LoadSceneFileNow(kAdsData / "scenes/Ads.json");
        if (!faults.empty()) throw std::runtime_error(faults.front());
    }
    // Loads the scene and runs until the SDK is up with an interstitial ready.
    void LoadAndSettle() {
        Load();
        Run(kInitSeconds + kLoadSeconds + 2 * kFrame);
    }
    void Run(float seconds) { engine.RunSeconds(seconds, kFrame); }

    GameObject& At(const std::string& path) {
        GameObject* go = engine.FindByPath(path);
        if (!go) throw std::runtime_error("no object at " + path);
        return *go;
    }
    AdsManager& Manager() { return *At("/Ads").GetComponent<AdsManager>(); }
    GameObject& Canvas() { return At("/Ads/LocalAds"); }
    GameObject& Entry(int i) { return *Canvas().transform().GetChild(0)->GetChild(i)->gameObject(); }
    int EntryCount() { return Canvas().transform().GetChild(0)->childCount(); }
    int VisibleEntries() {
        int n = 0;
        for (int i = 0; i < EntryCount(); ++i) n += Entry(i).activeSelf() ? 1 : 0;
        return n;
    }
    bool HouseAdUp() { return Canvas().activeSelf() && At("/Ads/LocalAds/Close").activeSelf() && VisibleEntries() == 1; }

    Engine engine;
    AdsSdk* sdk = nullptr;
};

}  // namespace adstest
