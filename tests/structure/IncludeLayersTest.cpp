// Every #include in src/ keeps to the layer order and to the UI toolkit and platform library
// rules; a break names the file, the line and the rule.
#include <gtest/gtest.h>

#include <string>

#include "structure/IncludeRules.h"

namespace structure {
namespace {

// Runs the checker over the real source tree and joins each violation it returns into one report
// before the single expectation, so one failing run lists them all, one per line, instead of
// stopping at the first.
TEST(IncludeLayers, EveryIncludeInTheSourceTreeKeepsTheRules) {
    const auto violations = CheckTree(GAME_SOURCE_ROOT);
    std::string report;
    for (const auto& violation : violations) report += Describe(violation) + "\n";
    EXPECT_TRUE(violations.empty()) << report;
}

// Feeds CheckIncludes made-up paths and one-line sources. Nothing is read from disk: the path
// string alone decides the layer, so the named files need not exist.
TEST(IncludeLayers, EachRuleFiresOnTheIncludeThatBreaksIt) {
    struct Case {
        const char* file;
        const char* line;
        const char* rule;  // a part of the rule named, or nullptr where nothing is wrong
    };
    // Breaking cases come first, then allowed ones. The spaced "  #  include" row shows that
    // blanks around the hash still count as a directive, while the commented-out include in the
    // last row must yield nothing, although battle including progress would break the order.
    const Case cases[] = {
        {"data/TroopData.h", "#include \"battle/WarUnit.h\"",
         "data may not include battle, a layer above it"},
        {"core/MFList.h", "  #  include \"core/grid/WarPos.h\"", "core may not include core/grid"},
        {"battle/Troop.cpp", "#include \"progress/UGCInfos.h\"", "battle may not include progress"},
        {"app/main.cpp", "#include \"tools/DataBuild.h\"", "app may not include tools, a layer beside it"},
        {"battle/Formation.cpp", "#include \"platform/ui/UIButton.h\"", "only battle/input"},
        {"battle/hooks/X.h", "#include \"platform/input/Input.h\"", "only battle/input"},
        {"ai/GroupAI.cpp", "#include <SDL2/SDL.h>", "only inside src/platform"},
        {"presentation/X.cpp", "#include <epoxy/gl.h>", "only inside src/platform"},
        {"progress/X.cpp", "#include <sqlite3.h>", "only inside src/platform"},
        {"tools/X.cpp", "#include <stb/stb_image.h>", "only inside src/platform"},
        {"platform/Storage.h", "#include <sqlite3.h>", "platform's headers"},
        // What the layers allow.
        {"battle/input/InputController.cpp", "#include \"platform/ui/UIEventSystem.h\"", nullptr},
        {"core/grid/WarRect.cpp", "#include \"core/grid/WarGrid.h\"", nullptr},
        {"core/grid/WarGrid.h", "#include \"platform/Math.h\"", nullptr},
        {"presentation/UnitTexAnim.cpp", "#include \"progress/UserInfos.h\"", nullptr},
        {"platform/Storage.cpp", "#include <sqlite3.h>", nullptr},
        {"battle/Troop.cpp", "#include <glm/glm.hpp>", nullptr},
        {"battle/Troop.cpp", "// #include \"progress/UGCInfos.h\" is not a directive", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.line);
        const auto found = CheckIncludes(c.file, std::string("#pragma once\n") + c.line + "\n");
        if (c.rule == nullptr) {
            EXPECT_TRUE(found.empty()) << (found.empty() ? "" : Describe(found[0]));
            continue;
        }
        // Exactly one violation is expected, since one include reports at most one rule. The fatal
        // assert also guards the found[0] reads below, and a failure here ends the test before the
        // remaining cases.
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].line, 2);
        EXPECT_EQ(found[0].file, c.file);
        EXPECT_NE(found[0].rule.find(c.rule), std::string::npos) << Describe(found[0]);
    }
}

}  // namespace
}  // namespace structure
