/*
 * Wraps the preference store in named getters and setters that keep no copy of the values, so all
 * components using the same key strings see the same data. The setters come in two kinds, which
 * their names do not tell apart: running totals go through AddInt or AddFloat, which read, add and
 * write back, while choices and settings overwrite what is stored. Check which kind a setter is
 * before calling it, since repeating a call is harmless only for the second.
 */
#include "menus/playerPreferenceManagerScript.h"

#include <cstdint>
#include <limits>

#include "common/ClampedAdd.h"
#include "platform/core/Registry.h"
#include "platform/store/Prefs.h"

namespace game {

using platform::Prefs;

// Starts out empty and is filled by the first Awake.
platform::Ref<playerPreferenceManagerScript> playerPreferenceManagerScript::instance;

namespace {

// Counters add to what is stored. A sum past the int range stops at its end
// instead of wrapping round, so a huge reward can never turn the balance
// negative (or a huge debt positive).
void AddInt(const std::string& key, int a) { Prefs::SetInt(key, ClampedAdd(Prefs::GetInt(key), a)); }

// No clamp is needed as for ints: a float sum that grows too large becomes infinite instead of
// wrapping round.
void AddFloat(const std::string& key, float a) { Prefs::SetFloat(key, Prefs::GetFloat(key) + a); }

}  // namespace

void playerPreferenceManagerScript::Awake() {
    // A later component leaves a live instance in place, yet its own methods still work, because
    // the data is in the store and not in the object. Once the first is removed, the next Awake
    // takes its place.
    if (!instance) instance = this;
}

// Takes no argument because each call counts exactly one play, so call it once per game.
void playerPreferenceManagerScript::SetTimesPlayed() { AddInt(timesPlayedString, 1); }
int playerPreferenceManagerScript::GetTimesPLayed() const { return Prefs::GetInt(timesPlayedString); }

// The selection setters overwrite: saving 2 and then 1 leaves 1. The index is not checked against
// any list here, so a reader must be ready for whatever was saved.
void playerPreferenceManagerScript::SetpistolSelectIndex(int a) { Prefs::SetInt(pistolSelectIndex, a); }
int playerPreferenceManagerScript::GetpistolSelectIndex() const { return Prefs::GetInt(pistolSelectIndex); }
void playerPreferenceManagerScript::SetheavySelectIndex(int a) { Prefs::SetInt(heavySelectIndex, a); }
int playerPreferenceManagerScript::GetheavySelectIndex() const { return Prefs::GetInt(heavySelectIndex); }
void playerPreferenceManagerScript::SetexHeavySelectIndex(int a) { Prefs::SetInt(exHeavySelectIndex, a); }
int playerPreferenceManagerScript::GetexHeavySelectIndex() const { return Prefs::GetInt(exHeavySelectIndex); }

// One call moves two totals, each clamped separately. With 100 coins and a score of 250, passing
// 50 stores 150 and 300; a negative amount lowers both. The balance under totalGolds is not
// touched, so a reward that can be spent needs SetTotalGolds as well.
void playerPreferenceManagerScript::SetTotalCoins(int a) {
    AddInt(totalCoins, a);
    AddInt(totalScore, a);
}
int playerPreferenceManagerScript::GetTotalCoins() const { return Prefs::GetInt(totalCoins); }
// With 12000 stored, passing -10000 leaves 2000; to put the balance at a given figure, pass the
// difference from GetTotalGolds.
void playerPreferenceManagerScript::SetTotalGolds(int a) { AddInt(totalGolds, a); }
int playerPreferenceManagerScript::GetTotalGolds() const { return Prefs::GetInt(totalGolds); }
void playerPreferenceManagerScript::SettotalHealth(int a) { AddInt(totalHealth, a); }
int playerPreferenceManagerScript::GettotalHealth() const { return Prefs::GetInt(totalHealth); }
void playerPreferenceManagerScript::SetTotalDeaths(int a) { AddInt(totalDeaths, a); }
int playerPreferenceManagerScript::GetTotalDeaths() const { return Prefs::GetInt(totalDeaths); }
// Moves the score alone, so the score can differ from the coin total even though SetTotalCoins
// feeds both.
void playerPreferenceManagerScript::SetTotalScore(int a) { AddInt(totalScore, a); }
int playerPreferenceManagerScript::GetTotalScore() const { return Prefs::GetInt(totalScore); }
void playerPreferenceManagerScript::SetTotalPlatinum(int a) { AddInt(totalPlatinum, a); }
int playerPreferenceManagerScript::GetTotalPlatinum() const { return Prefs::GetInt(totalPlatinum); }
void playerPreferenceManagerScript::SetTotalLevels(int a) { AddInt(totalLevel, a); }
int playerPreferenceManagerScript::GetTotalLevels() const { return Prefs::GetInt(totalLevel); }
// Adds like the int counters: from 0, passing 0.25 twice stores 0.5.
void playerPreferenceManagerScript::SetSlideValue(float a) { AddFloat(slidevalue, a); }
float playerPreferenceManagerScript::GetSlideValue() const { return Prefs::GetFloat(slidevalue); }

// The four purchase values are plain ints that replace the old one. A getter's 0 may mean never
// written or saved as 0; the two cannot be told apart here.
void playerPreferenceManagerScript::SethandGunPurchase(int a) { Prefs::SetInt(handGunPurchase, a); }
int playerPreferenceManagerScript::GethandGunPurchase() const { return Prefs::GetInt(handGunPurchase); }
void playerPreferenceManagerScript::Setassult1GunPurchase(int a) { Prefs::SetInt(assult1GunPurchase, a); }
int playerPreferenceManagerScript::Getassult1GunPurchase() const { return Prefs::GetInt(assult1GunPurchase); }
void playerPreferenceManagerScript::Setassult2GunPurchase(int a) { Prefs::SetInt(assult2GunPurchase, a); }
int playerPreferenceManagerScript::Getassult2GunPurchase() const { return Prefs::GetInt(assult2GunPurchase); }
void playerPreferenceManagerScript::Setassult3GunPurchase(int a) { Prefs::SetInt(assult3GunPurchase, a); }
int playerPreferenceManagerScript::Getassult3GunPurchase() const { return Prefs::GetInt(assult3GunPurchase); }

// The input settings are stored exactly as given, with no range check, so limits belong to the
// caller.
void playerPreferenceManagerScript::setInput(int input) { Prefs::SetInt(InputType, input); }
int playerPreferenceManagerScript::getInput() const { return Prefs::GetInt(InputType); }
void playerPreferenceManagerScript::setTouchSensitivity(int a) { Prefs::SetInt(TouchSensitivity, a); }
int playerPreferenceManagerScript::getTouchSensitivity() const { return Prefs::GetInt(TouchSensitivity); }
void playerPreferenceManagerScript::setGyroSensitivity(int a) { Prefs::SetInt(GyroSensitivity, a); }
int playerPreferenceManagerScript::getGyroSensitivity() const { return Prefs::GetInt(GyroSensitivity); }
// Both the settings slider and musicVolumeAdjustScript depend on this key. The value is not
// clamped on the way in or out, so a caller must keep it in range.
void playerPreferenceManagerScript::setMusicSensitivity(float a) { Prefs::SetFloat(MusicSensitivity, a); }
float playerPreferenceManagerScript::getMusicSensitivity() const { return Prefs::GetFloat(MusicSensitivity); }
// Kept under its own key, so changing the sound level leaves the music level alone.
void playerPreferenceManagerScript::setSoundSensitivity(float a) { Prefs::SetFloat(SoundSensitivity, a); }
float playerPreferenceManagerScript::getSoundSensitivity() const { return Prefs::GetFloat(SoundSensitivity); }

using P = playerPreferenceManagerScript;

// The quoted names are separate from the C++ members: if a member is renamed, keep its string so
// that whatever refers to it by name still finds it.
MECHA_COMPONENT(playerPreferenceManagerScript) {
    t.Field("timesPlayedString", &P::timesPlayedString);
    t.Field("pistolSelectIndex", &P::pistolSelectIndex);
    t.Field("heavySelectIndex", &P::heavySelectIndex);
    t.Field("exHeavySelectIndex", &P::exHeavySelectIndex);
    t.Field("totalCoins", &P::totalCoins);
    t.Field("totalGolds", &P::totalGolds);
    t.Field("totalHealth", &P::totalHealth);
    t.Field("totalDeaths", &P::totalDeaths);
    t.Field("totalScore", &P::totalScore);
    t.Field("totalPlatinum", &P::totalPlatinum);
    t.Field("totalLevel", &P::totalLevel);
    t.Field("slidevalue", &P::slidevalue);
    t.Field("handGunPurchase", &P::handGunPurchase);
    t.Field("assult1GunPurchase", &P::assult1GunPurchase);
    t.Field("assult2GunPurchase", &P::assult2GunPurchase);
    t.Field("assult3GunPurchase", &P::assult3GunPurchase);
    t.Field("InputType", &P::InputType);
    t.Field("TouchSensitivity", &P::TouchSensitivity);
    t.Field("GyroSensitivity", &P::GyroSensitivity);
    t.Field("MusicSensitivity", &P::MusicSensitivity);
    t.Field("SoundSensitivity", &P::SoundSensitivity);

    // The setters, for buttons, sliders and the automation interface.
    t.Op("SetTimesPlayed", &P::SetTimesPlayed);
    // Called by name, the setters keep their own rules: SetTotalGolds with 100 twice adds 200,
    // while setInput with 2 twice leaves 2. The getters are not registered.
    t.Op("SetpistolSelectIndex", &P::SetpistolSelectIndex);
    t.Op("SetheavySelectIndex", &P::SetheavySelectIndex);
    t.Op("SetexHeavySelectIndex", &P::SetexHeavySelectIndex);
    t.Op("SetTotalCoins", &P::SetTotalCoins);
    t.Op("SetTotalGolds", &P::SetTotalGolds);
    t.Op("SettotalHealth", &P::SettotalHealth);
    t.Op("SetTotalDeaths", &P::SetTotalDeaths);
    t.Op("SetTotalScore", &P::SetTotalScore);
    t.Op("SetTotalPlatinum", &P::SetTotalPlatinum);
    t.Op("SetTotalLevels", &P::SetTotalLevels);
    t.Op("SetSlideValue", &P::SetSlideValue);
    t.Op("SethandGunPurchase", &P::SethandGunPurchase);
    t.Op("Setassult1GunPurchase", &P::Setassult1GunPurchase);
    t.Op("Setassult2GunPurchase", &P::Setassult2GunPurchase);
    t.Op("Setassult3GunPurchase", &P::Setassult3GunPurchase);
    t.Op("setInput", &P::setInput);
    t.Op("setTouchSensitivity", &P::setTouchSensitivity);
    t.Op("setGyroSensitivity", &P::setGyroSensitivity);
    t.Op("setMusicSensitivity", &P::setMusicSensitivity);
    t.Op("setSoundSensitivity", &P::setSoundSensitivity);
}

}  // namespace game
