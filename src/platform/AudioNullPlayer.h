#pragma once
// The headless audio player: takes every call a real player takes, plays nothing and counts
// the calls so tests can see what the game asked for. A started sound "plays" for a simulated
// length of time (advanced by Update) so that callers that wait for a free player behave as
// they do with sound; a looping sound plays until stopped.
#include <string>
#include <string_view>

#include "platform/AudioPlayer.h"

namespace platform {

class AudioNullPlayer : public AudioPlayer {
public:
    static constexpr float DEFAULT_SIMULATED_LENGTH = 0.5f;

    bool Play(std::string_view path, bool loop) override;
    void Stop() override;
    bool IsPlaying() const override { return playing_; }
    void Update(float seconds) override;

    // Seconds a non-looping sound counts as playing; 0 makes it end at the next Update.
    void SetSimulatedLength(float seconds) { simulatedLength_ = seconds; }

    int PlayCount() const { return playCount_; }
    int StopCount() const { return stopCount_; }
    int VolumeChangeCount() const { return volumeChangeCount_; }
    const std::string& LastPath() const { return lastPath_; }
    bool LastLoop() const { return lastLoop_; }
    void ResetCounts();

protected:
    void ApplyVolume() override { ++volumeChangeCount_; }

private:
    float simulatedLength_ = DEFAULT_SIMULATED_LENGTH;
    float remaining_ = 0.0f;
    bool playing_ = false;
    bool looping_ = false;
    int playCount_ = 0;
    int stopCount_ = 0;
    int volumeChangeCount_ = 0;
    std::string lastPath_;
    bool lastLoop_ = false;
};

}  // namespace platform
