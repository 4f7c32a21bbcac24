#pragma once
// A piece of music as timed General MIDI notes: what a recipe expands to and what the renderer
// plays. Times are in beats from the start; the score's length is a whole number of bars, and a
// note that rings past the end is the loop's business (the renderer folds its tail back in).
#include <cstdint>
#include <string>
#include <vector>

namespace tools::music {

// MIDI channel 9 is the General MIDI percussion channel; every other channel plays a program.
constexpr int32_t DRUM_CHANNEL = 9;

struct ChannelSetup {
    int32_t channel = 0;
    int32_t program = 0;   // General MIDI program 0..127 (ignored on the drum channel)
    int32_t volume = 100;  // controller 7
    int32_t pan = 64;      // controller 10
    int32_t reverb = 40;   // controller 91
};

struct NoteEvent {
    double beat = 0.0;
    double beats = 0.0;
    int32_t channel = 0;
    int32_t key = 60;
    int32_t velocity = 80;
};

struct MusicScore {
    std::string name;
    double tempo = 120.0;  // beats per minute
    int32_t beatsPerBar = 4;
    int32_t bars = 0;
    std::vector<ChannelSetup> channels;
    std::vector<NoteEvent> notes;  // sorted by start, then channel, then key

    double Beats() const { return static_cast<double>(bars) * beatsPerBar; }
    double Seconds() const { return Beats() * 60.0 / tempo; }
};

}  // namespace tools::music
