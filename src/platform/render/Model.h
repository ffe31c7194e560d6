#pragma once
// A model file, data/models/NAME.json: a tree of named parts, each a
// primitive with a size and a material, that the scene loader places under
// an object which says "model": "NAME".
//
//   { "parts": [
//       { "name": "Torso", "shape": "cube", "size": [1.2, 1.4, 0.7],
//         "position": [0, 1.6, 0], "rotation": [0, 0, 0], "material": "RobotBlue",
//         "children": [ { "name": "Head", "shape": "sphere", "size": [0.6, 0.6, 0.6],
//                         "position": [0, 0.95, 0], "material": "RobotSilver" } ] },
//       { "name": "Hips", "children": [ ... ] } ] }
//
// shape: a primitive name of MeshFilter ("cube" or "box", "roundedBox",
// "sphere", "capsule", "cylinder", "cone", "wedge", "torus", "plane", "quad");
// without one the part is an empty pivot (a joint to animate). size: metres
// along X, Y, Z (default [1, 1, 1]; it does not scale the part's children).
// position and rotation (Euler degrees) are local to the parent part.
// Optional: "radius" (rounded-box corners, metres), "segments" (detail).
// A shaped part needs a material.
//
// Each part becomes one child object, named by the part, with a MeshFilter
// {mesh, size, radius, segments} and a MeshRenderer {materials: [material]},
// placed before the object's own children; references reach parts like any
// child ({"ref": "/Player/RobotPlayer/Torso/Head"}).
#include <string>
#include <utility>
#include <vector>

#include "platform/core/FieldCodec.h"
#include "platform/core/Object.h"

namespace platform {

class Model final : public Object {
public:
    std::string name;
    // The parts as scene-file objects (name, position, rotation, components,
    // children), ready for the scene loader.
    json objects = json::array();
    // Each shaped part's material: (where, material name).
    std::vector<std::pair<std::string, std::string>> materials;

    // Throws FieldError naming the part ("parts[0].children[1] (Head): size: ...").
    static std::unique_ptr<Model> FromJson(const std::string& name, const json& file);
};

}  // namespace platform
