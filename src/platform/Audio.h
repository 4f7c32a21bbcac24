#pragma once
// The audio device and its two players: one for music, one for effect sounds. Until Open
// (and after Close) both are null players, so game code may call them at any time; headless
// runs keep them. Open(Mixer) falls back to the null players, with a log line, when the machine
// has no usable sound device. Main thread only; the players live as long as the backend.
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/AudioPlayer.h"

namespace platform {

enum class AudioBackend { Null, Mixer };

class Audio {
public:
    static Audio& Instance();
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // Returns the backend actually in use.
    AudioBackend Open(AudioBackend wanted);
    void Close();
    AudioBackend Backend() const { return backend_; }

    AudioPlayer& Music() { return *music_; }
    AudioPlayer& Effects() { return *effects_; }
    // Once per frame with the unscaled frame time.
    void Update(float seconds);

    // The sound file for a resource path: the path itself when it names an existing file under
    // the resource root, else the path with ".ogg", then ".wav". Nothing when none exists.
    static std::optional<std::filesystem::path> FindSoundFile(std::string_view path);

private:
    Audio();

    AudioBackend backend_ = AudioBackend::Null;
    std::unique_ptr<AudioPlayer> music_;
    std::unique_ptr<AudioPlayer> effects_;
};

}  // namespace platform
