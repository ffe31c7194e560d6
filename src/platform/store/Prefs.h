#pragma once
// Saved progress as game code sees it: static reads and writes on the
// process-wide current store.
//
//   Prefs::SetInt("mode", 1);
//   int mode = Prefs::GetInt("mode");          // 1
//   int lvl  = Prefs::GetInt("Level", 4);      // 4 while "Level" is absent
//
// Keys are case-sensitive. A read of an absent key yields 0, 0.0, "" or the
// given default. A key holds the type of its last write; reading it as another
// type yields the default, as if it were absent (GetFloat on an int key does
// not convert). A write is visible at once to every later read; there is no
// flush. Until Use() chooses one, the current store is an in-memory store, so
// tests need no set-up. Main thread only, like the rest of the game.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/store/PrefsStore.h"

namespace platform {

class Prefs {
public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    // True when `key` holds a value of any type.
    static bool HasKey(const std::string& key);

    // For tools (`prefs list`, `prefs reset`); the game itself never deletes.
    static std::vector<PrefEntry> All();
    static bool Delete(const std::string& key);
    static void DeleteAll();

    // Makes `store` the current store; nullptr starts a fresh in-memory one.
    static void Use(std::shared_ptr<PrefsStore> store);
    static PrefsStore& Current();
    static std::shared_ptr<PrefsStore> CurrentShared();

    // The store of a profile folder: its prefs.db on SQLite. When no database
    // can be opened at all (the folder is read-only, another process holds a
    // lock), reports an error and returns an in-memory store so the game
    // still runs, though this session's progress is not kept.
    static std::shared_ptr<PrefsStore> OpenProfile(const std::filesystem::path& profileDir,
                                                   PrefsReporter reporter = {});
};

}  // namespace platform
