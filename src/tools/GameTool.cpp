/*
 * Puts the data tools behind one command line: RunGameTool binds each subcommand's options to
 * local variables, parses, and hands them to the runner of the chosen subcommand, whose result is
 * the exit status. The build and model runners print the errors their builder collected and return
 * before anything is written. Failures thrown as exceptions, from any runner or from the dump, end
 * in the one catch block, which prints them and returns 1. Summaries go to stdout and errors to
 * stderr, so output can be piped.
 */
#include "tools/GameTool.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <exception>
#include <fstream>
#include <stdexcept>

#include "data/FormationManager.h"
#include "data/TroopsManager.h"
#include "data/WarBaseManager.h"
#include "platform/Resources.h"
#include "tools/DataBuild.h"
#include "tools/DataDump.h"
#include "tools/ModelBuild.h"
#include "tools/bake/BakeRun.h"
#include "tools/balance/BalanceCommand.h"
#include "tools/battle/BattleCommand.h"

namespace tools {
namespace {

// Run reads and checks the tables and WriteTo stores the result, so WriteTo may be reached only
// after Run returned true. If WriteTo throws, RunGameTool's catch reports it.
int RunBuild(const std::string& content, const std::string& out) {
    auto start = std::chrono::steady_clock::now();
    DataBuild build(content);
    if (!build.Run()) {
        // The whole list is printed, so an author can mend several tables after one run.
        for (const auto& error : build.Errors()) std::fprintf(stderr, "error: %s\n", error.c_str());
        std::fprintf(stderr, "data build failed: %zu table(s) with errors; nothing was written\n",
                     build.Errors().size());
        return 1;
    }
    build.WriteTo(out);
    // Taken after WriteTo, so the time covers writing the files as well as building them.
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // The separator is left out while the text is still empty, which gives a list such as "TI 40,
    // WB 12" with no leading comma.
    std::string summary;
    for (const auto& file : build.Files())
        summary += fmt::format("{}{} {}", summary.empty() ? "" : ", ", InfoOf(file.kind).name, file.records);
    std::printf("Built %zu data files into %s/DB in %.1f ms (%s)\n", build.Files().size(), out.c_str(), ms,
                summary.c_str());
    return 0;
}

// Follows the same order as RunBuild: all models must build before WriteTo touches the resources
// folder.
int RunModels(const std::string& content, const std::string& out) {
    auto start = std::chrono::steady_clock::now();
    ModelBuild build(content);
    if (!build.Run()) {
        for (const auto& error : build.Errors()) std::fprintf(stderr, "error: %s\n", error.c_str());
        std::fprintf(stderr, "model build failed: %zu model(s) with errors; nothing was written\n",
                     build.Errors().size());
        return 1;
    }
    // Counts only the files whose bytes differ from those on disk, so a repeated run over the same
    // definitions reports 0 changed.
    const int changed = build.WriteTo(out);
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("Built %zu models into %s (%d changed) in %.1f ms\n", build.Models().size(), out.c_str(),
                changed, ms);
    return 0;
}

// The baking code's sources, one path a line.
std::vector<std::filesystem::path> ReadCodeList(const std::string& file) {
    // No list given means no code paths and is not an error. Lines are taken whole, without
    // trimming, and only empty ones are skipped.
    std::vector<std::filesystem::path> code;
    if (file.empty()) return code;
    std::ifstream in(file);
    // A list that was named but can't be opened is an error. Treating it as empty would drop the
    // code from the bake's inputs without a word.
    if (!in) throw std::runtime_error("bake: cannot read the code list " + file);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) code.emplace_back(line);
    return code;
}

// Takes the options by value, so the code paths read from the list can be added without touching
// the caller's copy.
int RunBake(BakeRun::Options options, const std::string& codeList) {
    auto start = std::chrono::steady_clock::now();
    options.code = ReadCodeList(codeList);
    const BakeRun::Figures figures = BakeRun::Run(options);
    // An up-to-date bake counts as success. %.12s prints at most the first 12 characters of the
    // inputs text, enough to tell two bakes apart at a glance.
    if (figures.upToDate) {
        std::printf("The bake in %s is up to date (inputs %.12s)\n", options.out.string().c_str(),
                    figures.inputs.c_str());
        return 0;
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // printf does not convert its arguments, so the types of the figures must stay in step with %d
    // and %lld here. Dividing by 1024 * 1024 turns bytes into MiB: 3145728 bytes print as 3.0.
    std::printf(
        "Baked %d animation groups, %d icon groups, %d stills and %d effects into %s in %.1f s (%lld "
        "frames); "
        "textures %.1f MiB\n",
        figures.animationGroups, figures.iconGroups, figures.stills, figures.particleKinds,
        options.out.string().c_str(), seconds, figures.frames,
        static_cast<double>(BakeRun::TextureBytes(options.out)) / (1024.0 * 1024.0));
    return 0;
}

}  // namespace

// The options are bound by reference, so each variable must be declared before its add_option call
// and live until parsing is done. What a variable holds beforehand is the default when its option
// is omitted.
int RunGameTool(int argc, char** argv) {
    CLI::App cli{"The game's data tools: build the data files from content/, dump a data file as JSON"};
    // Exactly one subcommand must be given. The dispatch below depends on this, as it tests for
    // every subcommand except dump.
    cli.require_subcommand(1);

    std::string content = "content";
    std::string out;
    auto* build = cli.add_subcommand("build", "Build every data file from the authored tables");
    build->add_option("--content", content, "The content folder (holding tables/*.json)");
    build->add_option("--out", out, "The resources folder to write DB/<NAME>.bytes into")->required();

    // Separate from the variables of "build", so that each subcommand has its own default and its
    // own required output folder.
    std::string modelsContent = "content";
    std::string modelsOut;
    auto* models = cli.add_subcommand("models", "Build the glTF models from content/models");
    models->add_option("--content", modelsContent, "The content folder (holding models/)");
    models->add_option("--out", modelsOut, "The resources folder to write Models/.../<NAME>.glb into")
        ->required();

    BakeRun::Options bakeOptions;
    bakeOptions.content = "content";
    auto* bake =
        cli.add_subcommand("bake", "Render the models into the atlases, icons and effect sheet (EGL)");
    bake->add_option("--content", bakeOptions.content, "The content folder (holding bake/bake.json)");
    bake->add_option("--resources", bakeOptions.resources,
                     "The resources folder with the built tables and models")
        ->required();
    bake->add_option("--out", bakeOptions.out, "The folder the bake writes Resources/ and TMP/ into")
        ->required();
    // Kept outside bakeOptions because it is the name of a list; RunBake reads that file and fills
    // options.code with the paths in it.
    std::string codeList;
    bake->add_option("--code-list", codeList,
                     "A file naming the baking code's sources, one a line: a change in them rebakes");
    bake->add_flag("--force", bakeOptions.force, "Bake even when the last output is up to date");

    std::string resources;
    std::string path;
    bool shapes = false;
    auto* dump = cli.add_subcommand("dump", "Print a data file as JSON");
    dump->add_option("--resources", resources, "The resources folder for paths like DB/F");
    dump->add_flag("--shapes", shapes, "Also draw the formation shapes that campaign levels start in");
    // A name without dashes makes this a positional argument: `dump DB/F`.
    dump->add_option("path", path, "DB/<NAME> or a data file's path")->required();

    BalanceOptions balanceOptions;
    auto* balance = cli.add_subcommand(
        "balance", "Fight every troop kind against every other and judge the win matrix against the targets");
    balance->add_option("--level", balanceOptions.levelIndex, "The level index of both formations (0..8)");
    balance->add_option("--starts", balanceOptions.starts,
                        "Start positions per pair, each fought from both sides");
    balance->add_option("--offset", balanceOptions.offset, "Shifts the start positions (a disjoint sample)");
    balance->add_option("--json", balanceOptions.jsonPath, "Also write the matrix and the verdict as JSON");
    balance->add_option("--resources", balanceOptions.resources, "The resources folder holding DB/");

    BattleOptions battleOptions;
    auto* battles =
        cli.add_subcommand("battle", "Fight battles headless, both sides under the side AI, and sum them up");
    battles->add_option("--count", battleOptions.count, "Battles to fight");
    battles->add_option("--seed", battleOptions.seed, "Battle i is seeded with SEED + i");
    battles->add_option("--jobs", battleOptions.jobs, "Processes fighting in parallel");
    battles->add_option("--player", battleOptions.playerArmy,
                        "The player's army: [N*]KIND[:LEVEL[:SHAPE]],...");
    battles->add_option("--opponent", battleOptions.opponentArmy, "The opponent's army, as --player");
    battles->add_option("--level", battleOptions.level,
                        "The level index of formations given without one (0..8)");
    battles->add_option("--campaign", battleOptions.campaign,
                        "The opponent is this campaign level's army (1..)");
    battles->add_option("--record", battleOptions.recordDir, "Write every battle's replay into this folder");
    battles->add_option("--json", battleOptions.jsonPath, "Write the summary and every battle as JSON");
    battles->add_option("--csv", battleOptions.csvPath, "Write every battle as CSV");
    battles->add_flag("--matrix", battleOptions.matrix,
                      "The balance command's win matrix of every troop kind");
    battles->add_option("--resources", battleOptions.resources, "The resources folder holding DB/");

    // This macro returns from the function on a parse error or on --help, with the exit code CLI11
    // chooses, so no runner starts with half-read options.
    CLI11_PARSE(cli, argc, argv);
    try {
        if (battles->parsed()) return RunBattles(battleOptions);
        if (build->parsed()) return RunBuild(content, out);
        if (models->parsed()) return RunModels(modelsContent, modelsOut);
        if (bake->parsed()) return RunBake(bakeOptions, codeList);
        if (balance->parsed()) return RunBalance(balanceOptions);
        // Only dump is left here. Without --resources the path is resolved against the root that
        // the platform layer reports.
        std::filesystem::path root =
            resources.empty() ? platform::Resources::Instance().Root() : std::filesystem::path(resources);
        // The JSON text is complete before anything is printed, so a file that fails to parse
        // leaves stdout empty.
        std::string json = DumpDataFile(ResolveDumpTarget(path, root), shapes);
        std::printf("%s\n", json.c_str());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 1;
    }
}

}  // namespace tools
