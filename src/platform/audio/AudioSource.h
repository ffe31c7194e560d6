#pragma once
// A component that plays sound clips. Its main clip plays with Play (once or
// looping); PlayOneShot layers further clips over it, each played once with
// the source's current volume, pitch, mute and listener setting.
//
// - volume is 0..1; what is heard is volume × the listener volume
//   (AudioListener::volume) unless ignoreListenerVolume is set, so menus and
//   dialogues can stay audible while the game is muted.
// - pitch scales the playback rate: at 2 a clip plays twice as fast and ends
//   in half the time. It is clamped to 0..kMaxPitch (no reverse playback).
// - mute silences the source but its clips go on advancing.
// - playOnAwake plays the clip each time the source becomes active and enabled.
// - A source that stops being active and enabled stops all its clips.
// - Sound advances with unscaled time: a time scale of 0 does not pause it;
//   the game mutes through the listener volume and pauses sources itself.
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"

namespace platform {

class AudioSource : public Behaviour {
public:
    static constexpr float kMaxPitch = 3.0f;
    static constexpr int kMaxOneShots = 32;  // beyond this the oldest one-shot is cut

    Ref<AudioClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;
    bool ignoreListenerVolume = false;

    // Plays `clip` from its start (restarting it if it plays).
    void Play();
    // Stops the main clip and every one-shot.
    void Stop();
    // Holds everything where it is; UnPause goes on from there.
    void Pause();
    void UnPause();
    // Plays `oneShot` once over whatever plays, at volume × volumeScale (a
    // paused source resumes, so a click is never swallowed).
    void PlayOneShot(AudioClip* oneShot, float volumeScale = 1.0f);
    void PlayOneShot(const Ref<AudioClip>& oneShot, float volumeScale = 1.0f) { PlayOneShot(oneShot.get(), volumeScale); }
    // The named clip asset, for animation events and buttons.
    void PlayOneShotNamed(const std::string& clipName);

    // True while the main clip or any one-shot plays (a paused source is not playing).
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Position of the main clip in seconds.
    float time() const;
    void SetTime(float seconds);

    void OnEnable() override;
    void OnDisable() override;

    // For the mixer: adds this source's sound for `frames` stereo frames at
    // `rate` to `out`, advancing its clips. `listenerVolume` is the global one.
    void Mix(float* out, int frames, int rate, float listenerVolume);

private:
    struct Voice {
        Ref<AudioClip> clip;
        double position = 0;  // in frames of the clip
        float scale = 1.0f;
    };
    // Advances (and, unless silent, mixes) one voice; false once it has ended.
    static bool MixVoice(Voice& v, bool looping, float gain, double step, float* out, int frames);

    Voice main_;
    bool playing_ = false;
    bool paused_ = false;
    std::vector<Voice> oneShots_;
};

}  // namespace platform
