#pragma once
// A texture asset of the data folder, named by materials and by components
// that swap textures. One name, three sources, looked up in this order:
//
//   data/textures/NAME.png   an image (RGBA or RGB, decoded on first draw;
//                            loading checks its header, so a scene naming a
//                            missing or broken image fails at load)
//   data/textures/NAME.json  a procedural description, made into pixels at
//                            load and kept (the kinds are in ProceduralTexture.h)
//                            or {"kind": "renderTexture", "width": 256, "height": 256}:
//                            an image a camera draws into (Camera.targetTexture)
//                            and UI shows (a mini-map)
//
// Textures repeat (wrap) and filter linearly unless the description says
// "filter": "point". Scene files refer to one as "Name" or {"texture": "Name"}.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/FieldCodec.h"
#include "platform/core/Object.h"

namespace platform {

// 8-bit RGBA pixels, rows from the top of the image down.
struct ImageData {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    bool empty() const { return width <= 0 || height <= 0; }
};

class Texture final : public Object {
public:
    enum class Source { File, Pixels, RenderTarget };

    // An image file, decoded on first use of pixels().
    Texture(std::string name, std::filesystem::path file);
    // Pixels made in code or from a description.
    Texture(std::string name, ImageData pixels);
    // A render target of the given size (at least 1 x 1).
    static std::unique_ptr<Texture> RenderTarget(std::string name, int width, int height);

    const std::string& name() const { return name_; }
    Source source() const { return source_; }
    bool isRenderTexture() const { return source_ == Source::RenderTarget; }
    // Empty for textures not read from an image file.
    const std::filesystem::path& file() const { return file_; }
    bool pointFilter = false;

    // The pixels (decoded once for files). A file that cannot be decoded
    // yields a 2 x 2 magenta image and error() says why. Render targets have none.
    const ImageData& pixels() const;
    const std::string& error() const { return error_; }
    // Size in pixels (for files, read from the header at load).
    int width() const { return width_; }
    int height() const { return height_; }
    void SetSize(int width, int height) { width_ = width, height_ = height; }

private:
    std::string name_;
    std::filesystem::path file_;
    Source source_;
    mutable int width_ = 0;
    mutable int height_ = 0;
    mutable ImageData pixels_;
    mutable bool decoded_ = false;
    mutable std::string error_;
};

namespace codec {
// The asset name of "Name" or {"texture": "Name"}; throws FieldError otherwise.
std::string TextureName(const json& j);
}  // namespace codec

template <>
struct FieldCodec<Ref<Texture>> {
    static std::string TypeName() { return "texture"; }
    static void Read(const json& j, Ref<Texture>& out, ReadContext& ctx);
    static json Write(const Ref<Texture>& t) { return t ? json{{"texture", t.get()->name()}} : json(nullptr); }
    static void Copy(Ref<Texture>& dst, const Ref<Texture>& src, const RefRemap&) { dst = src; }
};

}  // namespace platform
