#pragma once
// Sine motions on an object, each driving one axis of its position, rotation
// or scale: as an offset from the start pose (absolute) or as a step applied
// every frame (increment). A wave's value is its rate of change,
// ω·amplitude·sin(ω(t + x)) with ω = 2π / frequency (the period in seconds),
// clamped below at `min`, so the default `min` of 0 keeps only the upper half.
#include <tuple>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/RecordCodec.h"

namespace game {

enum class Axis { NONE = 0, POSITION_X, POSITION_Y, POSITION_Z, ROTATION_X, ROTATION_Y, ROTATION_Z, SCALE_X, SCALE_Y, SCALE_Z };

// One driven axis; scene files write it as an object of these members.
struct SineMovement {
    Axis axis = Axis::NONE;
    float amplitude = 0;
    float frequency = 0;  // the period, seconds; entries of 0 or less are skipped
    bool absolute = false;
    bool infinite = false;  // use the wave's magnitude
    float x = 0;            // phase shift, seconds
    float min = 0;          // lower clamp

    static constexpr auto kRecordFields = std::make_tuple(
        platform::RecordField{"axis", &SineMovement::axis}, platform::RecordField{"amplitude", &SineMovement::amplitude},
        platform::RecordField{"frequency", &SineMovement::frequency},
        platform::RecordField{"absolute", &SineMovement::absolute},
        platform::RecordField{"infinite", &SineMovement::infinite}, platform::RecordField{"x", &SineMovement::x},
        platform::RecordField{"min", &SineMovement::min});
};

class SmoothSineMovement : public platform::Behaviour {
public:
    std::vector<SineMovement> movements;
    bool dirty = false;  // restore the start pose before the next motions
    float bias = 0;      // the waves' time origin (game clock)
    float posX = 0, posY = 0, posZ = 0;
    float rotX = 0, rotY = 0, rotZ = 0;
    float scaleX = 0, scaleY = 0, scaleZ = 0;

    void Start() override;
    void Update() override;

    static float sinSpeed(float t, float amplitude, float frequency, float x);

private:
    void Apply(const SineMovement& m, float v);
    bool warnedPeriod_ = false;
};

}  // namespace game

// The names scene data may give the axis.
template <>
struct platform::EnumNames<game::Axis> {
    static constexpr EnumName list[] = {{0, "NONE"},       {1, "POSITION_X"}, {2, "POSITION_Y"}, {3, "POSITION_Z"},
                                        {4, "ROTATION_X"}, {5, "ROTATION_Y"}, {6, "ROTATION_Z"}, {7, "SCALE_X"},
                                        {8, "SCALE_Y"},    {9, "SCALE_Z"}};
};
