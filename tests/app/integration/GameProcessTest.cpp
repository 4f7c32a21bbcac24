// The game binary run as a player would run it, headless, with a data folder of its own: the
// scripted road of a new and a returning player, script errors, and a launch that meets a
// missing table.
#include <sqlite3.h>

#include <functional>

#include "GameProcessFixture.h"
#include "platform/Resources.h"
#include "platform/Storage.h"
#include "progress/GameUser.h"
#include "progress/UserInfos.h"

namespace {

using namespace game_process_test;

// SetUp empties the folder and nothing is seeded, so the game finds no store at all, and that is
// what makes this player new.
TEST_F(GameProcessTest, ANewPlayerGoesFromTheLoaderThroughTheLoadingWindowIntoABattleOfTypeZero) {
    // Steps run in order and a wait that runs out of frames ends the game with status 2, so a zero
    // status already shows that both the window and the battle came in time, and that the dump was
    // taken with the battle in play.
    const fs::path script = Script(R"([
        {"step": "waitUntil", "window": "UILoading", "frames": 100},
        {"step": "waitUntil", "warState": "WAR_PLAY", "frames": 300},
        {"step": "dump", "file": ")" +
                                   (dir / "war.json").string() + R"("}])");
    const GameRun run = Game("--script " + script.string() + " --screens " + (dir / "screens").string());
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> screens = Screens();
    // An assertion rather than an expectation, because the two lines after it index the list and
    // must not run on a shorter one.
    ASSERT_GE(screens.size(), 2u);
    EXPECT_EQ(screens[0], "UIGameLoader");
    EXPECT_EQ(screens[1], "UILoading");
    const nlohmann::json war = State("war.json");
    EXPECT_EQ(war["scene"], "War");
    EXPECT_EQ(war["war"]["battleType"], 0);
    // Entry 9 is the flag of the tutorial battle: still 0 while that battle is being played, and 1
    // once it has been won, as the test that plays it to the end checks.
    EXPECT_EQ(war["records"]["tutorialSteps"][9], 0);
}

TEST_F(GameProcessTest, AReturningPlayerGoesStraightToTheMainMenuAndNeverSeesTheLoadingWindow) {
    // Must come before the launch, since the game reads the store only from disk. The helper
    // writes it through the game's own record classes into the same data folder that Game passes
    // along.
    SeedReturningPlayer();
    // The 30 frames after the scene has come give a late window the time to appear and be
    // recorded. Without them, its absence would prove little.
    const fs::path script = Script(R"([
        {"step": "waitUntil", "scene": "WarSceneSelect", "frames": 100},
        {"step": "wait", "frames": 30},
        {"step": "dump", "file": ")" +
                                   (dir / "menu.json").string() + R"("}])");
    const GameRun run = Game("--script " + script.string() + " --screens " + (dir / "screens").string());
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> screens = Screens();
    // Counted over the whole list, since the window must be absent at every position, not just at
    // the second one where a new player meets it.
    EXPECT_EQ(std::count(screens.begin(), screens.end(), "UILoading"), 0);
    EXPECT_EQ(State("menu.json")["scene"], "WarSceneSelect");
}

// What the launch found unreadable is kept and told at the end of the launch: the dialog stands
// until answered, and only then does the player go on (the new player's loading window, or the
// returning player's menu, would take it away unread). A damaged store file is kept whole beside
// the new one; a record of the wrong type is kept under a backup key.
TEST_F(GameProcessTest, WhatTheLaunchFoundUnreadableIsKeptAndToldBeforeThePlayerGoesOn) {
    // SQLite recognises a database by a fixed header text at the start of the file. A run of 'x'
    // lacks it, so the file is refused as no database rather than read as an empty one.
    const std::string damagedFile(8192, 'x');
    const fs::path storeFile = dir / "data" / platform::Storage::FILE_NAME;
    // One way of spoiling the data folder, with what must follow. `spoil` runs before the launch
    // and `checkKept` after the game has exited. Both capture the test's locals by reference, so
    // they may only be called while this test body runs.
    struct Case {
        const char* name;
        std::function<void()> spoil;
        const char* next;  // the screen the player goes on to
        std::function<void()> checkKept;
    };
    const Case cases[] = {
        {"a damaged store file",
         [&] {
             // The loop has just removed the data folder, and an output stream does not create
             // missing folders. The stream is a temporary, so the bytes are written and the file
             // closed by the end of the statement.
             fs::create_directories(storeFile.parent_path());
             std::ofstream(storeFile, std::ios::binary) << damagedFile;
         },
         "UILoading",
         [&] {
             std::vector<std::string> kept;
             // SQLite may keep "-wal" and "-shm" files beside a database. They are skipped so that
             // the count covers main files only: one damaged store must give exactly one kept
             // copy, equal byte for byte.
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
             SeedReturningPlayer();
             platform::Storage store(storeFile);
             // Overwrites a single key of an otherwise good store. The tutorial stays finished,
             // which is why this player goes on to the menu while the one with the damaged file,
             // whose records are all gone, starts anew.
             store.SetInt(progress::GameUser::GAME_USER_UGC_PREFS_KEY, 7);
             ASSERT_TRUE(store.Flush());
         },
         "UIWarSceneSelect",
         [&] {
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open(storeFile.c_str(), &db), SQLITE_OK);
             sqlite3_stmt* stmt = nullptr;
             // The backup key ends in a suffix the test does not know, so it is matched by prefix.
             // In LIKE an underscore stands for any one character; the ESCAPE clause makes this
             // one literal, and the doubled backslashes are C++ spelling for single ones.
             sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key LIKE 'U\\_KEY.unreadable-%' ESCAPE '\\'",
                                -1, &stmt, nullptr);
             std::vector<std::string> kept;
             // sqlite3_column_text turns an integer into text, so the stored 7 reads as "7". Its
             // pointer is valid only until the next step, hence the copy into a string.
             while (sqlite3_step(stmt) == SQLITE_ROW)
                 kept.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
             // The statement has to be finalized first, as sqlite3_close refuses to close a
             // connection that still has one.
             sqlite3_finalize(stmt);
             sqlite3_close(db);
             EXPECT_EQ(kept, std::vector<std::string>{"7"});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share the test's one folder. Without this clearing, the second would find the
        // first one's store and kept copy, and its list of screens would begin with the earlier
        // run's pictures.
        fs::remove_all(dir / "data");
        fs::remove_all(dir / "screens");
        fs::create_directories(dir / "screens");
        c.spoil();
        // The dialog is left unanswered for 30 frames before the dump, so a game that moved on by
        // itself would be caught in another scene. Only then is the button tapped, and the last
        // wait names the window that this case expects.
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
        // Taken together with the next check: the launch has finished its work, yet the scene is
        // still the starting one, so it is the dialog that holds the player back.
        EXPECT_EQ(dialog["scene"], "GameStart");
        EXPECT_EQ(dialog["launch"]["finished"], true);
        EXPECT_EQ(dialog["toppings"].size(), 0u) << dialog["toppings"];
        const std::vector<std::string> screens = Screens();
        // The shortest road is loader, dialog and next window. The dialog must be second and the
        // next window last, while further screens in between are allowed.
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
    // Formation 0 is tapped before the form button so that the button acts on it, and the 12
    // frames let the change take effect before the dump. That first dump also serves as the
    // baseline for the gold, being taken before the battle is decided. The long limits are upper
    // bounds: a wait ends as soon as its condition holds.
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
    // Every check here reads dumps, so no pictures are needed and the faster null backend will do.
    const GameRun run = Game("--script " + script.string(), false);
    ASSERT_EQ(run.status, 0) << run.err;

    const nlohmann::json shape = State("shape.json");
    // Indexing a const JSON array past its end is undefined, so an empty list has to stop the test
    // before entry 0 is read.
    ASSERT_FALSE(shape["war"]["formations"].empty());
    EXPECT_EQ(shape["war"]["formations"][0]["id"], 0);
    EXPECT_EQ(shape["war"]["formations"][0]["shape"], 2);
    const nlohmann::json result = State("result.json");
    EXPECT_EQ(result["war"]["result"], "WIN");
    EXPECT_EQ(result["records"]["trophies"], 1);
    // Compared with the amount during the battle instead of a fixed number, so the check holds
    // whatever gold a new player starts with.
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
    // The output may hold other lines too; only those starting with "battle " are collected, in
    // the order in which they were printed.
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("battle ")) battles.push_back(line);
    ASSERT_EQ(battles.size(), 3u) << run.out;
    // Matches only up to the word "result", so a win and a loss both pass. What counts is the
    // order: types 0, 0 and 1. The loop below rules out a battle that ended with no result.
    EXPECT_NE(battles[0].find("battle 1: type 0, result "), std::string::npos) << battles[0];
    EXPECT_NE(battles[1].find("battle 2: type 0, result "), std::string::npos) << battles[1];
    EXPECT_NE(battles[2].find("battle 3: type 1, result "), std::string::npos) << battles[2];
    for (const auto& line : battles) EXPECT_EQ(line.find("result NONE"), std::string::npos) << line;
}

// A store that merely cannot be opened (here another process holds it) is no damaged store: the
// launch stops naming the file and the reason, and the file is left as it was.
TEST_F(GameProcessTest, AStoreHeldByAnotherProcessEndsTheLaunchNamingItAndIsLeftAsItWas) {
    ASSERT_EQ(Game("").status, 0);  // a first launch stores the records
    // Maps each file name to its bytes, so the comparison at the end notices a changed, an added
    // and a removed file alike.
    const auto before = Store();
    const fs::path storeFile = dir / "data" / platform::Storage::FILE_NAME;
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(storeFile.c_str(), &other), SQLITE_OK);
    // In WAL mode BEGIN EXCLUSIVE still lets other connections read. The exclusive locking mode,
    // set before the first access, keeps the file lock itself, so the game cannot even read. This
    // test process is the other process, the game being its child.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; SELECT count(*) FROM kv",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    const GameRun run = Game("");
    // Nothing was changed, so the commit only ends the transaction. Closing comes before the store
    // is read again, because SQLite removes its side files when the last connection closes and
    // they would otherwise count as additions.
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // A failed launch ends with status 1, whereas a script error gives 2.
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Launch failed at step "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("storage " + storeFile.string() + ": in use by another process"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(Store(), before);
}

TEST_F(GameProcessTest, TheNameWindowIgnoresAnEmptyNameRefusesTwentyOneCharactersAndTakesTwenty) {
    SeedReturningPlayer();
    const std::string content = "UIRoot/UICamera/ContentRoot/";
    std::string clear;  // more than the default name's characters, in any language
    for (int i = 0; i < 16; ++i) clear += R"({"step": "key", "key": "Backspace"},)";
    // Each of these characters takes three bytes in UTF-8, so the text is 63 bytes long and the
    // accepted one 60. A limit counted in bytes instead of characters would refuse both.
    const std::string twentyOne = "一二三四五六七八九十一二三四五六七八九十一";
    // Return is tried on the emptied field first. Then a composition is begun and cancelled, which
    // must leave no text behind, or the final name would differ. The refused 21 characters must
    // stay in the field, since a single Backspace is all that brings them down to 20. Both ways of
    // confirming are used, the button and the Return key.
    const fs::path script = Script(R"([
        {"step": "waitUntil", "window": "UIWarSceneSelect", "frames": 100},
        {"step": "tap", "path": ")" +
                                   content + R"(UIWarSceneSelect/TopLeft/NamePlate"},
        {"step": "waitUntil", "window": "UIPlayerNameSettings", "frames": 30},
        {"step": "wait", "frames": 1},)" +
                                   clear + R"(
        {"step": "key", "key": "Return"},
        {"step": "wait", "frames": 2},)" +
                                   Dump("empty.json") + R"(,
        {"step": "compose", "text": "yi"},
        {"step": "compose", "text": ""},
        {"step": "type", "text": ")" +
                                   twentyOne + R"("},
        {"step": "tap", "path": ")" +
                                   content + R"(UIPlayerNameSettings/Panel/ConfirmBtn"},
        {"step": "wait", "frames": 2},)" +
                                   Dump("long.json") + R"(,
        {"step": "key", "key": "Backspace"},
        {"step": "key", "key": "Return"},
        {"step": "waitUntil", "window": "UIWarSceneSelect", "frames": 30},)" +
                                   Dump("taken.json") + "]");
    const GameRun run = Game("--script " + script.string(), false);
    ASSERT_EQ(run.status, 0) << run.err;

    const nlohmann::json empty = State("empty.json");
    EXPECT_EQ(empty["windows"].back(), "UIPlayerNameSettings") << "an empty name leaves the window up";
    // Taken from the game's own dump because the default name depends on the language. The refused
    // name is then checked against it.
    const std::string defaultName = empty["records"]["playerName"];
    const nlohmann::json tooLong = State("long.json");
    EXPECT_EQ(tooLong["windows"].back(), "UIPlayerNameSettings") << "21 characters are refused";
    EXPECT_EQ(tooLong["records"]["playerName"], defaultName);
    const nlohmann::json taken = State("taken.json");
    // Cuts the last character by its byte length: 63 - 3 = 60 bytes, the first twenty characters.
    const std::string twenty = twentyOne.substr(0, twentyOne.size() - std::string("一").size());
    EXPECT_EQ(taken["records"]["playerName"], twenty);

    // Saved: the store holds the new name.
    platform::Storage store(dir / "data" / platform::Storage::FILE_NAME);
    // The storage pointer is shared by the record classes, so it is set before loading and cleared
    // again before the local store goes out of scope. The game has exited by now, so a name found
    // here was really written to disk.
    progress::GameUser::SetStorage(&store);
    progress::UserInfos user;
    user.LoadDatas();
    progress::GameUser::SetStorage(nullptr);
    EXPECT_EQ(user.PlayerName(), twenty);
}

TEST_F(GameProcessTest, TheLanguageFollowsTheSystemWhenTheGameHasItAndIsEnglishOtherwise) {
    // Seeded once for all three runs. They share the store, so a language remembered from the
    // first run would make the second fail.
    SeedReturningPlayer();
    const fs::path script = Script(R"([{"step": "waitUntil", "window": "UIWarSceneSelect", "frames": 100},)" +
                                   Dump("menu.json") + "]");
    const struct {
        const char* locale;
        const char* language;
    } cases[] = {
        {"fr_FR.UTF-8", "English"},
        {"zh_TW.UTF-8", "ChineseTraditional"},
        {"zh_CN.UTF-8", "ChineseSimplified"},
    };
    for (const auto& c : cases) {
        // The assignment stands before the command in the shell line and so applies to this run
        // alone. French is not among the game's languages and falls back to English, while the
        // region decides between the two Chinese scripts.
        const GameRun run = Game("--script " + script.string(), false, std::string("LANGUAGE=") + c.locale);
        // Stops at a failed run, as menu.json could otherwise still be the previous case's dump
        // and be taken for this one's.
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(State("menu.json")["language"], c.language) << c.locale;
    }
}

TEST_F(GameProcessTest, AScriptStopsAtAnUnknownStepOrAMissingTargetWithTheStepNamed) {
    struct Case {
        const char* script;
        const char* message;
    };
    // Steps are counted from 0: in the first case "wait" is step 0 and "jump" step 1. Some cases
    // wait for the loading window or the tutorial battle, which only a new player meets. They
    // share one data folder, so no script here may finish the tutorial.
    const Case cases[] = {
        {R"([{"step": "wait", "frames": 1}, {"step": "jump"}])", "step 1: unknown step \"jump\""},
        {R"([{"step": "waitUntil", "window": "UILoading", "frames": 100},
             {"step": "tap", "path": "UIRoot/UICamera/ContentRoot/NoSuchWindow/Btn"}])",
         "step 1 (tap): no object at \"UIRoot/UICamera/ContentRoot/NoSuchWindow/Btn\""},
        {R"([{"step": "tapFormation", "id": 0}])", "step 0 (tapFormation): no battle is loaded"},
        {R"([{"step": "waitUntil", "warState": "WAR_PLAY", "frames": 300}, {"step": "tapFormation", "id": 77}])",
         "step 1 (tapFormation): no formation with command item id 77"},
        {R"([{"step": "waitUntil", "warState": "WAR_PLAY", "frames": 300}, {"step": "tapCell", "row": 99, "col": 0}])",
         "step 1 (tapCell): cell (99, 0) is off the battlefield"},
        {R"([{"step": "waitUntil", "window": "UIWarResult", "frames": 40}])",
         "step 0 (waitUntil): \"UIWarResult\" did not come within 40 frames"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const GameRun run = Game("--script " + Script(c.script).string(), false);
        // Expectations rather than assertions, so one wrong message does not keep the remaining
        // cases from running.
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

TEST_F(GameProcessTest, AMissingTableEndsTheLaunchNamingTheFileAndLeavesTheRecordsAsTheyWere) {
    ASSERT_EQ(Game("").status, 0);  // a first launch stores the records
    const auto before = Store();
    // Two empty maps would compare equal at the end and prove nothing.
    ASSERT_FALSE(before.empty());

    // The built resources with the commander table taken away.
    const fs::path resources = dir / "resources";
    const fs::path built = platform::Resources::DefaultRoot();
    // Rebuilds the tree with real folders and links to the files, so nothing is copied and the
    // built resources stay untouched. A folder is visited before its contents, so it exists by the
    // time links are put into it. For example, a file X in DB becomes resources/DB/X.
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
    // The step number and the total are part of the expected text, so adding or moving a launch
    // step means changing this line.
    EXPECT_NE(run.err.find("Launch failed at step 2 of 27: DB/WB"), std::string::npos) << run.err;
    // The whole list is compared, so no screen may follow the failure. The first launch was given
    // no screens folder, and the list therefore holds the second one's pictures only.
    EXPECT_EQ(Screens(), (std::vector<std::string>{"UIGameLoader", "LaunchFailed"}));
    EXPECT_EQ(Store(), before);
}

}  // namespace
