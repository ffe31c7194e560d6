#pragma once
// What the fuzz targets share: a scratch folder of this process, where a
// target writes the bytes it was given as the file a reader expects.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/core/Assets.h"

namespace fuzz {

// A folder of this process under the system's temporary folder, made on first use.
inline const std::filesystem::path& ScratchDir() {
    static const std::filesystem::path dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "mecha-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        return std::filesystem::path(pattern);
    }();
    return dir;
}

// Writes `data` to `file` (a path inside the scratch folder), folders included.
inline void WriteFile(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) std::abort();
}

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The game's shipped data, so that templates, clips and sounds named by a
// fuzzed file resolve as they do in the game.
inline std::filesystem::path GameDataDir() { return std::filesystem::path(MECHA_SOURCE_DIR) / "data"; }

// Engines created from now on read the game's shipped data (set once per process).
inline void UseGameData() {
    static const bool done = (platform::Assets::SetDefaultDataDir(GameDataDir()), true);
    (void)done;
}

}  // namespace fuzz
