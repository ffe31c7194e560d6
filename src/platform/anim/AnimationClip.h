#pragma once
// An animation clip: curves over time that pose the parts of a model, drive
// float fields of components and the animator's own float parameters.
// Clips live in data/anims/clips/NAME.json (shared by every controller that
// names them) or inline in a controller's state (see AnimatorController.h).
//
// The file:
//
//   {
//     "length": 1.0,
//     "curves": [
//       {"path": "Torso/RightArm", "property": "localEulerAngles.x",
//        "keys": [[0, 0], [0.5, -80], [1, 0]]},
//       {"path": "Torso", "property": "localPosition.y", "interpolation": "hermite",
//        "keys": [[0, 1.6, 0, 0], [0.5, 1.7], [1, 1.6, 0, 0]]},
//       {"path": "Rotor", "property": "localRotation.y", "keys": [[0, 0], [1, 1]]},
//       {"path": "Canvas/Fill", "property": "Image.fillAmount", "interpolation": "step",
//        "keys": [[0, 0], [0.5, 1]]},
//       {"path": "Visor", "property": "material.color.a", "keys": [[0, 1], [1, 0]]},
//       {"parameter": "Blend", "keys": [[0, 0], [1, 1]]}
//     ]
//   }
//
// "path" names a part relative to the animating object, child names joined by
// '/' ("" or absent: the object itself). Properties:
//   localPosition.x|y|z, localScale.x|y|z   metres, factors
//   localEulerAngles.x|y|z                  degrees (applied Z, then X, then Y)
//   localRotation.x|y|z|w                   quaternion components, normalised
//                                           after blending; on a part that has
//                                           them they win over Euler curves
//   Type.field                              a float field of the part's
//                                           component of that registered type
//   Type.field.x|y|z|w or .r|g|b|a          one channel of a vector or colour field
//   material.color.r|g|b|a                  the colour of the part's renderer's
//                                           own material copy
// A curve with "parameter" instead of path and property drives that float
// parameter of the animator while its layer plays.
//
// Keys are [time, value] or [time, value, inTangent, outTangent] (tangents in
// value per second), sorted by time, at least one. "interpolation": "linear"
// (the default), "step" (each key's value holds until the next key) or
// "hermite" (cubic through the keys with their tangents; a key without
// tangents gets the slope between its neighbours, flat at the ends). Before
// the first key a curve holds the first value, after the last the last.
// "length" is seconds (default: the last key's time). A part or component
// the animated model lacks is only found when an animator binds the clip:
// it logs once and that curve is left out.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Object.h"

namespace platform {

enum class CurveInterpolation { Linear, Step, Hermite };

struct CurveKey {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

// What a curve moves.
enum class CurveTarget { LocalPosition, LocalEulerAngles, LocalRotation, LocalScale, ComponentField, MaterialColor, Parameter };

struct AnimationCurve {
    std::string path;          // part path; "" is the animating object
    std::string property;      // as written in the file
    CurveTarget target = CurveTarget::LocalPosition;
    int axis = 0;              // x/r 0, y/g 1, z/b 2, w/a 3; -1 for a whole float field
    std::string component;     // ComponentField: the registered type name
    std::string field;         // ComponentField: the field; Parameter: the parameter name
    CurveInterpolation interpolation = CurveInterpolation::Linear;
    std::vector<CurveKey> keys;  // sorted by time

    float Evaluate(float time) const;
};

// Also an asset of kind "animclip" (data/anims/clips/NAME.json), for code
// and checks that want one clip alone; controllers read their own copies.
class AnimationClip final : public Object {
public:
    std::string name;
    float length = 1;  // seconds
    std::vector<AnimationCurve> curves;

    // Builds a clip from its JSON form. Throws AssetError naming `source` and
    // the faulty entry ("curves[2].keys[1]").
    static std::unique_ptr<AnimationClip> FromJson(const nlohmann::json& data, const std::string& name,
                                                   const std::string& source);
    // Reads data/anims/clips/NAME.json style files. Throws AssetError.
    static std::unique_ptr<AnimationClip> LoadFile(const std::filesystem::path& file, const std::string& name);
};

}  // namespace platform
