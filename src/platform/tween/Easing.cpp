/*
 * Turns a tween's progress into an eased share, and curve names into enum values and back.
 * Evaluate clamps its input and picks one closed formula per curve; the bounce curves are all
 * built from the OutBounce helper by mirroring and halving. ParseEase and EaseName read the kNames
 * table in opposite directions, so a name made by one is accepted by the other. A new curve needs
 * a case in Evaluate and a row in kNames: without them Evaluate returns plain progress and the
 * name lookups miss it.
 */
#include "platform/tween/Easing.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace platform {

namespace {

constexpr float kPi = 3.14159265358979f;
// Overshoot of the back curves: about 10% past the target.
constexpr float kBackOvershoot = 1.70158f;
constexpr float kBackInOutOvershoot = kBackOvershoot * 1.525f;
// The elastic curves swing with a period of 0.3 of the tween (0.45 in-out).
constexpr float kElasticPhase = 2 * kPi / 3;
constexpr float kElasticInOutPhase = 2 * kPi / 4.5f;
// Bounce: four parabolic hops, each lower than the one before.
constexpr float kBounceStrength = 7.5625f;
constexpr float kBounceSpan = 2.75f;
// Punch: three swings that die away by the end.
constexpr float kPunchSwings = 3;

// The hops join at 1 because 2.75 squared is 7.5625: the first ends at 7.5625 / 7.5625. The value
// subtracted from t centres a later hop, the one added is its lowest point, so t = 0.5 falls in
// the second hop and gives about 0.0156 + 0.75 = 0.7656. Changing one constant alone makes the
// curve jump.
float OutBounce(float t) {
    if (t < 1 / kBounceSpan) return kBounceStrength * t * t;
    if (t < 2 / kBounceSpan) {
        t -= 1.5f / kBounceSpan;
        return kBounceStrength * t * t + 0.75f;
    }
    if (t < 2.5f / kBounceSpan) {
        t -= 2.25f / kBounceSpan;
        return kBounceStrength * t * t + 0.9375f;
    }
    t -= 2.625f / kBounceSpan;
    return kBounceStrength * t * t + 0.984375f;
}

struct Named {
    Ease ease;
    const char* name;  // without the "ease" prefix
};
constexpr Named kNames[] = {
    {Ease::Linear, "linear"},
    {Ease::InQuad, "inQuad"},         {Ease::OutQuad, "outQuad"},         {Ease::InOutQuad, "inOutQuad"},
    {Ease::InCubic, "inCubic"},       {Ease::OutCubic, "outCubic"},       {Ease::InOutCubic, "inOutCubic"},
    {Ease::InSine, "inSine"},         {Ease::OutSine, "outSine"},         {Ease::InOutSine, "inOutSine"},
    {Ease::InExpo, "inExpo"},         {Ease::OutExpo, "outExpo"},         {Ease::InOutExpo, "inOutExpo"},
    {Ease::InBack, "inBack"},         {Ease::OutBack, "outBack"},         {Ease::InOutBack, "inOutBack"},
    {Ease::InElastic, "inElastic"},   {Ease::OutElastic, "outElastic"},   {Ease::InOutElastic, "inOutElastic"},
    {Ease::InBounce, "inBounce"},     {Ease::OutBounce, "outBounce"},     {Ease::InOutBounce, "inOutBounce"},
    {Ease::Punch, "punch"},
};

// The size test must come first: std::equal takes its length from a alone and would read past a
// shorter b. The casts are needed because tolower is undefined for negative chars.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2 - t);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
        case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
        case Ease::InSine: return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine: return std::sin(t * kPi / 2);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
        // At t = 0 the power is still 2^-10, about 0.001, so the expo curves return their ends
        // exactly instead of computing them.
        case Ease::InExpo: return t == 0 ? 0 : std::pow(2.0f, 10 * t - 10);
        case Ease::OutExpo: return t == 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            if (t == 0 || t == 1) return t;
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
        // Dips below 0 before it rises: t = 0.5 gives 2.70158 * 0.125 - 1.70158 * 0.25, about
        // -0.088.
        case Ease::InBack: return (kBackOvershoot + 1) * t * t * t - kBackOvershoot * t * t;
        case Ease::OutBack: {
            const float u = t - 1;
            return 1 + (kBackOvershoot + 1) * u * u * u + kBackOvershoot * u * u;
        }
        case Ease::InOutBack: {
            const float c = kBackInOutOvershoot;
            // The halves meet at 0.5 whatever c is: with 2 * t = 1 this one leaves (c + 1 - c) /
            // 2.
            if (t < 0.5f) return (2 * t) * (2 * t) * ((c + 1) * 2 * t - c) / 2;
            const float u = 2 * t - 2;
            return (u * u * ((c + 1) * u + c) + 2) / 2;
        }
        case Ease::InElastic:
            if (t == 0 || t == 1) return t;
            return -std::pow(2.0f, 10 * t - 10) * std::sin((10 * t - 10.75f) * kElasticPhase);
        case Ease::OutElastic:
            if (t == 0 || t == 1) return t;
            // The 0.75 shift puts the sine at -1 for t = 0, so the formula itself starts at 1 - 1
            // = 0. At t = 1 it would give about 1.0005, which the test above replaces with 1.
            return std::pow(2.0f, -10 * t) * std::sin((10 * t - 0.75f) * kElasticPhase) + 1;
        case Ease::InOutElastic:
            if (t == 0 || t == 1) return t;
            if (t < 0.5f) return -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * kElasticInOutPhase)) / 2;
            return std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * kElasticInOutPhase) / 2 + 1;
        case Ease::InBounce: return 1 - OutBounce(1 - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
        case Ease::Punch:
            if (t == 0 || t == 1) return 0;
            // The squared factor shrinks the swings: t = 1/12 gives about 0.84, and t = 0.25 gives
            // -0.5625, on the far side of the start.
            return std::sin(t * kPunchSwings * 2 * kPi) * (1 - t) * (1 - t);
    }
    // Reached only by a value that matches no enumerator; it then runs as linear.
    return t;
}

bool ParseEase(std::string_view name, Ease& out) {
    std::string_view bare = name;
    // A bare "ease" is left whole and matches no row.
    if (bare.size() > 4 && SameIgnoringCase(bare.substr(0, 4), "ease")) bare.remove_prefix(4);
    for (const Named& n : kNames)
        if (SameIgnoringCase(bare, n.name)) {
            out = n.ease;
            return true;
        }
    return false;
}

std::string EaseName(Ease ease) {
    for (const Named& n : kNames)
        if (n.ease == ease) {
            if (ease == Ease::Linear || ease == Ease::Punch) return n.name;
            std::string s = n.name;
            // Capitalises the table's spelling, so "outQuad" becomes "easeOutQuad".
            s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
            return "ease" + s;
        }
    return "linear";
}

}  // namespace platform
