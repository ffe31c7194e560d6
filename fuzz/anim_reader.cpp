// Fuzz target: animation files, read as a clip and as a controller (whose
// states may name the game's own clips). A fault must be an AssetError
// naming the file, never a crash.
#include <cstddef>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "FuzzFiles.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Assets.h"
#include "platform/core/JsonText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    nlohmann::json doc;
    platform::JsonTextError error;
    if (!platform::ParseJsonText(fuzz::AsText(data, size), doc, error)) {
        if (error.message.empty()) __builtin_trap();
        return 0;
    }
    try {
        auto clip = platform::AnimationClip::FromJson(doc, "Fuzzed", "anims/clips/Fuzzed.json");
        if (!clip) __builtin_trap();
    } catch (const platform::AssetError&) {
    }
    try {
        auto controller = platform::AnimatorController::FromJson(doc, "Fuzzed", "anims/Fuzzed.json",
                                                                  fuzz::GameDataDir() / "anims" / "clips");
        if (!controller) __builtin_trap();
    } catch (const platform::AssetError&) {
    }
    return 0;
}
