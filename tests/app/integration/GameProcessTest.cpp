// The game binary run as a player would run it, headless, with a data folder of its own: the
// scripted road of a new and a returning player, script errors, and a launch that meets a
// missing table.
#include "GameProcessFixture.h"
#include "platform/Resources.h"
#include "platform/Storage.h"
#include "progress/GameUser.h"
#include "progress/UserInfos.h"

namespace {

using namespace game_process_test;

TEST_F(GameProcessTest, ANewPlayerGoesFromTheLoaderThroughTheLoadingWindowIntoABattleOfTypeZero) {
    const fs::path script = Script(R"([
        {"step": "waitUntil", "window": "UILoading", "frames": 100},
        {"step": "waitUntil", "warState": "WAR_PLAY", "frames": 300},
        {"step": "dump", "file": ")" +
                                   (dir / "war.json").string() + R"("}])");
    const GameRun run = Game("--script " + script.string() + " --screens " + (dir / "screens").string());
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> screens = Screens();
    ASSERT_GE(screens.size(), 2u);
    EXPECT_EQ(screens[0], "UIGameLoader");
    EXPECT_EQ(screens[1], "UILoading");
    const nlohmann::json war = State("war.json");
    EXPECT_EQ(war["scene"], "War");
    EXPECT_EQ(war["war"]["battleType"], 0);
    EXPECT_EQ(war["records"]["tutorialSteps"][9], 0);
}

TEST_F(GameProcessTest, AReturningPlayerGoesStraightToTheMainMenuAndNeverSeesTheLoadingWindow) {
    {
        platform::Storage store(dir / "data" / platform::Storage::FILE_NAME);
        progress::GameUser::SetStorage(&store);
        progress::UserInfos user;
        user.LoadDatas();
        user.FinishTutorial(progress::TutorialStep::WAR_TUTORIAL);
        ASSERT_TRUE(user.Save());
        progress::GameUser::SetStorage(nullptr);
    }
    const fs::path script = Script(R"([
        {"step": "waitUntil", "scene": "WarSceneSelect", "frames": 100},
        {"step": "wait", "frames": 30},
        {"step": "dump", "file": ")" +
                                   (dir / "menu.json").string() + R"("}])");
    const GameRun run = Game("--script " + script.string() + " --screens " + (dir / "screens").string());
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> screens = Screens();
    EXPECT_EQ(std::count(screens.begin(), screens.end(), "UILoading"), 0);
    EXPECT_EQ(State("menu.json")["scene"], "WarSceneSelect");
}

TEST_F(GameProcessTest, AScriptStopsAtAnUnknownStepOrAMissingTargetWithTheStepNamed) {
    GameRun run = Game("--script " + Script(R"([{"step": "wait", "frames": 1}, {"step": "jump"}])").string());
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("step 1: unknown step \"jump\""), std::string::npos) << run.err;

    run = Game("--script " + Script(R"([{"step": "waitUntil", "window": "UILoading", "frames": 100},
                          {"step": "tap", "path": "UIRoot/UICamera/ContentRoot/NoSuchWindow/Btn"}])")
                                 .string());
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("step 1 (tap): no object at \"UIRoot/UICamera/ContentRoot/NoSuchWindow/Btn\""),
              std::string::npos)
        << run.err;

    run = Game("--script " +
               Script(R"([{"step": "waitUntil", "window": "UIWarResult", "frames": 40}])").string());
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("did not come within 40 frames"), std::string::npos) << run.err;
}

TEST_F(GameProcessTest, AMissingTableEndsTheLaunchNamingTheFileAndLeavesTheRecordsAsTheyWere) {
    ASSERT_EQ(Game("").status, 0);  // a first launch stores the records
    const auto before = Store();
    ASSERT_FALSE(before.empty());

    // The built resources with the commander table taken away.
    const fs::path resources = dir / "resources";
    const fs::path built = platform::Resources::DefaultRoot();
    for (const auto& entry : fs::recursive_directory_iterator(built)) {
        const fs::path target = resources / fs::relative(entry.path(), built);
        if (entry.is_directory())
            fs::create_directories(target);
        else if (entry.path().filename() != "WB.bytes")
            fs::create_symlink(entry.path(), target);
    }
    const GameRun run =
        Game("--resources " + resources.string() + " --screens " + (dir / "screens").string());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Launch failed at step 2 of 27: DB/WB"), std::string::npos) << run.err;
    EXPECT_EQ(Screens(), (std::vector<std::string>{"UIGameLoader", "LaunchFailed"}));
    EXPECT_EQ(Store(), before);
}

}  // namespace
