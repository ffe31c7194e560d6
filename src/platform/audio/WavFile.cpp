/*
 * Turns the bytes of a RIFF/WAVE file into float samples. ParseWav walks the chunks once and only
 * notes the format fields and where the sample data lies; the format is judged after the walk, and
 * no sample is decoded before it has passed. DecodeSample relies on that order, because it checks
 * nothing itself. A fault is thrown as an AssetError whose text starts with the source name.
 */
#include "platform/audio/WavFile.h"

#include <cmath>
#include <cstring>

#include "platform/core/Assets.h"

namespace platform {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
constexpr std::uint32_t kMaxFrequency = 384000;

// Both readers build little-endian values byte by byte, so they work at odd addresses and on a
// host of either byte order.
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t U32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

struct Format {
    std::uint16_t tag = 0;
    std::uint16_t channels = 0;
    std::uint32_t frequency = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bits = 0;
};

// Expects a tag and bit depth that ParseWav has accepted: another float depth would be read as 64
// bits, another integer depth as 32. Integers are divided by half their range, so for 16 bits
// -32768 becomes -1 and 32767 about 0.99997.
float DecodeSample(const std::uint8_t* p, const Format& f) {
    if (f.tag == kFormatFloat) {
        if (f.bits == 32) {
            float v;
            std::uint32_t u = U32(p);
            std::memcpy(&v, &u, sizeof v);
            return v;
        }
        std::uint64_t u = static_cast<std::uint64_t>(U32(p)) | (static_cast<std::uint64_t>(U32(p + 4)) << 32);
        double v;
        std::memcpy(&v, &u, sizeof v);
        return static_cast<float>(v);
    }
    switch (f.bits) {
        // 8-bit samples are unsigned with silence at 128: 0 gives -1 and 255 gives 127/128.
        case 8: return (static_cast<int>(p[0]) - 128) / 128.0f;
        case 16: return static_cast<std::int16_t>(U16(p)) / 32768.0f;
        case 24: {
            std::int32_t v = static_cast<std::int32_t>(p[0] | (p[1] << 8) | (p[2] << 16));
            // Sign extension by hand: 0xFFFFFF is 16777215, and less 16777216 it becomes -1.
            if (v & 0x800000) v -= 0x1000000;
            return static_cast<float>(v) / 8388608.0f;
        }
        // Divided as double, since a float cannot hold every 32-bit integer; the value is rounded
        // once, at the cast.
        default: return static_cast<float>(static_cast<std::int32_t>(U32(p)) / 2147483648.0);
    }
}

}  // namespace

PcmSound ParseWav(std::span<const std::uint8_t> bytes, const std::string& source) {
    auto fail = [&source](const std::string& what) -> AssetError { return AssetError(source + ": " + what); };
    if (bytes.size() < 12) throw fail("too short to be a WAV file (" + std::to_string(bytes.size()) + " bytes)");
    if (std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        throw fail("not a RIFF/WAVE file");

    Format fmt;
    bool haveFormat = false;
    const std::uint8_t* data = nullptr;
    std::uint32_t dataSize = 0;
    std::size_t at = 12;
    // Fewer than eight bytes at the end cannot hold a chunk header and are ignored.
    while (at + 8 <= bytes.size()) {
        const std::uint8_t* chunk = bytes.data() + at;
        const std::string id(reinterpret_cast<const char*>(chunk), 4);
        const std::uint32_t size = U32(chunk + 4);
        const std::size_t remaining = bytes.size() - at - 8;
        // Once this has passed, the whole chunk body lies inside the buffer, so the reads below
        // need only check the size the chunk claims.
        if (size > remaining)
            throw fail("chunk '" + id + "' claims " + std::to_string(size) + " bytes but only " +
                       std::to_string(remaining) + " remain (the file is truncated)");
        const std::uint8_t* body = chunk + 8;
        if (id == "fmt ") {
            if (size < 16) throw fail("fmt chunk too short (" + std::to_string(size) + " bytes)");
            fmt.tag = U16(body);
            fmt.channels = U16(body + 2);
            fmt.frequency = U32(body + 4);
            fmt.blockAlign = U16(body + 12);
            fmt.bits = U16(body + 14);
            if (fmt.tag == kFormatExtensible) {
                if (size < 40) throw fail("extensible fmt chunk too short (" + std::to_string(size) + " bytes)");
                fmt.tag = U16(body + 24);  // the sub-format GUID begins with the plain format tag
            }
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) throw fail("data chunk comes before the fmt chunk");
            data = body;
            dataSize = size;
        }
        // A chunk of 5 bytes at offset 12 puts the next one at 12 + 8 + 5 + 1 = 26. Chunks with
        // other ids are skipped by the same step.
        at += 8 + static_cast<std::size_t>(size) + (size & 1u);  // chunks are padded to even sizes
    }
    if (!haveFormat) throw fail("no fmt chunk");
    // An empty data chunk passes, because its body pointer is set all the same; the result then
    // has no samples.
    if (!data) throw fail("no data chunk");

    const bool pcm = fmt.tag == kFormatPcm && (fmt.bits == 8 || fmt.bits == 16 || fmt.bits == 24 || fmt.bits == 32);
    const bool flt = fmt.tag == kFormatFloat && (fmt.bits == 32 || fmt.bits == 64);
    if (!pcm && !flt)
        throw fail("unsupported sample format (format tag " + std::to_string(fmt.tag) + ", " + std::to_string(fmt.bits) +
                   " bits); expected 8/16/24/32-bit PCM or 32/64-bit float");
    if (fmt.channels < 1 || fmt.channels > 2)
        throw fail(std::to_string(fmt.channels) + " channels; only mono and stereo are supported");
    if (fmt.frequency < 1 || fmt.frequency > kMaxFrequency)
        throw fail("sample rate " + std::to_string(fmt.frequency) + " out of range 1.." + std::to_string(kMaxFrequency));
    // Never zero here, as the checks above leave at least one channel and 8 bits; 16-bit stereo
    // gives 2 * 2 = 4.
    const unsigned frameBytes = fmt.channels * (fmt.bits / 8u);
    if (fmt.blockAlign != frameBytes)
        throw fail("block align " + std::to_string(fmt.blockAlign) + " does not match " + std::to_string(fmt.channels) +
                   " channels of " + std::to_string(fmt.bits) + " bits");
    if (dataSize % frameBytes != 0)
        throw fail("data chunk size " + std::to_string(dataSize) + " is not a whole number of " +
                   std::to_string(frameBytes) + "-byte frames");

    PcmSound out;
    out.channels = fmt.channels;
    out.frequency = static_cast<int>(fmt.frequency);
    // Counts single samples, not frames: 400 bytes of 16-bit stereo are 200 samples in 100 frames.
    const std::size_t count = dataSize / (fmt.bits / 8u);
    out.samples.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const float v = DecodeSample(data + i * (fmt.bits / 8u), fmt);
        if (!std::isfinite(v)) throw fail("sample " + std::to_string(i) + " is not a finite number");
        out.samples[i] = v;
    }
    return out;
}

}  // namespace platform
