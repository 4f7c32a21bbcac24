// Music recipes: pitches and chords as written, each way of playing expanded to the notes a
// composer expects, errors that point at the place in the recipe, and the game's own recipes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/music/MusicRecipe.h"

namespace tools::music {
namespace {

using nlohmann::json;

// Middle C is written C4 and has key 60, so a pitch is 12 times the octave plus one, plus the step
// within the octave: F#3 is 48 + 6 = 54. B#3 crosses into the next octave and equals C4.
TEST(MusicRecipeTest, PitchesAndChordsReadAsWritten) {
    struct Case {
        const char* text;
        int32_t key;
    } pitches[] = {{"C4", 60}, {"A4", 69}, {"F#3", 54}, {"Bb2", 46}, {"C-1", 0}, {"G9", 127}, {"B#3", 60}};
    for (const Case& c : pitches) EXPECT_EQ(ParsePitch(c.text), c.key) << c.text;
    // Each bad text breaks one rule: a letter outside A to G, no octave, or a lower-case letter.
    // C10 and G#9 would be keys 132 and 128, above the top key 127, and Cb-2 would fall below 0.
    for (const char* bad : {"H4", "C", "C10", "G#9", "c4", "C#", "Cb-2"})
        EXPECT_THROW(ParsePitch(bad), std::invalid_argument) << bad;

    EXPECT_EQ(ChordTones("Dm", 4), (std::vector<int32_t>{62, 65, 69}));
    EXPECT_EQ(ChordTones("G7", 3), (std::vector<int32_t>{55, 59, 62, 65}));
    // The octave places the root alone; the other tones stack upwards from it and may pass into
    // the next octave, as 50, 53 and 57 do here above Bb2.
    EXPECT_EQ(ChordTones("Bbmaj7", 2), (std::vector<int32_t>{46, 50, 53, 57}));
    EXPECT_EQ(ChordTones("F#dim", 3), (std::vector<int32_t>{54, 57, 60}));
    EXPECT_EQ(ChordTones("Esus4", 4), (std::vector<int32_t>{64, 69, 71}));
    for (const char* bad : {"", "Dx", "H", "Cmaj9"})
        EXPECT_THROW(ChordTones(bad, 4), std::invalid_argument) << bad;
}

// Wraps one part in the smallest recipe that shows chord changes on a bar line and inside a bar.
// The section is 8 beats long and the form plays it twice, so a score has 16 beats. Both
// instruments are defined, so a part picks "keys" or "kit" by name.
json TwoBarRecipe(json part) {
    return {{"tempo", 120},
            {"beatsPerBar", 4},
            {"instruments", {{"keys", {{"program", 0}}}, {"kit", {{"drums", true}}}}},
            {"sections", {{"a", {{"chords", "C | G:2 Am:2"}, {"parts", json::array({part})}}}}},
            {"form", {"a", "a"}}};
}

// Flattens each note to beat, length, key and velocity so that whole notes compare in one line.
// The channel is left out, which is why the drum case checks it separately.
std::vector<std::vector<double>> Notes(const MusicScore& score) {
    std::vector<std::vector<double>> out;
    for (const NoteEvent& n : score.notes)
        out.push_back({n.beat, n.beats, double(n.key), double(n.velocity)});
    return out;
}

TEST(MusicRecipeTest, EachWayOfPlayingGivesTheNotesOverTheChords) {
    // Held chords follow the chord changes, bar by bar and inside a bar.
    MusicScore pad =
        ReadRecipe(TwoBarRecipe({{"instrument", "keys"}, {"play", "pad"}, {"octave", 3}}), "Pad.json");
    EXPECT_EQ(pad.name, "Pad");
    EXPECT_EQ(pad.bars, 4);
    EXPECT_DOUBLE_EQ(pad.Seconds(), 8.0);
    // Three chords of three tones, played in two passes of the form, make 18 notes. The 16 beats
    // at 120 a minute last the 8 seconds checked above.
    ASSERT_EQ(pad.notes.size(), 18u);
    EXPECT_EQ(Notes(pad)[3], (std::vector<double>{4, 2, 55, 80}));  // G3 in bar 2
    EXPECT_EQ(Notes(pad)[6], (std::vector<double>{6, 2, 57, 80}));  // A3 on the Am
    EXPECT_EQ(Notes(pad)[9], (std::vector<double>{8, 4, 48, 80}));  // the form's second pass

    // Arpeggio indexes past the chord's tones climb an octave; '.' rests.
    MusicScore arp = ReadRecipe(
        TwoBarRecipe(
            {{"instrument", "keys"}, {"play", "arp"}, {"octave", 4}, {"step", 1}, {"pattern", "0 3 ."}}),
        "Arp.json");
    // Only the first pass is collected. Index 3 on a triad is the root an octave up, so C gives 60
    // and 72.
    std::vector<int32_t> keys;
    for (const NoteEvent& n : arp.notes)
        if (n.beat < 8) keys.push_back(n.key);
    // The pattern runs on across the chord changes: C C' . C | G' . A A'.
    EXPECT_EQ(keys, (std::vector<int32_t>{60, 72, 60, 79, 69, 81}));

    // Bass: roots and fifths, held through '-'.
    MusicScore bass = ReadRecipe(
        TwoBarRecipe(
            {{"instrument", "keys"}, {"play", "bass"}, {"octave", 2}, {"step", 1}, {"rhythm", "x-o."}}),
        "Bass.json");
    // With one beat to a step, "x-" is a root struck on beat 0 and held for 2 beats, and "o" is
    // the fifth for one beat. Each takes the chord sounding when it is struck: on beat 6 that is
    // Am, so the fifth is 45 + 7 = 52.
    EXPECT_EQ(Notes(bass)[0], (std::vector<double>{0, 2, 36, 80}));
    EXPECT_EQ(Notes(bass)[1], (std::vector<double>{2, 1, 43, 80}));
    EXPECT_EQ(Notes(bass)[2], (std::vector<double>{4, 2, 43, 80}));  // G2 under the G
    EXPECT_EQ(Notes(bass)[3], (std::vector<double>{6, 1, 52, 80}));  // the fifth of Am

    // A melody's lengths carry over; '+' sounds a chord.
    MusicScore melody = ReadRecipe(TwoBarRecipe({{"instrument", "keys"},
                                                 {"play", "melody"},
                                                 {"velocity", 90},
                                                 {"notes", "E4:2 G4 | C4+E4:1/2 r:3/2 B3:2"}}),
                                   "Melody.json");
    // G4 has no length of its own and takes the 2 beats of E4. The chord C4+E4 gives two notes on
    // beat 4, and the rest of 3/2 after it brings B3 to beat 6.
    EXPECT_EQ(Notes(melody)[1], (std::vector<double>{2, 2, 67, 90}));
    EXPECT_EQ(Notes(melody)[2], (std::vector<double>{4, 0.5, 60, 90}));
    EXPECT_EQ(Notes(melody)[3], (std::vector<double>{4, 0.5, 64, 90}));
    EXPECT_EQ(Notes(melody)[4], (std::vector<double>{6, 2, 59, 90}));

    // Drums on the percussion channel; 'X' is accented.
    MusicScore drums = ReadRecipe(
        TwoBarRecipe({{"instrument", "kit"}, {"play", "drums"}, {"step", 2}, {"hits", {{"kick", "Xx"}}}}),
        "Kit.json");
    // Two steps of 2 beats fill one bar, and the pattern repeats over the 4 bars of the form: 8
    // notes.
    ASSERT_EQ(drums.notes.size(), 8u);
    EXPECT_EQ(drums.notes[0].channel, DRUM_CHANNEL);
    EXPECT_EQ(Notes(drums)[0], (std::vector<double>{0, 2, 36, 105}));
    EXPECT_EQ(Notes(drums)[1], (std::vector<double>{2, 2, 36, 80}));
}

// Each part has one mistake, and its message is looked for as a substring of the error. The first
// case spells out the whole place: file, section and the part counted from 1.
TEST(MusicRecipeTest, MistakesAreRefusedWithTheirPlace) {
    struct Case {
        json part;
        const char* message;
    } cases[] = {
        {{{"instrument", "flute"}, {"play", "pad"}},
         "Bad.json, section \"a\", part 1: unknown instrument \"flute\""},
        {{{"instrument", "keys"}, {"play", "hum"}}, "unknown way to play \"hum\""},
        {{{"instrument", "keys"}, {"play", "drums"}, {"hits", {{"kick", "x"}}}}, "need the drums"},
        {{{"instrument", "kit"}, {"play", "drums"}, {"hits", {{"gong", "x"}}}}, "unknown drum \"gong\""},
        {{{"instrument", "keys"}, {"play", "melody"}, {"notes", "C4:4 D4:3"}},
         "lasts 7 beats but the section 8"},
        {{{"instrument", "keys"}, {"play", "melody"}, {"notes", "C4:8 Q4"}}, "\"Q4\" is not a pitch"},
        {{{"instrument", "keys"}, {"play", "arp"}, {"step", 3}, {"pattern", "0"}}, "does not divide"},
        {{{"instrument", "keys"}, {"play", "bass"}, {"rhythm", "x?"}}, "bass step '?'"},
    };
    for (const Case& c : cases) {
        try {
            // The catch takes only std::runtime_error. ParsePitch throws std::invalid_argument,
            // which is not one, so for "Q4" the reader has to turn it into an error of its own
            // kind.
            ReadRecipe(TwoBarRecipe(c.part), "Bad.json");
            ADD_FAILURE() << "accepted " << c.part.dump();
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // The second bar's chords add up to 2 + 1 = 3 beats where the bar has 4.
    json badBar = TwoBarRecipe({{"instrument", "keys"}, {"play", "pad"}});
    badBar["sections"]["a"]["chords"] = "C | G:2 Am:1";
    EXPECT_THROW(ReadRecipe(badBar, "Bad.json"), std::runtime_error);
    // The form names a section "b" that the recipe does not define.
    json badForm = TwoBarRecipe({{"instrument", "keys"}, {"play", "pad"}});
    badForm["form"] = {"a", "b"};
    EXPECT_THROW(ReadRecipe(badForm, "Bad.json"), std::runtime_error);
}

// Every entry of the folder is parsed as a recipe, so a file of another kind placed there fails
// this test.
TEST(MusicRecipeTest, TheGamesRecipesReadAndEachPlaysForAMinuteOrMore) {
    std::filesystem::path folder = std::filesystem::path(GAME_CONTENT_DIR) / "audio" / "music";
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream file(entry.path());
        MusicScore score = ReadRecipe(json::parse(file), entry.path().string());
        EXPECT_GE(score.Seconds(), 60.0) << score.name;
        ++count;
    }
    // Without this count an empty folder would pass, since the loop would check nothing.
    EXPECT_GE(count, 4);
}

}  // namespace
}  // namespace tools::music
