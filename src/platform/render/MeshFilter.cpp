#include "platform/render/MeshFilter.h"

#include "platform/core/Registry.h"

namespace platform {

namespace {
constexpr const char* kNames[] = {"cube", "sphere", "capsule", "cylinder", "plane", "quad"};
}

const char* PrimitiveName(PrimitiveType type) { return kNames[static_cast<int>(type)]; }

PrimitiveType PrimitiveFromName(const std::string& name) {
    for (int i = 0; i < 6; ++i)
        if (name == kNames[i]) return static_cast<PrimitiveType>(i);
    throw FieldError("unknown primitive \"" + name + "\" (expected cube, sphere, capsule, cylinder, plane or quad)");
}

void FieldCodec<PrimitiveType>::Read(const json& j, PrimitiveType& out, ReadContext&) {
    if (!j.is_string()) codec::Fail("a primitive name", j);
    out = PrimitiveFromName(j.get<std::string>());
}

}  // namespace platform

using platform::MeshFilter;
MECHA_COMPONENT(MeshFilter) { t.Field("mesh", &MeshFilter::mesh); }
