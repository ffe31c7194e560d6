#pragma once
// The shape a MeshRenderer draws: one of the procedural primitives, each of
// unit size centred on the object (the plane is 10 x 10 on XZ, the quad 1 x 1
// on XY facing -Z), scaled by the transform. Scene files name it:
// {"type": "MeshFilter", "fields": {"mesh": "capsule"}}.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/FieldCodec.h"

namespace platform {

enum class PrimitiveType { Cube, Sphere, Capsule, Cylinder, Plane, Quad };

const char* PrimitiveName(PrimitiveType type);
// Throws FieldError naming the known primitives when `name` is none of them.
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
};

}  // namespace platform
