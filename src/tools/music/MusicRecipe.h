#pragma once
// Expands an authored music recipe (content/audio/music/*.json) into a score. A recipe names its
// instruments, writes each section as one chord per bar plus the parts that play over it (held
// chords, arpeggios, a bass rhythm, written melodies, drum patterns) and strings the sections
// together in a form. Every error throws std::runtime_error naming the recipe, section and part,
// so a composer fixes the text and never gets a silent wrong note.
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "tools/music/MusicScore.h"

namespace tools::music {

// "C4" is 60, "A4" 69; sharps '#', flats 'b'; octaves -1..9. Throws on anything else.
int32_t ParsePitch(std::string_view text);

// The chord's tones from its root in `octave`, ascending: "Dm" {D, F, A}, "G7" {G, B, D, F}.
// Qualities: major (none), m, 7, m7, maj7, sus2, sus4, dim, 5.
std::vector<int32_t> ChordTones(std::string_view symbol, int32_t octave);

// `source` is the recipe's path: it names the recipe in error messages, and its file name
// without the extension names the score ("Battle_1.json" is the track "Battle_1").
MusicScore ReadRecipe(const nlohmann::json& recipe, const std::string& source);

}  // namespace tools::music
