// The script reader: every step kind with its fields, and every refusal naming the step's place.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/DriverScript.h"

namespace {

using app::DriverScript;
using app::DriverStep;

TEST(DriverScript, ReadsEveryKindOfStepWithItsFields) {
    const std::vector<DriverStep> steps = DriverScript::Parse(R"([
        {"step": "tap", "path": "UIRoot/A/B"},
        {"step": "tapCell", "row": 17, "col": 20},
        {"step": "tapFormation", "id": 100},
        {"step": "wait", "frames": 0},
        {"step": "waitUntil", "warState": "WAR_RESULT"},
        {"step": "waitUntil", "scene": "War", "frames": 9},
        {"step": "screenshot", "file": "a.png"},
        {"step": "dump"},
        {"step": "retakeScreen"}])",
                                                              "s.json");
    ASSERT_EQ(steps.size(), 9u);
    EXPECT_EQ(steps[0].kind, DriverStep::Kind::TAP);
    EXPECT_EQ(steps[0].path, "UIRoot/A/B");
    EXPECT_EQ(steps[1].row, 17);
    EXPECT_EQ(steps[1].col, 20);
    EXPECT_EQ(steps[2].id, 100);
    EXPECT_EQ(steps[3].frames, 0);
    EXPECT_EQ(steps[4].condition, DriverStep::Condition::WAR_STATE);
    EXPECT_EQ(steps[4].value, "WAR_RESULT");
    EXPECT_EQ(steps[4].frames, DriverStep::DEFAULT_WAIT_LIMIT);
    EXPECT_EQ(steps[5].condition, DriverStep::Condition::SCENE);
    EXPECT_EQ(steps[5].frames, 9);
    EXPECT_EQ(steps[6].path, "a.png");
    EXPECT_EQ(steps[7].kind, DriverStep::Kind::DUMP);
    EXPECT_EQ(steps[7].path, "") << "a dump without a file goes to stdout";
    EXPECT_EQ(steps[7].Where(), "step 7 (dump)");
    EXPECT_EQ(steps[8].kind, DriverStep::Kind::RETAKE_SCREEN);
}

TEST(DriverScript, RefusesWhatItCannotTakeNamingTheStep) {
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"[", "s.json: not JSON"},
        {R"({"step": "wait"})", "s.json: a script is a list of steps"},
        {R"([{"frames": 3}])", "s.json: step 0: a step is an object with \"step\" naming it"},
        {R"([{"step": "wait", "frames": 1}, {"step": "jump"}])",
         "s.json: step 1: unknown step \"jump\" (known: tap, tapCell"},
        {R"([{"step": "tap", "path": "A", "row": 1}])", "s.json: step 0 (tap): unknown key \"row\""},
        {R"([{"step": "tap"}])", "s.json: step 0 (tap): needs \"path\""},
        {R"([{"step": "tap", "path": ""}])", "step 0 (tap): \"path\" must be a text"},
        {R"([{"step": "tapCell", "row": "17", "col": 2}])", "step 0 (tapCell): \"row\" must be an integer"},
        {R"([{"step": "tapFormation", "id": 1.5}])", "step 0 (tapFormation): \"id\" must be an integer"},
        {R"([{"step": "wait", "frames": -1}])", "step 0 (wait): \"frames\" must not be negative"},
        {R"([{"step": "waitUntil", "frames": 5}])",
         "needs exactly one of \"window\", \"scene\" and \"warState\""},
        {R"([{"step": "waitUntil", "window": "A", "scene": "B"}])", "needs exactly one of"},
        {R"([{"step": "waitUntil", "window": "A", "frames": 0}])", "\"frames\" must be positive"},
        {R"([{"step": "screenshot"}])", "step 0 (screenshot): needs \"file\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        try {
            DriverScript::Parse(c.script, "s.json");
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(DriverScript, AMissingFileIsNamed) {
    EXPECT_THROW(
        {
            try {
                DriverScript::Load("/nonexistent/script.json");
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "/nonexistent/script.json: cannot read the script");
                throw;
            }
        },
        std::runtime_error);
}

}  // namespace
