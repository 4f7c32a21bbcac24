/*
 * Stores volume and mute separately, and calls ApplyVolume after each set, even when the value is
 * unchanged.
 */
#include "platform/AudioPlayer.h"

#include <algorithm>

namespace platform {

void AudioPlayer::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    ApplyVolume();
}

void AudioPlayer::SetMuted(bool muted) {
    muted_ = muted;
    ApplyVolume();
}

}  // namespace platform
