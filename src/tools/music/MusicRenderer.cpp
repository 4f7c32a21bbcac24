/*
 * Turns a score into samples, and samples into a WAV file. Render loads the soundfont into a new
 * synthesiser and sets up the channels, then walks the time-sorted note-ons and note-offs that
 * EventsOf makes from the score, sending those that are due and rendering audio up to the next
 * one. It renders past the score's end, adds that excess onto the start, scales the loop by its
 * peak and converts it to 16 bits. WriteWav needs nothing from the renderer but the finished Pcm.
 */
#include "tools/music/MusicRenderer.h"

#include <fluidsynth.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <tuple>

namespace tools::music {
namespace {

// Long enough for the reverb and the slowest release of the soundfont's strings to die away.
constexpr double TAIL_SECONDS = 4.0;
// The loudest sample of every track, a little under full scale.
constexpr float PEAK_LEVEL = 0.89f;
// Upper bound for one write; Render cuts a block shorter where the next event or the end of the
// buffer comes first.
constexpr size_t RENDER_BLOCK = 512;

struct MidiEvent {
    int64_t frame;
    int32_t on;  // 0 before 1, so a note repeated on the same key is released first
    int32_t channel;
    int32_t key;
    int32_t velocity;

    auto Order() const { return std::tie(frame, on, channel, key); }
};

struct SynthDeleter {
    void operator()(fluid_synth_t* synth) const { delete_fluid_synth(synth); }
};
struct SettingsDeleter {
    void operator()(fluid_settings_t* settings) const { delete_fluid_settings(settings); }
};

// Splits each note into an on and an off event at absolute frames. At tempo 120 and 44100 Hz a
// beat is 60 / 120 * 44100 = 22050 frames, so a note at beat 1.5 starts at frame 33075. Both ends
// are rounded from the beat position itself, so rounding errors do not add up along the track.
std::vector<MidiEvent> EventsOf(const MusicScore& score, int32_t sampleRate) {
    double framesPerBeat = 60.0 / score.tempo * sampleRate;
    std::vector<MidiEvent> events;
    events.reserve(score.notes.size() * 2);
    for (const NoteEvent& note : score.notes) {
        auto start = static_cast<int64_t>(std::llround(note.beat * framesPerBeat));
        auto end = static_cast<int64_t>(std::llround((note.beat + note.beats) * framesPerBeat));
        events.push_back({start, 1, note.channel, note.key, note.velocity});
        // The release comes at least one frame after the start. In a shared frame it would sort
        // before its own note-on, and the note would then never be released.
        events.push_back({std::max(end, start + 1), 0, note.channel, note.key, 0});
    }
    std::sort(events.begin(), events.end(),
              [](const MidiEvent& a, const MidiEvent& b) { return a.Order() < b.Order(); });
    return events;
}

}  // namespace

MusicRenderer::MusicRenderer(std::filesystem::path soundfont, int32_t sampleRate)
    : soundfont_(std::move(soundfont)), sampleRate_(sampleRate) {
    if (!fluid_is_soundfont(soundfont_.c_str()))
        throw std::runtime_error(fmt::format("{}: not a readable soundfont", soundfont_.string()));
}

Pcm MusicRenderer::Render(const MusicScore& score) const {
    std::unique_ptr<fluid_settings_t, SettingsDeleter> settings(new_fluid_settings());
    fluid_settings_setnum(settings.get(), "synth.sample-rate", sampleRate_);
    fluid_settings_setnum(settings.get(), "synth.gain", 0.5);
    fluid_settings_setint(settings.get(), "synth.polyphony", 512);
    fluid_settings_setint(settings.get(), "synth.cpu-cores", 1);
    fluid_settings_setint(settings.get(), "synth.reverb.active", 1);
    fluid_settings_setint(settings.get(), "synth.chorus.active", 0);
    // Declared after the settings so that it is destroyed before them: the synthesiser must not
    // outlive the settings it was made from.
    std::unique_ptr<fluid_synth_t, SynthDeleter> synth(new_fluid_synth(settings.get()));
    if (!synth || fluid_synth_sfload(synth.get(), soundfont_.c_str(), 1) == FLUID_FAILED)
        throw std::runtime_error(fmt::format("{}: the synthesiser cannot load it", soundfont_.string()));
    // Programs are chosen after the soundfont is loaded, because a program change picks its preset
    // from the loaded fonts.
    for (const ChannelSetup& channel : score.channels) {
        if (channel.channel != DRUM_CHANNEL)
            fluid_synth_program_change(synth.get(), channel.channel, channel.program);
        fluid_synth_cc(synth.get(), channel.channel, 7, channel.volume);
        fluid_synth_cc(synth.get(), channel.channel, 10, channel.pan);
        fluid_synth_cc(synth.get(), channel.channel, 91, channel.reverb);
    }

    auto loopFrames = static_cast<size_t>(std::llround(score.Seconds() * sampleRate_));
    auto tailFrames = static_cast<size_t>(TAIL_SECONDS * sampleRate_);
    size_t totalFrames = loopFrames + tailFrames;
    std::vector<float> left(totalFrames), right(totalFrames);
    std::vector<MidiEvent> events = EventsOf(score, sampleRate_);
    size_t next = 0;
    size_t frame = 0;
    while (frame < totalFrames) {
        while (next < events.size() && static_cast<size_t>(events[next].frame) <= frame) {
            const MidiEvent& e = events[next++];
            if (e.on)
                fluid_synth_noteon(synth.get(), e.channel, e.key, e.velocity);
            else
                fluid_synth_noteoff(synth.get(), e.channel, e.key);
        }
        // Events up to the current frame have been sent, so this one lies ahead. It may lie beyond
        // the buffer, which is why the count is also limited by the frames left.
        size_t until = next < events.size() ? static_cast<size_t>(events[next].frame) : totalFrames;
        size_t count = std::min({until - frame, RENDER_BLOCK, totalFrames - frame});
        if (count == 0) count = 1;
        fluid_synth_write_float(synth.get(), static_cast<int>(count), left.data() + frame, 0, 1,
                                right.data() + frame, 0, 1);
        frame += count;
    }

    // What rings past the last bar sounds over the first ones when the track loops.
    for (size_t i = 0; i < tailFrames && i < loopFrames; ++i) {
        left[i] += left[loopFrames + i];
        right[i] += right[loopFrames + i];
    }
    // The peak is measured after the tail is folded in, since the sums can be louder than either
    // part. A silent track keeps scale 1 instead of dividing by zero.
    float peak = 0.0f;
    for (size_t i = 0; i < loopFrames; ++i) peak = std::max({peak, std::abs(left[i]), std::abs(right[i])});
    float scale = peak > 0.0f ? PEAK_LEVEL / peak : 1.0f;
    Pcm pcm;
    pcm.sampleRate = sampleRate_;
    pcm.samples.resize(loopFrames * 2);
    auto toSample = [scale](float value) {
        return static_cast<int16_t>(std::lround(std::clamp(value * scale, -1.0f, 1.0f) * 32767.0f));
    };
    for (size_t i = 0; i < loopFrames; ++i) {
        pcm.samples[2 * i] = toSample(left[i]);
        pcm.samples[2 * i + 1] = toSample(right[i]);
    }
    return pcm;
}

void WriteWav(const std::filesystem::path& path, const Pcm& pcm) {
    auto put32 = [](std::string& out, uint32_t v) {
        for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    auto put16 = [](std::string& out, uint16_t v) {
        out += static_cast<char>(v & 0xff);
        out += static_cast<char>(v >> 8);
    };
    auto dataBytes = static_cast<uint32_t>(pcm.samples.size() * 2);
    std::string header = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make 36.
    put32(header, 36 + dataBytes);
    header += "WAVEfmt ";
    put32(header, 16);
    put16(header, 1);  // PCM
    put16(header, 2);  // stereo
    put32(header, static_cast<uint32_t>(pcm.sampleRate));
    // Bytes per second: two channels of two bytes make 4 per frame, so 44100 Hz gives 176400.
    put32(header, static_cast<uint32_t>(pcm.sampleRate) * 4);
    put16(header, 4);
    put16(header, 16);
    header += "data";
    put32(header, dataBytes);
    std::string body;
    body.reserve(dataBytes);
    for (int16_t s : pcm.samples) put16(body, static_cast<uint16_t>(s));
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << header << body;
    if (!file.flush()) throw std::runtime_error(fmt::format("{}: cannot be written", path.string()));
}

}  // namespace tools::music
