// `gametool`: the data build and the dumper (see tools/GameTool.h).
#include "tools/GameTool.h"

int main(int argc, char** argv) {
    return tools::RunGameTool(argc, argv);
}
