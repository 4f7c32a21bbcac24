// The game's entry point: parses the command line, prepares the engine layer (backend, data
// folder, audio, the per-frame services) and runs the launch or one of the sandboxes.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/GameLoader.h"
#include "app/Launch.h"
#include "app/ReplayVerify.h"
#include "platform/AdvertService.h"
#include "platform/Audio.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/System.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Time.h"
#include "platform/sandbox/Sandbox.h"
#include "screens/sandbox/GameSandbox.h"

namespace {

// What every frame owes the engine services that keep their own clocks.
void AddFrameServices(platform::Engine& engine) {
    // Both services get the unscaled frame time, so a battle that is sped up or slowed down does
    // not change their pace.
    engine.AddFrameCallback([] {
        const float unscaled = platform::Time::UnscaledDeltaTime();
        platform::Audio::Instance().Update(unscaled);
        platform::AdvertService::Instance().Update(unscaled);
    });
}

// Deletes what the last autoplay session stored and returns the path without creating it. A
// missing folder is no error for remove_all; a real file system error throws and is caught in
// main.
std::filesystem::path FreshAutoplayFolder() {
    const std::filesystem::path folder = platform::System::DefaultDataFolder() / "autoplay";
    std::filesystem::remove_all(folder);
    return folder;
}

}  // namespace

// Parses the options, settles the process-wide choices (data root, log, data folder) and only then
// builds the engine, so that everything made later starts with them in place. Checking replays and
// the engine-only sandbox return before that engine is made. Errors thrown after parsing end in
// status 1.
int main(int argc, char** argv) {
    CLI::App cli{"A real-time tactical battle game"};
    std::string resources;
    std::string dataDir;
    std::string logCategories = "load";
    cli.add_option("--resources", resources, "Folder holding the built game data (Resources)");
    cli.add_option("--data-dir", dataDir,
                   "Folder of the player's stored records (default: the XDG data folder)");
    cli.add_option("--log", logCategories, "Log categories to show: load,battle,ui,save,sync or all");
    bool headless = false, nullBackend = false, sandbox = false, engineSandbox = false;
    screens::GameSandboxOptions gameSandbox;
    // A reference into the game sandbox's options, so that --frames and --screenshot fill one set
    // of values used by both sandboxes.
    platform::SandboxOptions& sandboxOptions = gameSandbox.run;
    cli.add_flag("--headless", headless, "No window: offscreen rendering if EGL works, else nothing drawn");
    cli.add_flag("--null-backend", nullBackend, "No window and no GPU at all");
    cli.add_flag("--sandbox", sandbox,
                 "Run the sandbox scene (window manager, records, engine) instead of the game");
    cli.add_flag("--engine-sandbox", engineSandbox, "Run the engine-only sandbox scene");
    cli.add_option("--frames", sandboxOptions.frames,
                   "Sandbox: frames to run (0: until closed; 600 headless)");
    cli.add_option("--screenshot", sandboxOptions.screenshot,
                   "Sandbox: write the last frame to this PNG file");
    cli.add_option("--show", gameSandbox.show,
                   "Sandbox: the window it opens (dialog, store, advert, loading, loader, settings, credits, "
                   "name, none)");
    app::PlayOptions play;
    std::string script, screens;
    cli.add_flag("--autoplay", play.autoplay,
                 "Play a whole session with no input: the tutorial battle, a normal and a campaign battle");
    cli.add_option("--script", script, "Drive the game through the JSON steps of this file");
    cli.add_option("--screens", screens, "Write a PNG and a JSON state of every new screen into this folder");
    std::vector<std::string> replays;
    bool verify = false;
    // Takes one or more files after a single flag; whether several are allowed is decided below,
    // since only --verify accepts them.
    cli.add_option("--replay", replays,
                   "Watch this replay (the launch goes straight to it); with --verify, check each file")
        ->expected(1, -1);
    cli.add_flag("--verify", verify,
                 "With --replay: play each replay headless and check every tick against its recording");
    // The macro returns from main by itself on a bad option or on --help, so nothing below runs
    // then.
    CLI11_PARSE(cli, argc, argv);
    // An option not given leaves an empty path, which Driven() and RunGame read as "not asked
    // for".
    play.script = script;
    play.screensDir = screens;
    // A session played alone draws nothing unless its screens are wanted.
    const bool drawNothing = nullBackend || (play.autoplay && screens.empty() && headless);
    const platform::BackendChoice backend = drawNothing ? platform::BackendChoice::Null
                                            : headless  ? platform::BackendChoice::Headless
                                                        : platform::BackendChoice::Auto;

    try {
        if (!resources.empty()) platform::Resources::Instance().SetRoot(resources);
        // An unknown category only warns; the run goes on.
        if (!platform::EnableLogCategories(logCategories))
            std::fprintf(stderr, "warning: unknown log category in '%s'\n", logCategories.c_str());
        // An explicit folder wins over both special cases, so --autoplay with --data-dir plays on
        // that folder's records and deletes nothing.
        if (!dataDir.empty())
            platform::System::SetDataFolder(std::filesystem::path(dataDir));
        else if (sandbox)
            // The sandbox spends and earns for real: never in the player's own records.
            platform::System::SetDataFolder(platform::System::DefaultDataFolder() / "sandbox");
        else if (play.autoplay)
            // A session of a new player, started afresh every time, away from the player's records.
            platform::System::SetDataFolder(FreshAutoplayFolder());
        if (verify) {
            if (replays.empty()) throw std::runtime_error("--verify needs --replay FILE...");
            return app::VerifyReplays({replays.begin(), replays.end()});
        }
        if (!replays.empty()) {
            if (replays.size() > 1) throw std::runtime_error("one replay at a time is watched");
            // Stored before the launcher exists, which picks the replay up when it hands over.
            app::GameLoader::WatchReplayAtHandOver(replays.front());
        }
        sandboxOptions.backend = backend;
        // Checked first, so --engine-sandbox wins when both sandbox flags are given.
        if (engineSandbox) return platform::Sandbox::Run(sandboxOptions);
        // The window name is checked before the engine is built, so a bad one need not wait for
        // it.
        if (sandbox) screens::GameSandbox::CheckShow(gameSandbox.show);

        platform::EngineConfig config;
        config.backend = backend;
        // Scripts and autoplay advance by a fixed 0.04 s a frame instead of real time, which keeps
        // their frames repeatable.
        if (play.Driven()) config.fixedStep = app::DRIVEN_FRAME_STEP;
        platform::Engine engine(config);
        // Asks the engine which backend it really got, since the automatic choice is settled only
        // in its constructor. Without a window the sound goes to the null backend.
        platform::Audio::Instance().Open(engine.Kind() == platform::BackendKind::Window
                                             ? platform::AudioBackend::Mixer
                                             : platform::AudioBackend::Null);
        AddFrameServices(engine);
        const int status =
            sandbox ? screens::GameSandbox::Run(engine, gameSandbox) : app::RunGame(engine, play);
        // Closed while the engine still lives; the engine is destroyed on leaving this block.
        platform::Audio::Instance().Close();
        return status;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 1;
    }
}
