/*
 * Registers the "texture" asset kind and supplies the pixels behind it. The loader tries a PNG
 * first, then a JSON description. A PNG is only probed for its size at load and decoded by the
 * first pixels() call, while a description becomes pixels or a render target at once. Fields
 * naming a texture are resolved to the asset by the FieldCodec at the end.
 */
#include "platform/render/Texture.h"

#include <algorithm>
#include <fstream>

#include <stb_image.h>

#include "platform/core/Assets.h"
#include "platform/render/ProceduralTexture.h"

namespace platform {

namespace {

// The largest side a description may ask for; RenderTarget() itself enforces only the lower bound
// of 1.
constexpr int kMaxRenderTarget = 4096;

ImageData Magenta() {
    ImageData img;
    img.width = img.height = 2;
    img.rgba = {255, 0, 255, 255, 255, 0, 255, 255, 255, 0, 255, 255, 255, 0, 255, 255};
    return img;
}

std::unique_ptr<Texture> FromDescription(const std::string& name, const json& j) {
    if (j.is_object() && j.value("kind", "") == "renderTexture") {
        int w = 256, h = 256;
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            if (key == "kind") continue;
            // Any other key is refused, so a misspelt "widht" fails instead of quietly leaving the
            // default of 256.
            if ((key != "width" && key != "height") || !it->is_number_integer())
                throw FieldError("\"" + key + "\": a render texture takes \"width\" and \"height\" in pixels");
            const int v = it->get<int>();
            if (v < 1 || v > kMaxRenderTarget)
                throw FieldError("\"" + key + "\": expected 1.." + std::to_string(kMaxRenderTarget));
            (key == "width" ? w : h) = v;
        }
        return Texture::RenderTarget(name, w, h);
    }
    bool point = false;
    ImageData img = MakeProceduralTexture(j, point);
    auto t = std::make_unique<Texture>(name, std::move(img));
    t->pointFilter = point;
    return t;
}

// Initialising this constant runs the lambda, which registers the loader without any explicit
// call; its value carries no information.
const bool registered = [] {
    Assets::RegisterKind("texture", [](Assets& assets, const std::string& name) {
        const std::filesystem::path dir = assets.dataDir() / "textures";
        const std::filesystem::path png = dir / (name + ".png"), desc = dir / (name + ".json");
        Assets::Loaded loaded;
        if (std::filesystem::is_regular_file(png)) {
            int w = 0, h = 0, channels = 0;
            // This reads the header, not the whole image, so damage further into the file shows up
            // only when pixels() decodes it.
            if (!stbi_info(png.string().c_str(), &w, &h, &channels))
                throw AssetError(png.string() + ": not a readable image (" + stbi_failure_reason() + ")");
            auto t = std::make_unique<Texture>(name, png);
            // The file constructor leaves the size at 0 x 0; setting it here lets width() and
            // height() answer before anything is decoded.
            t->SetSize(w, h);
            loaded.owned = std::move(t);
        } else if (std::filesystem::is_regular_file(desc)) {
            std::ifstream in(desc);
            json j;
            // Parsing and building share one try, so an error from either is rethrown with the
            // description's path in front.
            try {
                j = json::parse(in);
                loaded.owned = FromDescription(name, j);
            } catch (const std::exception& e) {
                throw AssetError(desc.string() + ": " + e.what());
            }
        } else {
            throw AssetError("texture '" + name + "': no file " + png.string() + " or " + desc.string());
        }
        loaded.object = loaded.owned.get();
        return loaded;
    });
    return true;
}();

}  // namespace

Texture::Texture(std::string name, std::filesystem::path file)
    : name_(std::move(name)), file_(std::move(file)), source_(Source::File) {}

// Marked as decoded from the start, so pixels() returns the given image and does not look for a
// file.
Texture::Texture(std::string name, ImageData pixels)
    : name_(std::move(name)), source_(Source::Pixels), width_(pixels.width), height_(pixels.height),
      pixels_(std::move(pixels)), decoded_(true) {}

std::unique_ptr<Texture> Texture::RenderTarget(std::string name, int width, int height) {
    // Going through the pixel constructor with an empty image sets decoded_, so pixels() returns
    // that empty image; the source and size are then overwritten.
    auto t = std::make_unique<Texture>(std::move(name), ImageData{});
    t->source_ = Source::RenderTarget;
    t->width_ = std::max(width, 1);
    t->height_ = std::max(height, 1);
    return t;
}

const ImageData& Texture::pixels() const {
    if (decoded_) return pixels_;
    // Set before the attempt, so a file that fails is not tried again on every call and keeps its
    // magenta image and error.
    decoded_ = true;
    int w = 0, h = 0, channels = 0;
    // The final 4 asks for four channels whatever the file has, which is why the copy below takes
    // w * h * 4 bytes: 1024 for a 16 x 16 image.
    stbi_uc* data = stbi_load(file_.string().c_str(), &w, &h, &channels, 4);
    if (!data) {
        error_ = file_.string() + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "cannot be decoded");
        pixels_ = Magenta();
        return pixels_;
    }
    pixels_.width = w;
    pixels_.height = h;
    pixels_.rgba.assign(data, data + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(data);
    width_ = w;
    height_ = h;
    return pixels_;
}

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
    // The asset arrives as a plain Object, so its type is checked before `out` is assigned; on a
    // mismatch `out` keeps its old value.
    if (!texture) throw FieldError("asset is not a texture");
    out = texture;
}

}  // namespace platform
