#include "platform/render/Texture.h"

#include "platform/core/Assets.h"

namespace platform {

namespace {
const bool registered = [] {
    Assets::RegisterKind("texture", [](Assets& assets, const std::string& name) {
        const std::filesystem::path file = assets.dataDir() / "textures" / (name + ".png");
        if (!std::filesystem::is_regular_file(file)) throw AssetError("texture '" + name + "': no file " + file.string());
        Assets::Loaded loaded;
        loaded.owned = std::make_unique<Texture>(name, file);
        loaded.object = loaded.owned.get();
        return loaded;
    });
    return true;
}();
}  // namespace

std::string codec::TextureName(const json& j) {
    if (j.is_string()) return j.get<std::string>();
    if (j.is_object() && j.contains("texture") && j["texture"].is_string()) return j["texture"].get<std::string>();
    Fail("null, \"Name\" or {\"texture\": \"Name\"}", j);
}

void FieldCodec<Ref<Texture>>::Read(const json& j, Ref<Texture>& out, ReadContext& ctx) {
    if (j.is_null()) {
        out = nullptr;
        return;
    }
    Object& asset = ctx.ResolveAsset("texture", codec::TextureName(j));
    auto* texture = dynamic_cast<Texture*>(&asset);
    if (!texture) throw FieldError("asset is not a texture");
    out = texture;
}

}  // namespace platform
