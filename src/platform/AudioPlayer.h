#pragma once
// One audio player: plays one sound at a time, by resource path ("Audio/Tap" is the file
// Resources/Audio/Tap.ogg or .wav under the resource root), with its own volume and mute.
// Owned by Audio (one for music, one for effects); game code only borrows it. Main thread only.
// Whether a request made while a sound plays is dropped or replaces it is the caller's choice:
// Play always replaces, IsPlaying tells the caller what is going on.
#include <string>
#include <string_view>

namespace platform {

class AudioPlayer {
public:
    virtual ~AudioPlayer() = default;

    // Starts the sound, replacing the one playing. False (and nothing plays) when it cannot be loaded.
    virtual bool Play(std::string_view path, bool loop) = 0;
    virtual void Stop() = 0;
    virtual bool IsPlaying() const = 0;
    // Once per frame with the unscaled frame time; only simulated players need it.
    virtual void Update(float /*seconds*/) {}

    // 0..1, clamped. A muted player keeps its volume and sounds again at it when unmuted.
    void SetVolume(float volume);
    float Volume() const { return volume_; }
    void SetMuted(bool muted);
    bool IsMuted() const { return muted_; }

protected:
    float EffectiveVolume() const { return muted_ ? 0.0f : volume_; }
    // Called whenever the effective volume may have changed.
    virtual void ApplyVolume() = 0;

private:
    float volume_ = 1.0f;
    bool muted_ = false;
};

}  // namespace platform
