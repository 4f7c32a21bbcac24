// fuzz_seeds OUT_DIR: writes the seed corpus of every fuzz target into OUT_DIR/<target>/.
// Tables come from $GAME_RESOURCES (or the Resources folder beside bin/), else from content/.
#include <cstdio>
#include <exception>

#include "FuzzTables.h"
#include "SeedCorpus.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT_DIR\n", argv[0]);
        return 2;
    }
    try {
        fuzz::FuzzTables::LoadOnce();
        for (const auto& [target, count] : fuzz::SeedCorpus(argv[1]).WriteAll())
            std::printf("%-20s %d seeds\n", target.c_str(), count);
        std::printf("tables from %s\n", fuzz::FuzzTables::Origin().c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fuzz_seeds: %s\n", e.what());
        return 1;
    }
    return 0;
}
