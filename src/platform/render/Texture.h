#pragma once
// A texture asset: an image of the data folder, data/textures/NAME.png, named
// by materials and by components that swap textures. The GPU renderer reads
// the pixels when it first draws with it; loading here only checks that the
// file is there, so a scene naming a missing texture fails at load.
//
// Scene files refer to one as "Name" or {"texture": "Name"}.
#include <filesystem>
#include <string>

#include "platform/core/FieldCodec.h"
#include "platform/core/Object.h"

namespace platform {

class Texture final : public Object {
public:
    Texture(std::string name, std::filesystem::path file) : name_(std::move(name)), file_(std::move(file)) {}
    const std::string& name() const { return name_; }
    // Empty for textures made in code.
    const std::filesystem::path& file() const { return file_; }

private:
    std::string name_;
    std::filesystem::path file_;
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
