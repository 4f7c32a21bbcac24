/*
 * Turns a JSON recipe of instruments, chord sections and a form into one sorted list of timed
 * notes. ReadRecipe sets up the instruments, parses each section's chords once, then walks the
 * form and plays the section's parts anew at each occurrence. The part players count beats from
 * the section's start, and one shared ScoreWriter adds the section's offset. Failed checks end in
 * Place::Fail, which names the spot; ParsePitch and ChordTones know no place and throw
 * invalid_argument, which the At wrappers translate. Parts are checked only when played, so a
 * section the form leaves out has just its chords and the presence of its parts checked.
 */
#include "tools/music/MusicRecipe.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <utility>

namespace tools::music {
namespace {

// Slack for comparing beats and step counts, since lengths such as 1/3 are inexact in a double and
// their sums miss whole beats by a rounding error.
constexpr double EPSILON = 1e-6;

struct ChordSpan {
    double beat = 0.0;  // from the start of the section
    double beats = 0.0;
    std::string symbol;
};

// The chords lie in order and without gaps from beat 0 to the end of the last bar; ReadChords
// ensures this and ChordAt relies on it.
struct Section {
    int32_t bars = 0;
    std::vector<ChordSpan> chords;
    // Points into the recipe's JSON, which must outlive the section.
    const nlohmann::json* parts = nullptr;
};

// Where a recipe error is: the recipe, then as far as known the section and part.
struct Place {
    // A reference, so the string must outlive the Place.
    const std::string& source;
    std::string section;
    // Counted from 0, with -1 for no part; messages show it counted from 1.
    int32_t part = -1;

    // Being noreturn, it may stand as the last statement of a function that returns a value, as in
    // ParseBeats.
    [[noreturn]] void Fail(const std::string& what) const {
        std::string where = source;
        if (!section.empty()) where += fmt::format(", section \"{}\"", section);
        if (part >= 0) where += fmt::format(", part {}", part + 1);
        throw std::runtime_error(fmt::format("{}: {}", where, what));
    }
};

// Keeps empty pieces: "a||b" gives three and an empty text gives one. ReadChords skips the blank
// ones, while in a melody "C5+" fails because ParsePitch refuses the empty pitch.
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    std::string current;
    for (char c : text) {
        if (c == separator) {
            pieces.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    pieces.push_back(current);
    return pieces;
}

// Runs of blanks count as one separator, so no word is empty and blank text gives an empty list.
std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> words;
    std::string current;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\n') {
            if (!current.empty()) words.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) words.push_back(current);
    return words;
}

// "2", "0.5" or "1/3" beats.
double ParseBeats(std::string_view text, const Place& place) {
    std::string s(text);
    try {
        size_t used = 0;
        double value = 0.0;
        if (auto slash = s.find('/'); slash != std::string::npos) {
            double num = std::stod(s.substr(0, slash), &used);
            // stod stops at the first character it can't use, so the whole text must have been
            // consumed: "2x/3" uses 1 character of 2 and is refused.
            if (used != slash) throw std::invalid_argument(s);
            std::string den = s.substr(slash + 1);
            double d = std::stod(den, &used);
            if (used != den.size() || d == 0.0) throw std::invalid_argument(s);
            value = num / d;
        } else {
            value = std::stod(s, &used);
            if (used != s.size()) throw std::invalid_argument(s);
        }
        // Written as a negation so that NaN, which stod accepts, is refused along with 0 and
        // negative lengths.
        if (!(value > 0.0)) throw std::invalid_argument(s);
        return value;
    } catch (const std::logic_error&) {
        // logic_error is the base of both invalid_argument and the out_of_range stod throws for
        // huge values, so both end in this message.
        place.Fail(fmt::format("\"{}\" is not a length in beats", text));
    }
}

// A token "WHAT:LENGTH" split in two; the length is empty when not written.
std::pair<std::string, std::string> SplitLength(const std::string& token) {
    // A token that ends in a colon, such as "Dm:", also yields an empty length and counts as
    // having none.
    auto colon = token.find(':');
    if (colon == std::string::npos) return {token, ""};
    return {token.substr(0, colon), token.substr(colon + 1)};
}

int32_t ParsePitchAt(std::string_view text, const Place& place) {
    try {
        return ParsePitch(text);
    } catch (const std::invalid_argument& e) {
        place.Fail(e.what());
    }
}

std::vector<int32_t> ChordTonesAt(std::string_view symbol, int32_t octave, const Place& place) {
    try {
        return ChordTones(symbol, octave);
    } catch (const std::invalid_argument& e) {
        place.Fail(e.what());
    }
}

int32_t IntField(const nlohmann::json& object, const char* key, int32_t fallback, int32_t low, int32_t high,
                 const Place& place) {
    auto it = object.find(key);
    if (it == object.end()) return fallback;
    if (!it->is_number_integer()) place.Fail(fmt::format("\"{}\" must be a whole number", key));
    // Read as 64 bits so that a value such as 5000000000 fails the range check and is not cut down
    // to 32 bits first.
    auto value = it->get<int64_t>();
    if (value < low || value > high)
        place.Fail(fmt::format("\"{}\" is {}, not in {}..{}", key, value, low, high));
    return static_cast<int32_t>(value);
}

// Takes a JSON number or a text for ParseBeats; the text form allows fractions such as "1/3" that
// have no finite decimal.
double BeatsField(const nlohmann::json& object, const char* key, double fallback, const Place& place) {
    auto it = object.find(key);
    if (it == object.end()) return fallback;
    if (it->is_number()) {
        double value = it->get<double>();
        if (!(value > 0.0)) place.Fail(fmt::format("\"{}\" must be more than 0 beats", key));
        return value;
    }
    if (it->is_string()) return ParseBeats(it->get<std::string>(), place);
    place.Fail(fmt::format("\"{}\" must be a length in beats", key));
}

std::string StringField(const nlohmann::json& object, const char* key, const Place& place) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_string()) place.Fail(fmt::format("\"{}\" (text) is missing", key));
    return it->get<std::string>();
}

// "Dm | Dm | Bb:2 C:2 | A7": one chord per bar, or chords with lengths that fill the bar.
Section ReadChords(const std::string& text, int32_t beatsPerBar, const Place& place) {
    Section section;
    for (const std::string& bar : Split(text, '|')) {
        auto words = Words(bar);
        // Blank pieces are not bars, so "| Dm | A7 |" with outer bar lines still has two.
        if (words.empty()) continue;
        // Computed from the bar count rather than summed up, so rounding errors don't build up
        // over a long section.
        double barStart = static_cast<double>(section.bars) * beatsPerBar;
        double used = 0.0;
        for (const std::string& word : words) {
            auto [symbol, length] = SplitLength(word);
            ChordTonesAt(symbol, 4, place);  // refuses an unknown chord here, where it is written
            // Chords without a length each get the bar divided by the number of chords, not the
            // rest of it. In 4 beats "Dm A7" gives 2 and 2, but "Dm:3 A7" gives 3 and 2, which the
            // check below refuses.
            double beats =
                length.empty() ? static_cast<double>(beatsPerBar) / words.size() : ParseBeats(length, place);
            section.chords.push_back({barStart + used, beats, symbol});
            used += beats;
        }
        if (std::abs(used - beatsPerBar) > EPSILON)
            place.Fail(
                fmt::format("bar {} holds {} beats of chords, not {}", section.bars + 1, used, beatsPerBar));
        ++section.bars;
    }
    // Also guarantees at least one chord, without which ChordAt could not call back().
    if (section.bars == 0) place.Fail("\"chords\" has no bar");
    return section;
}

// The slack makes a beat a hair before a chord change belong to the new chord: with a change at
// beat 2, 1.9999999 already counts as past it. The last chord catches a beat that rounding puts at
// the section's end.
const ChordSpan& ChordAt(const Section& section, double beat) {
    for (const ChordSpan& span : section.chords)
        if (beat < span.beat + span.beats - EPSILON) return span;
    return section.chords.back();
}

// The drums flag decides which kinds of part PlayPart lets the instrument play.
struct Instrument {
    ChannelSetup setup;
    bool drums = false;
};

// The part players add their notes through this class, so the shift to the section's place in the
// piece and the key check happen in one spot.
class ScoreWriter {
public:
    explicit ScoreWriter(MusicScore& score) : score_(score) {}

    void Note(double beat, double beats, int32_t channel, int32_t key, int32_t velocity, const Place& place) {
        // The check is needed here because octave shifts and chord intervals can leave the range
        // after the root has passed ParsePitch. The velocity is not checked; callers keep it in
        // 1..127.
        if (key < 0 || key > 127) place.Fail(fmt::format("note {} is outside the MIDI range", key));
        score_.notes.push_back({offset_ + beat, beats, channel, key, velocity});
    }
    // Must be called before a form entry's parts are played, or their notes land on the previous
    // entry's beats.
    void SetOffset(double beats) { offset_ = beats; }

private:
    MusicScore& score_;
    double offset_ = 0.0;
};

// Holds every tone of a chord for the chord's whole span. Dm at the default octave 3 gives keys
// 50, 53 and 57. Equal neighbours are not joined, so "Dm | Dm" strikes the chord twice.
void PlayPad(const nlohmann::json& part, const Section& section, const Instrument& instrument,
             int32_t velocity, ScoreWriter& out, const Place& place) {
    int32_t octave = IntField(part, "octave", 3, 0, 8, place);
    for (const ChordSpan& span : section.chords)
        for (int32_t key : ChordTonesAt(span.symbol, octave, place))
            out.Note(span.beat, span.beats, instrument.setup.channel, key, velocity, place);
}

// Steps through the section on a fixed grid; the pattern runs on across chord changes.
template <typename StepFn>
void WalkSteps(const Section& section, int32_t beatsPerBar, double step, size_t patternLength,
               const Place& place, StepFn&& onStep) {
    double total = static_cast<double>(section.bars) * beatsPerBar;
    double steps = total / step;
    // The grid must end exactly with the section: 4 beats take 12 steps of 1/3, but steps of 0.3
    // would come to 13.33 and are refused.
    if (std::abs(steps - std::round(steps)) > EPSILON)
        place.Fail(fmt::format("a step of {} beats does not divide the section's {} beats", step, total));
    // Rounded, because a quotient just under 12 would lose its last step if cut off.
    auto count = static_cast<size_t>(std::llround(steps));
    // The beat is a product, not a running sum, so errors don't grow. A pattern of 3 over 8 steps
    // is read 0 1 2 0 1 2 0 1; its length must not be 0, so callers refuse empty patterns first.
    for (size_t i = 0; i < count; ++i) onStep(static_cast<double>(i) * step, i % patternLength);
}

void PlayArpeggio(const nlohmann::json& part, const Section& section, int32_t beatsPerBar,
                  const Instrument& instrument, int32_t velocity, ScoreWriter& out, const Place& place) {
    int32_t octave = IntField(part, "octave", 4, 0, 8, place);
    double step = BeatsField(part, "step", 0.5, place);
    auto pattern = Words(StringField(part, "pattern", place));
    if (pattern.empty()) place.Fail("\"pattern\" is empty");
    std::vector<int32_t> indexes;
    for (const std::string& word : pattern) {
        if (word == ".") {
            // -1 marks a rest; the check below keeps written indexes at 0 or more, so the two
            // can't clash.
            indexes.push_back(-1);
            continue;
        }
        try {
            size_t used = 0;
            int value = std::stoi(word, &used);
            if (used != word.size() || value < 0 || value > 15) throw std::invalid_argument(word);
            indexes.push_back(value);
        } catch (const std::logic_error&) {
            place.Fail(fmt::format("arpeggio step \"{}\" is neither a chord-tone index 0..15 nor '.'", word));
        }
    }
    WalkSteps(section, beatsPerBar, step, indexes.size(), place, [&](double beat, size_t at) {
        if (indexes[at] < 0) return;
        // The chord is looked up at each step, so one pattern follows the harmony: index 3 is the
        // seventh of a four-tone chord but the root an octave up in a triad.
        auto tones = ChordTonesAt(ChordAt(section, beat).symbol, octave, place);
        auto n = static_cast<int32_t>(tones.size());
        // Indexes past the last tone wrap into higher octaves. For Dm at octave 4 the tones are
        // 62, 65, 69; index 4 takes tone 1 and adds one octave, giving 77.
        int32_t key = tones[indexes[at] % n] + 12 * (indexes[at] / n);
        out.Note(beat, step, instrument.setup.channel, key, velocity, place);
    });
}

// 'x' the chord's root, 'o' its fifth, '^' the root an octave up, '-' holds, '.' rests.
void PlayBass(const nlohmann::json& part, const Section& section, int32_t beatsPerBar,
              const Instrument& instrument, int32_t velocity, ScoreWriter& out, const Place& place) {
    int32_t octave = IntField(part, "octave", 2, 0, 6, place);
    double step = BeatsField(part, "step", 0.5, place);
    std::string rhythm = StringField(part, "rhythm", place);
    // Spaces only group the steps for the reader and take no time.
    std::erase(rhythm, ' ');
    if (rhythm.empty()) place.Fail("\"rhythm\" is empty");
    // Checked before the walk, which can then treat what is neither '-' nor '.' as a note.
    for (char c : rhythm)
        if (std::string_view("xo^-.").find(c) == std::string_view::npos)
            place.Fail(fmt::format("bass step '{}' is not one of x o ^ - .", c));
    struct Held {
        double beat;
        int32_t key;
        double beats;
    };
    // Notes are gathered first and written after the walk, because a later '-' can still lengthen
    // the last one.
    std::vector<Held> held;
    WalkSteps(section, beatsPerBar, step, rhythm.size(), place, [&](double beat, size_t at) {
        char c = rhythm[at];
        if (c == '-') {
            // With a step of 0.5, "x--." makes one note of 1.5 beats. A '-' before the first note
            // has nothing to hold and stays silent; one that opens a repeat of the pattern
            // lengthens the note before it, even across a chord change.
            if (!held.empty()) held.back().beats += step;
            return;
        }
        if (c == '.') return;
        // The first tone is the root, as the intervals in ChordTones start with 0.
        int32_t root = ChordTonesAt(ChordAt(section, beat).symbol, octave, place)[0];
        // Both shifts count from the root: for D at octave 2, which is 38, 'o' plays 45 and '^'
        // plays 50.
        int32_t key = c == 'o' ? root + 7 : c == '^' ? root + 12 : root;
        held.push_back({beat, key, step});
    });
    for (const Held& note : held)
        out.Note(note.beat, note.beats, instrument.setup.channel, note.key, velocity, place);
}

// "D5:2 F5 E5 | C5+E5:4 | r:2 A4:1/2 ...": pitches or '+'-joined chords or r, each with an
// optional length in beats that carries over to the next token.
void PlayMelody(const nlohmann::json& part, const Section& section, int32_t beatsPerBar,
                const Instrument& instrument, int32_t velocity, ScoreWriter& out, const Place& place) {
    // Lives outside the loop so that a length carries over: "D5:2 F5 E5" lasts 6 beats. Until one
    // is written, a note lasts 1 beat.
    double length = 1.0;
    double beat = 0.0;
    for (const std::string& word : Words(StringField(part, "notes", place))) {
        // Bar lines are for the reader alone: they are not compared with the beat count, and only
        // the total is checked at the end.
        if (word == "|") continue;
        auto [what, lengthText] = SplitLength(word);
        if (!lengthText.empty()) length = ParseBeats(lengthText, place);
        // A rest writes nothing but still moves the beat on below. Joined pitches share one start
        // and length, and the beat advances once for them all.
        if (what != "r")
            for (const std::string& pitch : Split(what, '+'))
                out.Note(beat, length, instrument.setup.channel, ParsePitchAt(pitch, place), velocity, place);
        beat += length;
    }
    double total = static_cast<double>(section.bars) * beatsPerBar;
    if (std::abs(beat - total) > EPSILON)
        place.Fail(fmt::format("the melody lasts {} beats but the section {}", beat, total));
}

// On the drum channel a key selects a percussion sound, by the General MIDI numbering, and not a
// pitch.
int32_t DrumKey(const std::string& name, const Place& place) {
    static const std::map<std::string, int32_t> kDrums = {
        {"kick", 36},     {"snare", 38},   {"rim", 37},     {"clap", 39},       {"hat", 42},
        {"pedalhat", 44}, {"openhat", 46}, {"crash", 49},   {"ride", 51},       {"floortom", 41},
        {"lowtom", 45},   {"midtom", 47},  {"hightom", 50}, {"tambourine", 54}, {"cymbal", 57},
        {"bassdrum", 35}, {"shaker", 70}};
    auto it = kDrums.find(name);
    if (it == kDrums.end()) place.Fail(fmt::format("unknown drum \"{}\"", name));
    return it->second;
}

// {"kick": "x...x...", "snare": "....X..."}: 'x' a hit, 'X' an accented one, '.' silence.
void PlayDrums(const nlohmann::json& part, const Section& section, int32_t beatsPerBar,
               const Instrument& instrument, int32_t velocity, ScoreWriter& out, const Place& place) {
    // At the default step, 16 characters fill a bar of 4 beats.
    double step = BeatsField(part, "step", 0.25, place);
    auto hits = part.find("hits");
    if (hits == part.end() || !hits->is_object() || hits->empty())
        place.Fail("\"hits\" (drum patterns) is missing");
    // Each drum walks the whole section with its own pattern length, so a 4-step kick can repeat
    // under a 16-step snare.
    for (const auto& [name, patternJson] : hits->items()) {
        int32_t key = DrumKey(name, place);
        if (!patternJson.is_string()) place.Fail(fmt::format("the \"{}\" pattern must be text", name));
        std::string pattern = patternJson.get<std::string>();
        std::erase(pattern, ' ');
        if (pattern.empty()) place.Fail(fmt::format("the \"{}\" pattern is empty", name));
        for (char c : pattern)
            if (c != 'x' && c != 'X' && c != '.')
                place.Fail(fmt::format("drum step '{}' is not x, X or .", c));
        WalkSteps(section, beatsPerBar, step, pattern.size(), place, [&](double beat, size_t at) {
            if (pattern[at] == '.') return;
            // An accent adds 25 but stops at the MIDI maximum: 80 becomes 105, while 110 becomes
            // 127.
            int32_t v = pattern[at] == 'X' ? std::min(127, velocity + 25) : velocity;
            out.Note(beat, step, instrument.setup.channel, key, v, place);
        });
    }
}

// Gives each instrument a channel of its own and records its setup in the score, whether or not a
// part uses it. nlohmann::json keeps object keys sorted, so channels follow the order of the
// names, not the order written.
std::map<std::string, Instrument> ReadInstruments(const nlohmann::json& recipe, MusicScore& score,
                                                  const Place& place) {
    auto list = recipe.find("instruments");
    if (list == recipe.end() || !list->is_object() || list->empty()) place.Fail("\"instruments\" is missing");
    std::map<std::string, Instrument> instruments;
    int32_t nextChannel = 0;
    bool drumsTaken = false;
    for (const auto& [name, fields] : list->items()) {
        // The section slot carries the instrument's name, so errors in its fields say which one is
        // meant.
        Place at{place.source, fmt::format("instrument {}", name), -1};
        if (!fields.is_object()) at.Fail("must be an object");
        Instrument instrument;
        instrument.drums = fields.value("drums", false);
        if (instrument.drums) {
            if (drumsTaken) at.Fail("only one instrument may play the drums");
            drumsTaken = true;
            instrument.setup.channel = DRUM_CHANNEL;
        } else {
            // The drum channel is stepped over even when no instrument plays the drums, which
            // leaves 15 of the 16 channels.
            if (nextChannel == DRUM_CHANNEL) ++nextChannel;
            if (nextChannel > 15) at.Fail("more than 15 melodic instruments");
            instrument.setup.channel = nextChannel++;
            // The fallback of -1 can only mean a missing field, since a written -1 fails the range
            // check.
            instrument.setup.program = IntField(fields, "program", -1, 0, 127, at);
            if (instrument.setup.program < 0) at.Fail("\"program\" (General MIDI 0..127) is missing");
        }
        instrument.setup.volume = IntField(fields, "volume", 100, 0, 127, at);
        instrument.setup.pan = IntField(fields, "pan", 64, 0, 127, at);
        instrument.setup.reverb = IntField(fields, "reverb", 40, 0, 127, at);
        score.channels.push_back(instrument.setup);
        instruments.emplace(name, instrument);
    }
    return instruments;
}

void PlayPart(const nlohmann::json& part, const Section& section, int32_t beatsPerBar,
              const std::map<std::string, Instrument>& instruments, ScoreWriter& out, const Place& place) {
    if (!part.is_object()) place.Fail("must be an object");
    std::string name = StringField(part, "instrument", place);
    auto found = instruments.find(name);
    if (found == instruments.end()) place.Fail(fmt::format("unknown instrument \"{}\"", name));
    const Instrument& instrument = found->second;
    std::string play = StringField(part, "play", place);
    // Starts at 1 because MIDI takes a note-on with velocity 0 as a note-off.
    int32_t velocity = IntField(part, "velocity", 80, 1, 127, place);
    // Refuses both mismatches: a melodic part on the drums and a drum part on a melodic
    // instrument.
    if ((play == "drums") != instrument.drums)
        place.Fail(instrument.drums ? "the drums play only \"drums\" parts"
                                    : "\"drums\" parts need the drums");
    if (play == "pad") {
        // Needs no beatsPerBar, as a pad follows the chord spans and not a step grid.
        PlayPad(part, section, instrument, velocity, out, place);
    } else if (play == "arp") {
        PlayArpeggio(part, section, beatsPerBar, instrument, velocity, out, place);
    } else if (play == "bass") {
        PlayBass(part, section, beatsPerBar, instrument, velocity, out, place);
    } else if (play == "melody") {
        PlayMelody(part, section, beatsPerBar, instrument, velocity, out, place);
    } else if (play == "drums") {
        PlayDrums(part, section, beatsPerBar, instrument, velocity, out, place);
    } else {
        place.Fail(fmt::format("unknown way to play \"{}\" (pad, arp, bass, melody, drums)", play));
    }
}

}  // namespace

int32_t ParsePitch(std::string_view text) {
    // Semitones above C, indexed by letter from A. A and B are the highest because an octave
    // starts at C.
    static constexpr std::array<int32_t, 7> kSteps = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    auto bad = [&] {
        return std::invalid_argument(fmt::format("\"{}\" is not a pitch such as C4, F#3 or Bb2", text));
    };
    if (text.size() < 2 || text[0] < 'A' || text[0] > 'G') throw bad();
    int32_t pitch = kSteps[text[0] - 'A'];
    size_t at = 1;
    // The size check above makes text[1] readable. Only a lower-case b is a flat, so it can't be
    // confused with the note B.
    if (text[at] == '#' || text[at] == 'b') pitch += text[at++] == '#' ? 1 : -1;
    std::string_view octaveText = text.substr(at);
    bool negative = !octaveText.empty() && octaveText[0] == '-';
    if (negative) octaveText.remove_prefix(1);
    // The octave is a single digit with an optional minus sign, so "C10" is refused.
    if (octaveText.size() != 1 || octaveText[0] < '0' || octaveText[0] > '9') throw bad();
    int32_t octave = (octaveText[0] - '0') * (negative ? -1 : 1);
    // C-1 is key 0 and C4 is 60. Bb2 gives (2 + 1) * 12 + 10 = 46. An accidental doesn't change
    // the octave number, so Cb4 is 59, and Cb-1 falls to -1 and is refused.
    int32_t key = (octave + 1) * 12 + pitch;
    if (key < 0 || key > 127) throw bad();
    return key;
}

// Returns the tones upwards from the root, which lies in the given octave; the others may reach
// into the next one.
std::vector<int32_t> ChordTones(std::string_view symbol, int32_t octave) {
    // The transparent less<> lets find take a string_view without building a string.
    static const std::map<std::string, std::vector<int32_t>, std::less<>> kQualities = {
        {"", {0, 4, 7}},       {"m", {0, 3, 7}},        {"7", {0, 4, 7, 10}},
        {"m7", {0, 3, 7, 10}}, {"maj7", {0, 4, 7, 11}}, {"sus2", {0, 2, 7}},
        {"sus4", {0, 5, 7}},   {"dim", {0, 3, 6}},      {"5", {0, 7}}};
    auto bad = [&] {
        return std::invalid_argument(
            fmt::format("\"{}\" is not a chord such as D, Dm, G7, Bbmaj7 or Esus4", symbol));
    };
    if (symbol.empty()) throw bad();
    // A '#' or 'b' in second place belongs to the root and the rest is the quality: "Bb7" splits
    // into "Bb" and "7", "B7" into "B" and "7".
    size_t rootLength = symbol.size() > 1 && (symbol[1] == '#' || symbol[1] == 'b') ? 2 : 1;
    int32_t root = 0;
    try {
        root = ParsePitch(fmt::format("{}{}", symbol.substr(0, rootLength), octave));
    } catch (const std::invalid_argument&) {
        // Replaces the message about a pitch, which would quote the root with an octave the
        // recipe's author never wrote in the chord.
        throw bad();
    }
    auto quality = kQualities.find(symbol.substr(rootLength));
    if (quality == kQualities.end()) throw bad();
    std::vector<int32_t> tones;
    // Only the root has been range-checked. B7 at octave 8 has root 119 and a top tone of 129,
    // which ScoreWriter::Note refuses when it is played.
    for (int32_t interval : quality->second) tones.push_back(root + interval);
    return tones;
}

MusicScore ReadRecipe(const nlohmann::json& recipe, const std::string& source) {
    Place place{source, "", -1};
    if (!recipe.is_object()) place.Fail("a recipe is a JSON object");
    MusicScore score;
    // The file name without folder and extension: "songs/march.json" gives "march".
    score.name = std::filesystem::path(source).stem().string();
    auto tempo = recipe.find("tempo");
    // The type test must come first, as get<double> throws the library's own error on text.
    if (tempo == recipe.end() || !tempo->is_number() || tempo->get<double>() < 30.0 ||
        tempo->get<double>() > 300.0)
        place.Fail("\"tempo\" must be 30..300 beats a minute");
    score.tempo = tempo->get<double>();
    score.beatsPerBar = IntField(recipe, "beatsPerBar", 4, 1, 16, place);
    auto instruments = ReadInstruments(recipe, score, place);

    auto sectionsJson = recipe.find("sections");
    if (sectionsJson == recipe.end() || !sectionsJson->is_object()) place.Fail("\"sections\" is missing");
    // Parsed before the form is read, so the form may repeat sections and name them in any order.
    std::map<std::string, Section> sections;
    for (const auto& [name, body] : sectionsJson->items()) {
        Place at{source, name, -1};
        if (!body.is_object()) at.Fail("must be an object");
        Section section = ReadChords(StringField(body, "chords", at), score.beatsPerBar, at);
        auto parts = body.find("parts");
        if (parts == body.end() || !parts->is_array() || parts->empty()) at.Fail("\"parts\" is missing");
        section.parts = &*parts;
        sections.emplace(name, std::move(section));
    }

    auto form = recipe.find("form");
    if (form == recipe.end() || !form->is_array() || form->empty())
        place.Fail("\"form\" (the sections in order) is missing");
    ScoreWriter out(score);
    for (const auto& entry : *form) {
        if (!entry.is_string()) place.Fail("\"form\" lists section names");
        auto found = sections.find(entry.get<std::string>());
        if (found == sections.end())
            place.Fail(fmt::format("\"form\" names unknown section \"{}\"", entry.get<std::string>()));
        const Section& section = found->second;
        // score.bars holds the bars of the entries before this one: after 8 bars of 4 beats the
        // section starts at beat 32.
        out.SetOffset(static_cast<double>(score.bars) * score.beatsPerBar);
        for (size_t i = 0; i < section.parts->size(); ++i) {
            Place at{source, found->first, static_cast<int32_t>(i)};
            PlayPart((*section.parts)[i], section, score.beatsPerBar, instruments, out, at);
        }
        // Raised only after all parts have played, since they sound together from the same start.
        score.bars += section.bars;
    }
    // Notes arrive part by part, so they are put in time order here. Beats are compared exactly
    // because a tolerance would not give the consistent ordering a sort needs; notes equal in all
    // three keep the order they were written in.
    std::stable_sort(score.notes.begin(), score.notes.end(), [](const NoteEvent& a, const NoteEvent& b) {
        if (a.beat != b.beat) return a.beat < b.beat;
        if (a.channel != b.channel) return a.channel < b.channel;
        return a.key < b.key;
    });
    // Catches a recipe whose parts hold nothing but rests.
    if (score.notes.empty()) place.Fail("the recipe plays no note");
    return score;
}

}  // namespace tools::music
