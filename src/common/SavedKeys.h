#pragma once
// Every key the game keeps in saved progress (platform::Prefs), in one place.
// The spelling is binding: existing profiles hold these exact names. Types and
// absent values are noted beside each key; no key is ever deleted by the game.
#include <string>

namespace game {

// The game mode, the integer under keys::mode.
namespace modes {
inline constexpr int classic = 0;    // the numbered campaign; level index under keys::CurrentLevel
inline constexpr int openWorld = 1;  // tasks in one large map; index under keys::CurrentLevel_OpenWorld
inline constexpr int freeMode = 3;   // no objective; the level index is ignored
}  // namespace modes

namespace keys {

// ---- Campaign and the gameplay scene (int, absent 0) -----------------------
// Level and task indices are 0-based; the unlock counters hold the highest
// unlocked index, so 0 unlocks the first level only.
inline constexpr const char* mode = "mode";
inline constexpr const char* CurrentLevel = "CurrentLevel";
inline constexpr const char* CurrentLevel_OpenWorld = "CurrentLevel_OpenWorld";
inline constexpr const char* UnlockedLevels = "UnlockedLevels";
inline constexpr const char* UnlockedLevels_OpenWorld = "UnlockedLevels_OpenWorld";
inline constexpr const char* LevelPoints = "LevelPoints";
inline constexpr const char* VehicleIndex = "VehicleIndex";  // chosen robot, 0 to robotCount - 1
inline constexpr const char* veh = "veh";                    // robots given by daily rewards: 3, 2, then 0
inline constexpr const char* TotalCash = "TotalCash";

// "v" + robot index: 1 once that robot is unlocked. Robot 0 is always usable
// and has no key of its own in use.
inline constexpr int robotCount = 4;
inline std::string RobotUnlocked(int robotIndex) { return "v" + std::to_string(robotIndex); }

// ---- Statistics (int, absent 0, unless noted) ------------------------------
inline constexpr const char* totalGolds = "totalGolds";  // the coin balance
inline constexpr const char* totalLevel = "totalLevel";
inline constexpr const char* totalCoins = "totalCoins";
inline constexpr const char* totalScore = "totalScore";
inline constexpr const char* totalPlatinum = "totalPlatinum";
inline constexpr const char* totalHealth = "totalHealth";
inline constexpr const char* totalDeaths = "totalDeaths";
inline constexpr const char* timesPlayedString = "timesPlayedString";
inline constexpr const char* slidevalue = "slidevalue";  // float, absent 0.0
inline constexpr const char* pistolSelectIndex = "pistolSelectIndex";
inline constexpr const char* heavySelectIndex = "heavySelectIndex";
inline constexpr const char* exHeavySelectIndex = "exHeavySelectIndex";
inline constexpr const char* handGunPurchase = "handGunPurchase";
inline constexpr const char* assult1GunPurchase = "assult1GunPurchase";
inline constexpr const char* assult2GunPurchase = "assult2GunPurchase";
inline constexpr const char* assult3GunPurchase = "assult3GunPurchase";
inline constexpr const char* InputType = "InputType";
inline constexpr const char* TouchSensitivity = "TouchSensitivity";
inline constexpr const char* GyroSensitivity = "GyroSensitivity";
inline constexpr const char* MusicSensitivity = "MusicSensitivity";  // float 0..1, absent 0.0
inline constexpr const char* SoundSensitivity = "SoundSensitivity";  // float, absent 0.0

// ---- Menu and one-time flags (int, absent 0) -------------------------------
inline constexpr const char* IsFirstTime = "IsFirstTime";    // 1 = consent answered yes
inline constexpr const char* rateus = "rateus";              // 1 = rated with more than 3 stars
inline constexpr const char* unlockScenes = "unlockScenes";  // highest unlocked scene index, 0 or 1
inline constexpr const char* Level = "Level";                // level of the alternate level flow
// string, absent "": the daily-reward claim (its saved claim time) whose
// claimable-day gift was paid, so each claimable window pays once.
inline constexpr const char* ClaimableGiftPaid = "ClaimableGiftPaid";

// ---- Read, never written with anything but their absent value (int 0) ------
inline constexpr const char* UnlockLevel = "UnlockLevel";
inline constexpr const char* Next = "Next";
inline constexpr const char* Unlocked = "Unlocked";
inline constexpr const char* SFXPlayerActive = "SFXPlayerActive";

}  // namespace keys
}  // namespace game
