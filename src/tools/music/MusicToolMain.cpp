// `gamemusic`: renders the music recipes into WAV files for the build (see MusicRecipe.h and
// MusicRenderer.h). A separate command from `gametool` so that only it links the synthesiser.
#include <fmt/format.h>
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <exception>
#include <fstream>

#include "tools/music/MusicRecipe.h"
#include "tools/music/MusicRenderer.h"

// Handles the recipes in the order given and stops at the first error with exit code 1, so WAV
// files written before it stay on disk.
int main(int argc, char** argv) {
    CLI::App cli{"Renders music recipes through a General MIDI soundfont into looping WAV files"};
    std::string soundfont;
    std::string out;
    std::vector<std::string> recipes;
    cli.add_option("--soundfont", soundfont, "The .sf2 soundfont")->required();
    cli.add_option("--out", out, "The folder to write <name>.wav into")->required();
    cli.add_option("recipes", recipes, "Recipe files (content/audio/music/*.json)")->required();
    // Returns from main on bad options or a help request, before the soundfont is touched.
    CLI11_PARSE(cli, argc, argv);
    try {
        // Built once and used for each recipe; a bad soundfont therefore fails before a recipe is
        // read.
        tools::music::MusicRenderer renderer(soundfont);
        for (const std::string& path : recipes) {
            std::ifstream file(path);
            if (!file) throw std::runtime_error(fmt::format("{}: cannot be read", path));
            nlohmann::json json;
            // The parser's own message does not know the file, so it is wrapped again with the
            // path.
            try {
                json = nlohmann::json::parse(file);
            } catch (const nlohmann::json::parse_error& e) {
                throw std::runtime_error(fmt::format("{}: not JSON: {}", path, e.what()));
            }
            tools::music::MusicScore score = tools::music::ReadRecipe(json, path);
            // ReadRecipe takes the score's name from the recipe's file name, so "Battle_1.json"
            // ends up as "Battle_1.wav" in the output folder.
            tools::music::WriteWav(std::filesystem::path(out) / (score.name + ".wav"),
                                   renderer.Render(score));
            std::printf("Rendered %s: %d bars, %.1f s, %zu notes\n", score.name.c_str(), score.bars,
                        score.Seconds(), score.notes.size());
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 1;
    }
}
