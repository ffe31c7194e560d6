#pragma once
// A material: a colour, a main texture and the tiling (scale) and offset of
// each texture property, "_MainTex" being the main one, an emitted colour,
// how it blends, and whether light and fog touch it. Materials are assets
// (data/materials/NAME.json) shared by every renderer that names them; a
// renderer makes its own copy when game code asks for Renderer::material().
//
//   data/materials/Road.json:
//     {"color": "#808080", "mainTexture": "asphalt",
//      "mainTextureScale": [4, 1], "mainTextureOffset": [0, 0],
//      "emission": "#000000", "blend": "opaque", "unlit": false}
//
// Every key is optional. The drawn colour is color x texture, lit by the sun,
// the lights and the ambient light, plus emission (added unlit, so "#ff8000"
// glows orange in the dark). blend:
//   "opaque"    writes depth, drawn front to back, casts shadows;
//   "alpha"     mixes by color.a x texture alpha, drawn back to front after
//               the opaque things, no depth write, no shadow;
//   "additive"  adds its colour (x alpha) to what is behind: glows, flashes.
// unlit: colour x texture + emission as it is, no light, shadow or fog (UI-like
// signs, sky domes, path lines).
//
// Scene files refer to one as {"material": "Name"}.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/core/FieldCodec.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/Texture.h"

namespace platform {

enum class MaterialBlend { Opaque, Alpha, Additive };

const char* BlendName(MaterialBlend blend);

class Material final : public Object {
public:
    static constexpr const char* kMainTex = "_MainTex";
    static constexpr const char* kColor = "_Color";
    static constexpr const char* kEmissionColor = "_EmissionColor";

    explicit Material(std::string name = "Material") : name(std::move(name)) {}

    std::string name;
    Color color;
    Color emission{0, 0, 0, 1};
    MaterialBlend blend = MaterialBlend::Opaque;
    bool unlit = false;

    bool transparent() const { return blend != MaterialBlend::Opaque; }

    // A copy with its own state, named "<name> (Instance)".
    std::unique_ptr<Material> Clone() const;

    Texture* mainTexture() const { return GetTexture(kMainTex); }
    void SetMainTexture(Texture* texture) { SetTexture(kMainTex, texture); }
    Vector2 mainTextureOffset() const { return GetTextureOffset(kMainTex); }
    void SetMainTextureOffset(const Vector2& offset) { SetTextureOffset(kMainTex, offset); }
    Vector2 mainTextureScale() const { return GetTextureScale(kMainTex); }
    void SetMainTextureScale(const Vector2& scale) { SetTextureScale(kMainTex, scale); }

    // Texture properties by name. An unset property reads as no texture,
    // offset (0, 0) and scale (1, 1).
    Texture* GetTexture(const std::string& property) const;
    void SetTexture(const std::string& property, Texture* texture);
    Vector2 GetTextureOffset(const std::string& property) const;
    void SetTextureOffset(const std::string& property, const Vector2& offset);
    Vector2 GetTextureScale(const std::string& property) const;
    void SetTextureScale(const std::string& property, const Vector2& scale);
    bool HasTexture(const std::string& property) const { return textures_.count(property) != 0; }

    // Colour properties; "_Color" is `color`, "_EmissionColor" is `emission`.
    Color GetColor(const std::string& property) const;
    void SetColor(const std::string& property, const Color& value);

    // Builds a material from its file's JSON; throws FieldError naming the bad key.
    // Textures resolve through `resolveTexture`.
    static std::unique_ptr<Material> FromJson(const std::string& name, const json& j,
                                              const std::function<Texture*(const std::string&)>& resolveTexture);

private:
    struct TextureSlot {
        Ref<Texture> texture;
        Vector2 offset{0, 0};
        Vector2 scale{1, 1};
    };
    TextureSlot& Slot(const std::string& property) { return textures_[property]; }
    std::map<std::string, TextureSlot> textures_;
    std::map<std::string, Color> colors_;
};

// {"material": "Name"} or null.
template <>
struct FieldCodec<Ref<Material>> {
    static std::string TypeName() { return "material"; }
    static void Read(const json& j, Ref<Material>& out, ReadContext& ctx);
    static json Write(const Ref<Material>& m) { return m ? json{{"material", m.get()->name}} : json(nullptr); }
    static void Copy(Ref<Material>& dst, const Ref<Material>& src, const RefRemap&) { dst = src; }
};

}  // namespace platform
