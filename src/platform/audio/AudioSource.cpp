/*
 * Plays one main clip plus a list of overlapping one-shots, each a voice with a fractional
 * position in clip frames. The control methods only change state; voices sound and advance in Mix,
 * which the mixer calls while the source is registered, from OnEnable to OnDisable. Volume, pitch
 * and mute are read at each Mix, so changes reach voices already playing.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioMixer.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

namespace platform {

MECHA_COMPONENT(AudioSource) {
    t.Field("clip", &AudioSource::clip);
    t.Field("volume", &AudioSource::volume);
    t.Field("pitch", &AudioSource::pitch);
    t.Field("loop", &AudioSource::loop);
    t.Field("mute", &AudioSource::mute);
    t.Field("playOnAwake", &AudioSource::playOnAwake);
    t.Field("ignoreListenerVolume", &AudioSource::ignoreListenerVolume);
    t.Op("Play", &AudioSource::Play);
    t.Op("Stop", &AudioSource::Stop);
    t.Op("Pause", &AudioSource::Pause);
    t.Op("UnPause", &AudioSource::UnPause);
    t.Op("PlayOneShot", &AudioSource::PlayOneShotNamed);
}

namespace {
// std::clamp lets NaN through, and a single NaN would spread into the mix shared by all sources.
float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }
}  // namespace

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        engine().log().Warning("AudioSource on " + gameObject()->Path() + ": cannot play while inactive or disabled");
        return;
    }
    paused_ = false;
    // The voice keeps its own reference, so assigning another clip to the field has no effect
    // until the next Play.
    main_.clip = clip;
    main_.position = 0;
    main_.scale = 1.0f;
    playing_ = clip.get() != nullptr && clip.get()->samples() > 0;
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    main_.position = 0;
    oneShots_.clear();
}

void AudioSource::Pause() {
    if (playing_ || !oneShots_.empty()) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
    if (!oneShot) {
        engine().log().Warning("AudioSource on " + gameObject()->Path() + ": PlayOneShot without a clip");
        return;
    }
    if (!isActiveAndEnabled()) {
        engine().log().Warning("AudioSource on " + gameObject()->Path() + ": cannot play while inactive or disabled");
        return;
    }
    if (oneShot->samples() == 0) return;
    // When the list is full the oldest one-shot, at the front, gives way to the new one.
    if (static_cast<int>(oneShots_.size()) >= kMaxOneShots) oneShots_.erase(oneShots_.begin());
    oneShots_.push_back(Voice{Ref<AudioClip>(oneShot), 0.0, std::max(0.0f, Finite(volumeScale))});
    // This also resumes a paused main clip and any paused one-shots.
    paused_ = false;
}

void AudioSource::PlayOneShotNamed(const std::string& clipName) {
    try {
        PlayOneShot(&engine().System<Assets>().Get<AudioClip>("clip", clipName));
    } catch (const AssetError& e) {
        engine().log().Warning("AudioSource on " + gameObject()->Path() + ": PlayOneShot: " + e.what());
    }
}

bool AudioSource::isPlaying() const { return !paused_ && (playing_ || !oneShots_.empty()); }

float AudioSource::time() const {
    const AudioClip* c = main_.clip.get();
    return c && playing_ ? static_cast<float>(main_.position / c->frequency()) : 0.0f;
}

// Works on the main voice's clip, or on the assigned one before any Play. Play resets the
// position, so a time set beforehand is lost.
void AudioSource::SetTime(float seconds) {
    const AudioClip* c = main_.clip.get();
    if (!c) c = clip.get();
    if (!c) return;
    main_.position = std::clamp(static_cast<double>(Finite(seconds)) * c->frequency(), 0.0, static_cast<double>(c->samples()));
}

void AudioSource::OnEnable() {
    engine().System<AudioMixer>().Add(*this);
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
    if (AudioMixer* mixer = engine().FindSystem<AudioMixer>()) mixer->Remove(*this);
}

// Adds one voice to out and returns false once it has ended, which tells Mix to retire it. step is
// the number of clip frames per output frame; values between two clip frames are interpolated
// linearly.
bool AudioSource::MixVoice(Voice& v, bool looping, float gain, double step, float* out, int frames) {
    const AudioClip* c = v.clip.get();
    if (!c || c->samples() == 0) return false;
    const int n = c->samples();
    const double length = n;
    // A muted sound must still end on time, so its position advances by the whole block.
    if (gain <= 0.0f) {  // silent: just move on
        v.position += step * frames;
        if (v.position < length) return true;
        if (!looping) return false;
        // A block can span several loops: position 2500 in a clip of 1000 frames becomes 500,
        // where one subtraction would still leave it past the end.
        v.position = std::fmod(v.position, length);
        return true;
    }
    const float* d = c->data().data();
    const int ch = c->channels();
    for (int i = 0; i < frames; ++i) {
        if (v.position >= length) {
            if (!looping) return false;
            v.position = std::fmod(v.position, length);
        }
        const int i0 = static_cast<int>(v.position);
        const float frac = static_cast<float>(v.position - i0);
        // The last frame blends into the first when looping, for a seamless join; otherwise it is
        // repeated, which avoids reading past the data.
        const int i1 = i0 + 1 < n ? i0 + 1 : (looping ? 0 : i0);
        const float l0 = d[i0 * ch], l1 = d[i1 * ch];
        const float left = l0 + (l1 - l0) * frac;
        float right = left;
        if (ch == 2) {
            const float r0 = d[i0 * ch + 1], r1 = d[i1 * ch + 1];
            right = r0 + (r1 - r0) * frac;
        }
        out[2 * i] += left * gain;
        out[2 * i + 1] += right * gain;
        v.position += step;
    }
    // Checked again after the block, so a clip that ends exactly here is reported now and not one
    // block late.
    if (v.position < length) return true;
    if (!looping) return false;
    v.position = std::fmod(v.position, length);
    return true;
}

void AudioSource::Mix(float* out, int frames, int rate, float listenerVolume) {
    if (paused_ || (!playing_ && oneShots_.empty())) return;
    // Pitch 0 gives a step of 0: the voice stays in place and still counts as playing.
    const float p = std::clamp(Finite(pitch), 0.0f, kMaxPitch);
    float gain = mute ? 0.0f : std::clamp(Finite(volume), 0.0f, 1.0f);
    if (!ignoreListenerVolume) gain *= std::max(0.0f, Finite(listenerVolume));
    if (playing_) {
        const AudioClip* c = main_.clip.get();
        // A 44100 Hz clip at pitch 1 on a 48000 Hz device advances 0.91875 clip frames per output
        // frame.
        const double step = c ? static_cast<double>(p) * c->frequency() / rate : 0.0;
        if (!MixVoice(main_, loop, gain, step, out, frames)) {
            playing_ = false;
            main_.position = 0;
        }
    }
    // The index moves on only when the voice stays, since erasing shifts the next one into its
    // place.
    for (std::size_t i = 0; i < oneShots_.size();) {
        Voice& v = oneShots_[i];
        const AudioClip* c = v.clip.get();
        const double step = c ? static_cast<double>(p) * c->frequency() / rate : 0.0;
        if (MixVoice(v, false, gain * v.scale, step, out, frames)) ++i;
        else oneShots_.erase(oneShots_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

}  // namespace platform
