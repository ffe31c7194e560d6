/*
 * Turns a primitive's name, size and detail into the shared mesh to draw and the scale to draw it
 * with. Names are checked as the codec reads them; sharedMesh() and meshScale() then work from the
 * same fields and belong together, since the mesh alone need not have the wanted size. On
 * destruction the component has the RenderWorld forget it.
 */
#include "platform/render/MeshFilter.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/render/RenderWorld.h"

namespace platform {

namespace {
// Indexed by the enum's value, so the order has to follow PrimitiveType.
constexpr const char* kNames[kPrimitiveCount] = {"cube",       "sphere", "capsule", "cylinder", "plane",
                                                 "quad",       "roundedBox", "cone", "wedge",    "torus"};

bool NativeSize(const Vector3& size) { return size.x == 0 && size.y == 0 && size.z == 0; }
}  // namespace

const char* PrimitiveName(PrimitiveType type) { return kNames[static_cast<int>(type)]; }

// Matching is exact, capitals included; "box" becomes Cube, which PrimitiveName writes back as
// "cube".
PrimitiveType PrimitiveFromName(const std::string& name) {
    if (name == "box") return PrimitiveType::Cube;
    for (int i = 0; i < kPrimitiveCount; ++i)
        if (name == kNames[i]) return static_cast<PrimitiveType>(i);
    std::string known;
    for (const char* n : kNames) known += std::string(known.empty() ? "" : ", ") + n;
    throw FieldError("unknown primitive \"" + name + "\" (expected " + known + " or box)");
}

void FieldCodec<PrimitiveType>::Read(const json& j, PrimitiveType& out, ReadContext&) {
    if (!j.is_string()) codec::Fail("a primitive name", j);
    out = PrimitiveFromName(j.get<std::string>());
}

const Mesh& MeshFilter::sharedMesh() const { return sharedMesh(segments); }

const Mesh& MeshFilter::sharedMesh(int detail) const {
    const Vector3 s = NativeSize(size) ? Vector3{1} : size;
    return PrimitiveMesh(mesh, detail, s, radius);
}

Vector3 MeshFilter::meshScale() const {
    // The rounded box is built at its size already.
    if (NativeSize(size) || mesh == PrimitiveType::RoundedBox) return Vector3{1};
    const Vector3 extent = PrimitiveExtent(mesh);
    // A flat axis has no extent to divide by and keeps scale 1: a plane (10 x 0 x 10) with size
    // (5, 3, 20) gets (0.5, 1, 2).
    auto axis = [](float want, float own) { return own > 0 ? want / own : 1.0f; };
    return {axis(size.x, extent.x), axis(size.y, extent.y), axis(size.z, extent.z)};
}

void MeshFilter::OnDestroy() {
    // The renderer's culling keeps a plain pointer to its filter.
    if (RenderWorld* world = engine().FindSystem<RenderWorld>()) world->Forget(*this);
}

}  // namespace platform

using platform::MeshFilter;
MECHA_COMPONENT(MeshFilter) {
    t.Field("mesh", &MeshFilter::mesh);
    t.Field("size", &MeshFilter::size);
    t.Field("radius", &MeshFilter::radius);
    t.Field("segments", &MeshFilter::segments);
}
