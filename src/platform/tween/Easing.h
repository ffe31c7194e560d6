#pragma once
// Easing curves for tweens: each maps progress t in 0..1 to the share of the
// way from start to target covered at t. Every curve starts at 0 and ends at
// 1, except Punch, which springs out towards the target and settles back at
// the start (a knock that returns to rest).
#include <string>
#include <string_view>

namespace platform {

enum class Ease {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InSine, OutSine, InOutSine,
    InExpo, OutExpo, InOutExpo,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
    Punch,
};

// The curve a tween gets when it names none.
inline constexpr Ease kDefaultEase = Ease::OutExpo;

// The curve at t, with t clamped to 0..1.
float Evaluate(Ease ease, float t);

// Names as data and game code spell them: "linear", "easeOutElastic",
// "outElastic", "OutElastic", "punch" (case does not matter). False for an
// unknown name, leaving `out` alone.
bool ParseEase(std::string_view name, Ease& out);
std::string EaseName(Ease ease);  // "easeOutElastic", "linear", "punch"

}  // namespace platform
