#pragma once
// Plays a score through a General MIDI soundfont (FluidSynth) into 16-bit stereo samples that
// loop seamlessly: the reverb and release ringing past the last bar are added onto the first
// bars, and the whole is scaled to one peak level so every track sounds equally loud. Rendering
// is offline and single-threaded: the same score and soundfont give the same samples.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/music/MusicScore.h"

namespace tools::music {

struct Pcm {
    int32_t sampleRate = 44100;
    std::vector<int16_t> samples;  // interleaved left, right

    size_t Frames() const { return samples.size() / 2; }
};

class MusicRenderer {
public:
    // Throws naming the file when it is not a soundfont.
    explicit MusicRenderer(std::filesystem::path soundfont, int32_t sampleRate = 44100);

    // Each score gets a fresh synthesiser, so no reverb or held note leaks from one to the next.
    Pcm Render(const MusicScore& score) const;

private:
    std::filesystem::path soundfont_;
    int32_t sampleRate_;
};

// A canonical 16-bit PCM WAV file; throws naming the file when it cannot be written.
void WriteWav(const std::filesystem::path& path, const Pcm& pcm);

}  // namespace tools::music
