#pragma once
// Counters, points and balances never wrap round: a sum past the int range
// stays at its end, so a huge reward cannot turn a balance negative (nor a
// huge debt positive), and a counter at its limit stays there.
#include <limits>

namespace game {

inline int ClampedAdd(int a, int b) {
    int sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
    return sum;
}

}  // namespace game
