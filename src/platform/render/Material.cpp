/*
 * Loads materials from JSON files, holds their texture and colour properties by name, and reads
 * references to them from scene data. A lambda run at start-up registers the "material" asset
 * kind; its loader parses the file, and FromJson fills a new Material key by key, fetching
 * textures through the callback it is given. Errors gain context on the way out: FromJson adds the
 * key, the loader the file path.
 */
#include "platform/render/Material.h"

#include <fstream>

#include "platform/core/Assets.h"
#include "platform/render/AssetFileContext.h"

namespace platform {

namespace {

// The value itself is of no interest: initialising it is what runs RegisterKind, during static
// initialisation.
const bool registered = [] {
    Assets::RegisterKind("material", [](Assets& assets, const std::string& name) {
        const std::filesystem::path file = assets.dataDir() / "materials" / (name + ".json");
        std::ifstream in(file);
        if (!in) throw AssetError("material '" + name + "': cannot open " + file.string());
        json j;
        try {
            j = json::parse(in);
        } catch (const json::parse_error& e) {
            throw AssetError(file.string() + ": " + e.what());
        }
        Assets::Loaded loaded;
        try {
            loaded.owned = Material::FromJson(name, j, [&assets](const std::string& texture) {
                return &assets.Get<Texture>("texture", texture);
            });
        } catch (const std::exception& e) {
            throw AssetError(file.string() + ": " + e.what());
        }
        // object is a plain pointer to what owned holds, so it can only be set once owned is
        // filled.
        loaded.object = loaded.owned.get();
        return loaded;
    });
    return true;
}();

}  // namespace

const char* BlendName(MaterialBlend blend) {
    switch (blend) {
        case MaterialBlend::Alpha: return "alpha";
        case MaterialBlend::Additive: return "additive";
        default: return "opaque";
    }
}

// Fields are copied one by one, so a new Material field has to be added here or clones get its
// default. The slots are copied too, but their Refs still point at the same textures: a clone's
// offset is its own, its texture is shared.
std::unique_ptr<Material> Material::Clone() const {
    auto copy = std::make_unique<Material>(name + " (Instance)");
    copy->color = color;
    copy->emission = emission;
    copy->blend = blend;
    copy->unlit = unlit;
    copy->textures_ = textures_;
    copy->colors_ = colors_;
    return copy;
}

Texture* Material::GetTexture(const std::string& property) const {
    // find rather than Slot, as Slot would insert an empty entry and HasTexture would then report
    // the property as present.
    auto it = textures_.find(property);
    return it == textures_.end() ? nullptr : it->second.texture.get();
}
// Slot makes a missing entry with offset (0, 0) and scale (1, 1), so the three setters can be
// called in any order.
void Material::SetTexture(const std::string& property, Texture* texture) { Slot(property).texture = texture; }

Vector2 Material::GetTextureOffset(const std::string& property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? Vector2{0, 0} : it->second.offset;
}
void Material::SetTextureOffset(const std::string& property, const Vector2& offset) { Slot(property).offset = offset; }

Vector2 Material::GetTextureScale(const std::string& property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? Vector2{1, 1} : it->second.scale;
}
void Material::SetTextureScale(const std::string& property, const Vector2& scale) { Slot(property).scale = scale; }

Color Material::GetColor(const std::string& property) const {
    // These two names live in fields, not in colors_; SetColor must make the same split, or a
    // value would be stored where it is not read.
    if (property == kColor) return color;
    if (property == kEmissionColor) return emission;
    auto it = colors_.find(property);
    return it == colors_.end() ? Color{} : it->second;
}

void Material::SetColor(const std::string& property, const Color& value) {
    if (property == kColor)
        color = value;
    else if (property == kEmissionColor)
        emission = value;
    else
        colors_[property] = value;
}

std::unique_ptr<Material> Material::FromJson(const std::string& name, const json& j,
                                             const std::function<Texture*(const std::string&)>& resolveTexture) {
    if (!j.is_object()) throw FieldError("a material file holds one JSON object");
    auto m = std::make_unique<Material>(name);
    AssetFileContext ctx("a material");
    for (auto& [key, value] : j.items()) {
        try {
            if (key == "color") {
                FieldCodec<Color>::Read(value, m->color, ctx);
            } else if (key == "mainTexture") {
                m->SetMainTexture(value.is_null() ? nullptr : resolveTexture(codec::TextureName(value)));
            } else if (key == "mainTextureOffset") {
                Vector2 v;
                FieldCodec<Vector2>::Read(value, v, ctx);
                m->SetMainTextureOffset(v);
            } else if (key == "mainTextureScale") {
                Vector2 v;
                FieldCodec<Vector2>::Read(value, v, ctx);
                m->SetMainTextureScale(v);
            } else if (key == "emission") {
                FieldCodec<Color>::Read(value, m->emission, ctx);
            } else if (key == "blend") {
                // Checking is_string first sends a number or null to the Fail below, rather than
                // letting get throw a JSON type error.
                const std::string b = value.is_string() ? value.get<std::string>() : std::string();
                if (b == "opaque") m->blend = MaterialBlend::Opaque;
                else if (b == "alpha") m->blend = MaterialBlend::Alpha;
                else if (b == "additive") m->blend = MaterialBlend::Additive;
                else codec::Fail("\"opaque\", \"alpha\" or \"additive\"", value);
            } else if (key == "unlit") {
                FieldCodec<bool>::Read(value, m->unlit, ctx);
            } else {
                // Thrown inside the try, so the handler below puts the offending key in front.
                throw FieldError(
                    "unknown key (expected color, mainTexture, mainTextureOffset, mainTextureScale, emission, blend, "
                    "unlit)");
            }
        } catch (const std::exception& e) {
            throw FieldError("\"" + key + "\": " + e.what());
        }
    }
    return m;
}

void FieldCodec<Ref<Material>>::Read(const json& j, Ref<Material>& out, ReadContext& ctx) {
    if (j.is_null()) {
        out = nullptr;
        return;
    }
    // contains has to come before j["material"]: on a const json, operator[] needs the key to
    // exist.
    if (!j.is_object() || !j.contains("material") || !j["material"].is_string())
        codec::Fail("null or {\"material\": \"Name\"}", j);
    Object& asset = ctx.ResolveAsset("material", j["material"].get<std::string>());
    // ResolveAsset returns a plain Object, so the type is checked here; out is assigned only after
    // that and keeps its old value on failure.
    auto* material = dynamic_cast<Material*>(&asset);
    if (!material) throw FieldError("asset is not a material");
    out = material;
}

}  // namespace platform
