// The game's entry point: parses the command line, prepares the engine layer and runs the launch.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <exception>

#include "app/Launch.h"
#include "platform/Log.h"
#include "platform/Resources.h"

int main(int argc, char** argv) {
    CLI::App cli{"A real-time tactical battle game"};
    std::string resources;
    std::string logCategories = "load";
    cli.add_option("--resources", resources, "Folder holding the built game data (Resources)");
    cli.add_option("--log", logCategories, "Log categories to show: load,battle,ui,save,sync or all");
    CLI11_PARSE(cli, argc, argv);

    try {
        if (!resources.empty()) platform::Resources::Instance().SetRoot(resources);
        if (!platform::EnableLogCategories(logCategories))
            std::fprintf(stderr, "warning: unknown log category in '%s'\n", logCategories.c_str());
        return app::RunLaunch();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 1;
    }
}
