// Fuzz target: scene and template files through the loader, with the game's
// components and its shipped templates, models and assets to refer to. Every
// input is loaded as a scene and again as a template; a fault must come back
// as a listed message, never as a crash, a hang or a leak.
#include <cstddef>
#include <cstdint>

#include "FuzzFiles.h"
#include "platform/core/Assets.h"
#include "platform/core/GameObject.h"
#include "platform/scene/SceneLoader.h"
#include "support/GlobalState.h"
#include "support/QuietEngine.h"

namespace {

void LoadAs(const std::filesystem::path& file, platform::SceneBuilder::Kind kind) {
    testsupport::ScopedGlobalState state;
    testsupport::QuietEngine engine;
    platform::LoadResult result = platform::LoadTree(engine, file, "scenes/Fuzzed.json", kind);
    // A faulty file leaves nothing; a good one hands back its roots outside
    // the scene, which the engine's end removes with everything else.
    if (!result.ok() && !result.roots.empty()) __builtin_trap();
    for (const std::string& fault : result.faults)
        if (fault.empty()) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::UseGameData();
    const std::filesystem::path file = fuzz::ScratchDir() / "scenes" / "Fuzzed.json";
    fuzz::WriteFile(file, data, size);
    LoadAs(file, platform::SceneBuilder::Kind::Scene);
    LoadAs(file, platform::SceneBuilder::Kind::Template);
    return 0;
}
