/*
 * Simulates playback with a countdown that Play restarts and Update runs down, while counters
 * record the requests.
 */
#include "platform/AudioNullPlayer.h"

namespace platform {

bool AudioNullPlayer::Play(std::string_view path, bool loop) {
    ++playCount_;
    lastPath_.assign(path);  // keeps its buffer: a sound played every tick allocates nothing
    lastLoop_ = loop;
    playing_ = true;
    looping_ = loop;
    remaining_ = simulatedLength_;
    return true;
}

void AudioNullPlayer::Stop() {
    ++stopCount_;
    playing_ = false;
}

void AudioNullPlayer::Update(float seconds) {
    // Looping sounds never count down, so only Stop or a later non-looping Play can end them.
    if (!playing_ || looping_) return;
    remaining_ -= seconds;
    if (remaining_ <= 0.0f) playing_ = false;
}

// Clears the records only; a sound in progress goes on.
void AudioNullPlayer::ResetCounts() {
    playCount_ = stopCount_ = volumeChangeCount_ = 0;
    lastPath_.clear();
    lastLoop_ = false;
}

}  // namespace platform
