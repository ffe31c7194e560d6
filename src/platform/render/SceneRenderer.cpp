/*
 * Saves an image as a PNG, testing first for the failures it can name exactly.
 */
#include "platform/render/SceneRenderer.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <stb_image_write.h>

namespace platform {

bool WritePng(const ImageData& image, const std::string& file, std::string& error) {
    if (image.empty()) {
        error = file + ": nothing was drawn to save";
        return false;
    }
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(file).parent_path();
    // A bare file name has an empty parent and skips this test; passing `ec` keeps a failed lookup
    // from throwing.
    if (!parent.empty() && !std::filesystem::is_directory(parent, ec)) {
        error = file + ": no folder " + parent.string();
        return false;
    }
    // Cleared so that an error left by some earlier call is not reported as the reason.
    errno = 0;
    if (!stbi_write_png(file.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        error = file + ": cannot be written" + (errno ? std::string(" (") + std::strerror(errno) + ")" : "");
        return false;
    }
    return true;
}

}  // namespace platform
