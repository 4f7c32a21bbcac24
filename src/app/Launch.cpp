#include "app/Launch.h"

#include <cstdio>

#include "core/MyRandom.h"
#include "platform/Resources.h"

namespace app {

int RunLaunch() {
    std::printf("Loading the game data from %s\n", platform::Resources::Instance().Root().c_str());
    core::MyRandom::LoadSeeds();
    std::printf("Loaded the random table: %d values.\n", core::MyRandom::SeedCount());
    return 0;
}

}  // namespace app
