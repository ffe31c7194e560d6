#pragma once
// What field codecs see while an asset file of its own (a material, a texture
// description) is read: such files name no scene objects and no other assets.
#include <functional>
#include <string>

#include "platform/core/FieldCodec.h"

namespace platform {

class AssetFileContext final : public ReadContext {
public:
    explicit AssetFileContext(std::string what) : what_(std::move(what)) {}
    GameObject& ResolvePath(const std::string& path) override { throw FieldError(what_ + " cannot refer to " + path); }
    Object& ResolveAsset(const std::string& kind, const std::string& name) override {
        throw FieldError(what_ + " cannot refer to " + kind + " " + name);
    }
    void Defer(std::function<void()>) override {}

private:
    std::string what_;
};

}  // namespace platform
