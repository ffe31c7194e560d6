// Fuzz target: a profile's settings.json over the game's own, then reads of
// every key the file holds (and the game's own keys) as each type. A bad
// file must be reported and skipped, a value of the wrong type must read as
// the default, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FuzzFiles.h"
#include "platform/core/Assets.h"
#include "platform/core/JsonText.h"
#include "platform/kits/Settings.h"

namespace {

// Dotted keys of `j` down to a few levels, as the game names settings.
void CollectKeys(const nlohmann::json& j, const std::string& prefix, int depth, std::vector<std::string>& keys) {
    if (!j.is_object() || depth > 4 || keys.size() > 200) return;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string key = prefix.empty() ? it.key() : prefix + "." + it.key();
        keys.push_back(key);
        CollectKeys(it.value(), key, depth + 1, keys);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using platform::Settings;
    fuzz::UseGameData();
    static const bool ready = (Settings::SetProfileDir(fuzz::ScratchDir()), true);
    (void)ready;
    fuzz::WriteFile(fuzz::ScratchDir() / Settings::kFileName, data, size);
    Settings::Reload();
    std::vector<std::string> keys = {"", ".", "ads", "ads.fillRate", "analytics", "store.url"};
    CollectKeys(Settings::GetJson(""), "", 0, keys);
    nlohmann::json whole;
    platform::JsonTextError error;
    if (platform::ParseJsonText(fuzz::AsText(data, size), whole, error)) CollectKeys(whole, "", 0, keys);
    for (const std::string& key : keys) {
        (void)Settings::Has(key);
        (void)Settings::GetInt(key, 7);
        (void)Settings::GetFloat(key, 0.5f);
        (void)Settings::GetBool(key, true);
        (void)Settings::GetString(key, "x");
        (void)Settings::GetJson(key);
    }
    for (const std::string& fault : Settings::Faults())
        if (fault.empty()) __builtin_trap();
    return 0;
}
