#pragma once
// The player's running totals and input settings in saved progress: coins,
// golds (the coin balance), score, platinum, levels won, health, deaths, times
// played, a slide value, weapon choices and sensitivities. Each key's name
// lives in a string field of the same name, so a scene could point an accessor
// at another key. Counters add their argument to what is stored (a negative
// argument spends); choices and settings replace it. Every getter yields 0
// for a key never written. Each call reads and writes the store at once.
#include <string>

#include "common/SavedKeys.h"
#include "platform/core/Behaviour.h"

namespace game {

class playerPreferenceManagerScript : public platform::Behaviour {
public:
    // The first one created; a removed one counts as none.
    static platform::Ref<playerPreferenceManagerScript> instance;

    std::string timesPlayedString = keys::timesPlayedString;
    std::string pistolSelectIndex = keys::pistolSelectIndex;
    std::string heavySelectIndex = keys::heavySelectIndex;
    std::string exHeavySelectIndex = keys::exHeavySelectIndex;
    std::string totalCoins = keys::totalCoins;
    std::string totalGolds = keys::totalGolds;
    std::string totalHealth = keys::totalHealth;
    std::string totalDeaths = keys::totalDeaths;
    std::string totalScore = keys::totalScore;
    std::string totalPlatinum = keys::totalPlatinum;
    std::string totalLevel = keys::totalLevel;
    std::string slidevalue = keys::slidevalue;
    std::string handGunPurchase = keys::handGunPurchase;
    std::string assult1GunPurchase = keys::assult1GunPurchase;
    std::string assult2GunPurchase = keys::assult2GunPurchase;
    std::string assult3GunPurchase = keys::assult3GunPurchase;
    std::string InputType = keys::InputType;
    std::string TouchSensitivity = keys::TouchSensitivity;
    std::string GyroSensitivity = keys::GyroSensitivity;
    std::string MusicSensitivity = keys::MusicSensitivity;
    std::string SoundSensitivity = keys::SoundSensitivity;

    void Awake() override;

    void SetTimesPlayed();  // one more play
    int GetTimesPLayed() const;

    void SetpistolSelectIndex(int a);
    int GetpistolSelectIndex() const;
    void SetheavySelectIndex(int a);
    int GetheavySelectIndex() const;
    void SetexHeavySelectIndex(int a);
    int GetexHeavySelectIndex() const;

    // Adds to both the coin total and the score.
    void SetTotalCoins(int a);
    int GetTotalCoins() const;
    // The coin balance: rewards add, purchases pass a negative amount. Nothing
    // keeps it from going below zero; the spending screens check first.
    void SetTotalGolds(int a);
    int GetTotalGolds() const;
    void SettotalHealth(int a);
    int GettotalHealth() const;
    void SetTotalDeaths(int a);
    int GetTotalDeaths() const;
    void SetTotalScore(int a);
    int GetTotalScore() const;
    void SetTotalPlatinum(int a);
    int GetTotalPlatinum() const;
    void SetTotalLevels(int a);  // open-world tasks won
    int GetTotalLevels() const;
    void SetSlideValue(float a);
    float GetSlideValue() const;

    void SethandGunPurchase(int a);
    int GethandGunPurchase() const;
    void Setassult1GunPurchase(int a);
    int Getassult1GunPurchase() const;
    void Setassult2GunPurchase(int a);
    int Getassult2GunPurchase() const;
    void Setassult3GunPurchase(int a);
    int Getassult3GunPurchase() const;

    void setInput(int input);
    int getInput() const;
    void setTouchSensitivity(int a);
    int getTouchSensitivity() const;
    void setGyroSensitivity(int a);
    int getGyroSensitivity() const;
    // The music volume, 0..1.
    void setMusicSensitivity(float a);
    float getMusicSensitivity() const;
    void setSoundSensitivity(float a);
    float getSoundSensitivity() const;
};

}  // namespace game
