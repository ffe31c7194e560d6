/*
 * Loads sound files into AudioClip objects and ties clips to the asset library and to scene JSON.
 * The loader registered for kind "clip" checks the name, picks a file and calls LoadFile, which
 * parses a WAV or synthesises from a JSON definition. Both routes end in the constructor, whose
 * checks hold for a clip from any source. The field codec stores only a clip's name and gets the
 * object back through the asset lookup.
 */
#include "platform/audio/AudioClip.h"

#include <fstream>
#include <iterator>

#include "platform/audio/SoundSynth.h"
#include "platform/audio/WavFile.h"
#include "platform/core/Assets.h"
#include "platform/core/JsonText.h"

namespace platform {

namespace {

constexpr int kMaxFrequency = 384000;

// Binary mode keeps line-end translation from altering sample data; shown is used only in the
// error text.
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file, const std::string& shown) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw AssetError(shown + ": cannot be opened");
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The asset kind "clip": sounds/NAME.wav, else sounds/NAME.json.
[[maybe_unused]] const bool kRegistered = [] {
    // Runs during static initialisation; the constant exists only to trigger it, hence
    // maybe_unused.
    Assets::RegisterKind("clip", [](Assets& assets, const std::string& name) {
        // The name is joined to the sounds folder: an absolute path would replace that folder in
        // the join and '..' would climb out of it. A subfolder such as 'ui/click' is accepted.
        if (name.empty() || name.find("..") != std::string::npos || name.front() == '/')
            throw AssetError("clip '" + name + "': not a valid sound name");
        const std::filesystem::path dir = assets.dataDir() / "sounds";
        // The order decides when both files exist: the WAV wins.
        for (const char* ext : {".wav", ".json"}) {
            const std::filesystem::path file = dir / (name + ext);
            if (std::filesystem::exists(file)) {
                Assets::Loaded loaded;
                auto clip = AudioClip::LoadFile(file, name);
                // Taken before the move below, which leaves clip empty.
                loaded.object = clip.get();
                loaded.owned = std::move(clip);
                return loaded;
            }
        }
        throw AssetError("clip '" + name + "': neither sounds/" + name + ".wav nor sounds/" + name + ".json in " +
                         assets.dataDir().string());
    });
    return true;
}();

}  // namespace

// The channel count is checked first because the later lines divide by it. With 2 channels, 7
// samples are refused and 8 make 4 frames.
AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<float> samples)
    : name_(std::move(name)), channels_(channels), frequency_(frequency), frames_(0), data_(std::move(samples)) {
    if (channels_ < 1 || channels_ > kMaxChannels)
        throw AssetError("clip '" + name_ + "': " + std::to_string(channels_) + " channels; only mono and stereo");
    if (frequency_ < 1 || frequency_ > kMaxFrequency)
        throw AssetError("clip '" + name_ + "': sample rate " + std::to_string(frequency_) + " out of range");
    if (data_.size() % static_cast<std::size_t>(channels_) != 0)
        throw AssetError("clip '" + name_ + "': " + std::to_string(data_.size()) + " samples are not whole frames of " +
                         std::to_string(channels_) + " channels");
    frames_ = static_cast<int>(data_.size() / static_cast<std::size_t>(channels_));
}

std::unique_ptr<AudioClip> AudioClip::LoadFile(const std::filesystem::path& file, const std::string& name) {
    // Only the last folder and the file name, such as 'sounds/punch.wav', go into messages.
    const std::string shown = file.parent_path().filename().string() + "/" + file.filename().string();
    PcmSound pcm;
    // The comparison is case-sensitive, so '.WAV' ends in the error below.
    if (file.extension() == ".wav") {
        const auto bytes = ReadBytes(file, shown);
        pcm = ParseWav(bytes, shown);
    } else if (file.extension() == ".json") {
        const auto bytes = ReadBytes(file, shown);
        nlohmann::json def;
        JsonTextError error;
        if (!ParseJsonText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), def, error))
            throw AssetError(shown + ": not valid JSON (" + error.message + ")");
        pcm = SoundSynth::Synthesize(def, shown);
    } else {
        throw AssetError(shown + ": not a sound file (expected .wav or .json)");
    }
    return std::make_unique<AudioClip>(name, pcm.channels, pcm.frequency, std::move(pcm.samples));
}

void FieldCodec<Ref<AudioClip>>::Read(const json& j, Ref<AudioClip>& out, ReadContext& ctx) {
    if (j.is_null()) {
        out = nullptr;
        return;
    }
    // Demands exactly one key, so a misspelt or extra key is reported instead of ignored.
    if (!j.is_object() || j.size() != 1 || !j.contains("clip") || !j["clip"].is_string())
        codec::Fail("null or {\"clip\": \"Name\"}", j);
    Object& asset = ctx.ResolveAsset("clip", j["clip"].get<std::string>());
    // The lookup returns a plain Object, so its type is checked before it is stored.
    auto* clip = dynamic_cast<AudioClip*>(&asset);
    if (!clip) throw FieldError("asset '" + j["clip"].get<std::string>() + "' is not a sound clip");
    out = Ref<AudioClip>(clip);
}

// Mirrors Read: an empty reference becomes null, otherwise the name under which the clip was
// loaded.
json FieldCodec<Ref<AudioClip>>::Write(const Ref<AudioClip>& clip) {
    if (!clip) return nullptr;
    return json{{"clip", clip.get()->name()}};
}

}  // namespace platform
