// The game binary run as a player would run it, headless, with a data folder of its own: the
// scripted road of a new and a returning player, script errors, and a launch that meets a
// missing table.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Resources.h"
#include "platform/Storage.h"
#include "progress/GameUser.h"
#include "progress/UserInfos.h"

namespace {

namespace fs = std::filesystem;

struct GameRun {
    int status = -1;
    std::string out;
    std::string err;
};

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class GameProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("game-process-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "screens");
    }
    void TearDown() override { fs::remove_all(dir); }

    // Headless with offscreen drawing; `drawn` false for the null backend (no pictures, faster).
    GameRun Game(const std::string& args, bool drawn = true) {
        const std::string command = std::string(GAME_BINARY) + (drawn ? " --headless" : " --null-backend") +
                                    " --data-dir " + (dir / "data").string() + " " + args + " >" +
                                    (dir / "out").string() + " 2>" + (dir / "err").string();
        const int raw = std::system(command.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(dir / "out"), ReadFile(dir / "err")};
    }
    fs::path Script(const std::string& json) {
        const fs::path file = dir / "script.json";
        std::ofstream(file) << json;
        return file;
    }
    // The screens recorded, by name without the number, in order.
    std::vector<std::string> Screens() {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir / "screens"))
            if (entry.path().extension() == ".png") names.push_back(entry.path().stem().string());
        std::sort(names.begin(), names.end());
        for (auto& name : names) name = name.substr(name.find('-') + 1);
        return names;
    }
    nlohmann::json State(const std::string& file) { return nlohmann::json::parse(ReadFile(dir / file)); }
    // The store's files and their bytes.
    std::map<std::string, std::string> Store() {
        std::map<std::string, std::string> files;
        if (fs::exists(dir / "data"))
            for (const auto& entry : fs::directory_iterator(dir / "data"))
                files[entry.path().filename().string()] = ReadFile(entry.path());
        return files;
    }

    fs::path dir;
};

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

// What the launch found unreadable is kept and told at the end of the launch: the dialog stands
// until answered, and only then does the player go on (the new player's loading window, or the
// returning player's menu, would take it away unread). A damaged store file is kept whole beside
// the new one; a record of the wrong type is kept under a backup key.
TEST_F(GameProcessTest, WhatTheLaunchFoundUnreadableIsKeptAndToldBeforeThePlayerGoesOn) {
    const std::string damagedFile(8192, 'x');
    const fs::path storeFile = dir / "data" / platform::Storage::FILE_NAME;
    struct Case {
        const char* name;
        std::function<void()> spoil;
        const char* next;  // the screen the player goes on to
        std::function<void()> checkKept;
    };
    const Case cases[] = {
        {"a damaged store file",
         [&] {
             fs::create_directories(storeFile.parent_path());
             std::ofstream(storeFile, std::ios::binary) << damagedFile;
         },
         "UILoading",
         [&] {
             std::vector<std::string> kept;
             for (const auto& [name, bytes] : Store())
                 if (name.find(".unreadable-") != std::string::npos && !name.ends_with("-wal") &&
                     !name.ends_with("-shm")) {
                     kept.push_back(name);
                     EXPECT_EQ(bytes, damagedFile) << name;
                 }
             EXPECT_EQ(kept.size(), 1u);
         }},
        {"a returning player's progress record stored as an integer",
         [&] {
             platform::Storage store(storeFile);
             progress::GameUser::SetStorage(&store);
             progress::UserInfos user;
             user.LoadDatas();
             user.FinishTutorial(progress::TutorialStep::WAR_TUTORIAL);
             ASSERT_TRUE(user.Save());
             store.SetInt(progress::GameUser::GAME_USER_UGC_PREFS_KEY, 7);
             ASSERT_TRUE(store.Flush());
             progress::GameUser::SetStorage(nullptr);
         },
         "UIWarSceneSelect",
         [&] {
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open(storeFile.c_str(), &db), SQLITE_OK);
             sqlite3_stmt* stmt = nullptr;
             sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key LIKE 'U\\_KEY.unreadable-%' ESCAPE '\\'",
                                -1, &stmt, nullptr);
             std::vector<std::string> kept;
             while (sqlite3_step(stmt) == SQLITE_ROW)
                 kept.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
             sqlite3_finalize(stmt);
             sqlite3_close(db);
             EXPECT_EQ(kept, std::vector<std::string>{"7"});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir / "data");
        fs::remove_all(dir / "screens");
        fs::create_directories(dir / "screens");
        c.spoil();
        const fs::path script = Script(R"([
            {"step": "waitUntil", "window": "UIConfirmation", "frames": 100},
            {"step": "wait", "frames": 30},
            {"step": "dump", "file": ")" +
                                       (dir / "dialog.json").string() + R"("},
            {"step": "tap", "path": "UIRoot/UICamera/ContentRoot/UIConfirmation/Panel/OKBtn"},
            {"step": "waitUntil", "window": ")" +
                                       c.next + R"(", "frames": 100}])");
        const GameRun run = Game("--script " + script.string() + " --screens " + (dir / "screens").string());
        ASSERT_EQ(run.status, 0) << run.err;
        const nlohmann::json dialog = State("dialog.json");
        EXPECT_EQ(dialog["scene"], "GameStart");
        EXPECT_EQ(dialog["launch"]["finished"], true);
        EXPECT_EQ(dialog["toppings"].size(), 0u) << dialog["toppings"];
        const std::vector<std::string> screens = Screens();
        ASSERT_GE(screens.size(), 3u);
        EXPECT_EQ(screens[1], "UIConfirmation");
        EXPECT_EQ(screens.back(), c.next);
        c.checkKept();
    }
}

TEST_F(GameProcessTest, ANewPlayerWinsTheTutorialByTapsAndTheMenuOpensACampaignBattle) {
    const std::string content = "UIRoot/UICamera/ContentRoot/";
    auto dump = [this](const char* name) {
        return R"({"step": "dump", "file": ")" + (dir / name).string() + R"("})";
    };
    const fs::path script = Script(R"([
        {"step": "waitUntil", "warState": "WAR_PLAY", "frames": 300},
        {"step": "wait", "frames": 30},
        {"step": "tapFormation", "id": 0},
        {"step": "wait", "frames": 3},
        {"step": "tap", "path": ")" +
                                   content + R"(UIWar/FormPanel/FormBtnsRoot/FormBtn_2"},
        {"step": "wait", "frames": 12},)" +
                                   dump("shape.json") + R"(,
        {"step": "tapFormation", "id": 100},
        {"step": "wait", "frames": 3},
        {"step": "tapFormation", "id": 1},
        {"step": "wait", "frames": 3},
        {"step": "tapFormation", "id": 100},
        {"step": "waitUntil", "warState": "WAR_RESULT", "frames": 6000},)" +
                                   dump("result.json") + R"(,
        {"step": "wait", "frames": 75},
        {"step": "tap", "path": ")" +
                                   content + R"(UIWarResult/Panel/QuitBtn"},
        {"step": "waitUntil", "window": "UIWarSceneSelect", "frames": 600},)" +
                                   dump("menu.json") + R"(,
        {"step": "tap", "path": ")" +
                                   content + R"(UIWarSceneSelect/Bottom/CampaignPanel/CampaignBtn"},
        {"step": "waitUntil", "warState": "WAR_PLAY", "frames": 600},)" +
                                   dump("campaign.json") + "]");
    const GameRun run = Game("--script " + script.string(), false);
    ASSERT_EQ(run.status, 0) << run.err;

    const nlohmann::json shape = State("shape.json");
    ASSERT_FALSE(shape["war"]["formations"].empty());
    EXPECT_EQ(shape["war"]["formations"][0]["id"], 0);
    EXPECT_EQ(shape["war"]["formations"][0]["shape"], 2);
    const nlohmann::json result = State("result.json");
    EXPECT_EQ(result["war"]["result"], "WIN");
    EXPECT_EQ(result["records"]["trophies"], 1);
    EXPECT_GT(result["records"]["gold"].get<int>(), shape["records"]["gold"].get<int>());
    const nlohmann::json menu = State("menu.json");
    EXPECT_EQ(menu["scene"], "WarSceneSelect");
    EXPECT_EQ(menu["records"]["tutorialSteps"][9], 1);  // the tutorial battle is behind the player
    EXPECT_EQ(State("campaign.json")["war"]["battleType"], 1);
}

TEST_F(GameProcessTest, AutoplayPlaysTheTutorialANormalAndACampaignBattleAndEndsWithStatusZero) {
    const GameRun run = Game("--autoplay");
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> battles;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("battle ")) battles.push_back(line);
    ASSERT_EQ(battles.size(), 3u) << run.out;
    EXPECT_NE(battles[0].find("battle 1: type 0, result "), std::string::npos) << battles[0];
    EXPECT_NE(battles[1].find("battle 2: type 0, result "), std::string::npos) << battles[1];
    EXPECT_NE(battles[2].find("battle 3: type 1, result "), std::string::npos) << battles[2];
    for (const auto& line : battles) EXPECT_EQ(line.find("result NONE"), std::string::npos) << line;
}

// A store that merely cannot be opened (here another process holds it) is no damaged store: the
// launch stops naming the file and the reason, and the file is left as it was.
TEST_F(GameProcessTest, AStoreHeldByAnotherProcessEndsTheLaunchNamingItAndIsLeftAsItWas) {
    ASSERT_EQ(Game("").status, 0);  // a first launch stores the records
    const auto before = Store();
    const fs::path storeFile = dir / "data" / platform::Storage::FILE_NAME;
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(storeFile.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; SELECT count(*) FROM kv",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    const GameRun run = Game("");
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Launch failed at step "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("storage " + storeFile.string() + ": in use by another process"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(Store(), before);
}

TEST_F(GameProcessTest, AScriptStopsAtAnUnknownStepOrAMissingTargetWithTheStepNamed) {
    GameRun run =
        Game("--script " + Script(R"([{"step": "wait", "frames": 1}, {"step": "jump"}])").string(), false);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("step 1: unknown step \"jump\""), std::string::npos) << run.err;

    run = Game("--script " + Script(R"([{"step": "waitUntil", "window": "UILoading", "frames": 100},
                          {"step": "tap", "path": "UIRoot/UICamera/ContentRoot/NoSuchWindow/Btn"}])")
                                 .string(),
               false);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("step 1 (tap): no object at \"UIRoot/UICamera/ContentRoot/NoSuchWindow/Btn\""),
              std::string::npos)
        << run.err;

    run = Game(
        "--script " + Script(R"([{"step": "waitUntil", "window": "UIWarResult", "frames": 40}])").string(),
        false);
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
