// The game's entry point: parses the command line, prepares the engine layer and runs the launch.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <exception>

#include "app/Launch.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/sandbox/Sandbox.h"

int main(int argc, char** argv) {
    CLI::App cli{"A real-time tactical battle game"};
    std::string resources;
    std::string logCategories = "load";
    cli.add_option("--resources", resources, "Folder holding the built game data (Resources)");
    cli.add_option("--log", logCategories, "Log categories to show: load,battle,ui,save,sync or all");
    bool headless = false, nullBackend = false, sandbox = false;
    platform::SandboxOptions sandboxOptions;
    cli.add_flag("--headless", headless, "No window: offscreen rendering if EGL works, else nothing drawn");
    cli.add_flag("--null-backend", nullBackend, "No window and no GPU at all");
    cli.add_flag("--sandbox", sandbox, "Run the engine-layer sandbox scene instead of the game");
    cli.add_option("--frames", sandboxOptions.frames, "Sandbox: frames to run (0: until closed; 600 headless)");
    cli.add_option("--screenshot", sandboxOptions.screenshot, "Sandbox: write the last frame to this PNG file");
    CLI11_PARSE(cli, argc, argv);
    const platform::BackendChoice backend = nullBackend ? platform::BackendChoice::Null
                                            : headless  ? platform::BackendChoice::Headless
                                                        : platform::BackendChoice::Auto;

    try {
        if (!resources.empty()) platform::Resources::Instance().SetRoot(resources);
        if (!platform::EnableLogCategories(logCategories))
            std::fprintf(stderr, "warning: unknown log category in '%s'\n", logCategories.c_str());
        if (sandbox) {
            sandboxOptions.backend = backend;
            return platform::Sandbox::Run(sandboxOptions);
        }
        return app::RunLaunch();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 1;
    }
}
