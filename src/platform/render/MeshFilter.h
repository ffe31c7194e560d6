#pragma once
// The shape a MeshRenderer draws: one of the procedural primitives (see
// Mesh.h for each one's own size), scaled by the transform. `size` gives the
// shape's extent in metres along X, Y and Z instead of its own size, without
// scaling the object's children (model parts use it); (0, 0, 0) keeps the
// primitive's own size. `radius` rounds the rounded box's corners (metres);
// `segments` sets the detail of round shapes (0: the default).
// Scene files name it: {"type": "MeshFilter", "fields": {"mesh": "capsule", "size": [0.4, 1.2, 0.4]}}.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/FieldCodec.h"
#include "platform/render/Mesh.h"

namespace platform {

const char* PrimitiveName(PrimitiveType type);
// Throws FieldError naming the known primitives when `name` is none of them
// ("box" is the cube).
PrimitiveType PrimitiveFromName(const std::string& name);

template <>
struct FieldCodec<PrimitiveType> : PlainCopy<PrimitiveType> {
    static std::string TypeName() { return "primitive"; }
    static void Read(const json& j, PrimitiveType& out, ReadContext&);
    static json Write(PrimitiveType v) { return PrimitiveName(v); }
};

class MeshFilter : public Behaviour {
public:
    PrimitiveType mesh = PrimitiveType::Cube;
    Vector3 size{0, 0, 0};
    float radius = 0.1f;
    int segments = 0;

    // The mesh drawn and the scale that takes it to `size` (before the transform).
    const Mesh& sharedMesh() const;
    // The same shape built with `segments` instead (the renderer's coarser
    // meshes for small and far things).
    const Mesh& sharedMesh(int segments) const;
    Vector3 meshScale() const;

    void OnDestroy() override;
};

}  // namespace platform
