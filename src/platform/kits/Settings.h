#pragma once
// The game's settings: addresses, ad and analytics configuration, device
// stand-ins. Values come in layers, the later winning:
//   1. data/settings.json           (the data folder of Assets::DefaultDataDir())
//   2. <profile>/settings.json      (when the app has named a profile folder)
//   3. in-memory overrides          (tests, the automation interface)
// Keys are dotted paths into the JSON objects: "ads.fillRate" reads
// {"ads": {"fillRate": ...}}. A read of an absent key, or of a value of the
// wrong type, yields the given default (a wrong type also logs one line naming
// the key and the file it came from).
//
// A settings file that does not parse is reported with its path, line and
// column, and its layer is skipped: the game runs on the other layers and the
// defaults. The files are read on first use and again after SetProfileDir,
// Reload or a change of the data folder.
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

class Settings {
public:
    using json = nlohmann::json;
    static constexpr const char* kFileName = "settings.json";

    // The player's profile folder (where saved progress lives); kits that
    // write files of their own put them here. Empty until the app sets it.
    static void SetProfileDir(std::filesystem::path dir);
    static const std::filesystem::path& profileDir();

    static int GetInt(const std::string& key, int fallback = 0);
    static float GetFloat(const std::string& key, float fallback = 0);
    static bool GetBool(const std::string& key, bool fallback = false);
    static std::string GetString(const std::string& key, const std::string& fallback = {});
    // Any value (an object, a list); `fallback` when absent.
    static json GetJson(const std::string& key, const json& fallback = nullptr);
    static bool Has(const std::string& key);

    // Replaces one value in memory, above both files, until ResetOverrides.
    static void Override(const std::string& key, json value);
    static void ResetOverrides();

    // Reads the files again on the next access.
    static void Reload();
    // The faults found by the last read of the files, one message each.
    static std::vector<std::string> Faults();
    // The files the last read used, data file first.
    static std::vector<std::filesystem::path> Sources();
};

}  // namespace platform
