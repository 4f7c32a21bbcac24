// The commander screens in the running game, driven by scripts from the main menu as a player
// would tap them: what the selection and the details window show for the records as stored,
// that their actions change and save those records, the fading attribute description, and a
// game killed during an upgrade loop showing after a restart what was last saved.
#include <fmt/format.h>
#include <signal.h>

#include <chrono>
#include <functional>
#include <random>
#include <thread>

#include "GameProcessFixture.h"
#include "core/BinaryWriter.h"
#include "core/ClientEventManager.h"
#include "data/FormationManager.h"
#include "data/TroopsManager.h"
#include "data/WarBaseManager.h"
#include "platform/Storage.h"
#include "progress/EconomyTables.h"
#include "progress/GameUser.h"
#include "progress/UGCInfos.h"
#include "progress/UserInfos.h"
#include "screens/CurrencyLblCtrl.h"

namespace {

using namespace game_process_test;
using data::TroopType;
using progress::UGCInfos;
using progress::UserInfos;

constexpr const char* CONTENT = "UIRoot/UICamera/ContentRoot/";
constexpr const char* CANDIDATES = "Panel/Candidates/ItemsRoot/";
constexpr int32_t UPGRADES = 8;

std::string Tap(const std::string& path) {
    return fmt::format(R"({{"step": "tap", "path": "{}{}"}},)", CONTENT, path);
}
std::string WaitFor(const char* window) {
    return fmt::format(R"({{"step": "waitUntil", "window": "{}", "frames": 400}},)", window);
}
std::string Wait(int frames) {
    return fmt::format(R"({{"step": "wait", "frames": {}}},)", frames);
}

int32_t Cost(bool gems, int32_t index) {
    const auto& table = gems ? progress::EconomyTables::DIAMONDS_COST_REFS_LEVELS
                             : progress::EconomyTables::COINS_COST_REFS_LEVELS;
    return table[static_cast<size_t>(index)].GetVal();
}

class CommanderScreensTest : public GameProcessTest {
protected:
    static void SetUpTestSuite() {
        data::TroopsManager::Instance().LoadDatas();
        data::WarBaseManager::Instance().LoadDatas();
        data::FormationManager::Instance().LoadDatas();
    }

    // The records of a player past the tutorial battle, changed by `edit` and stored; `bytes`
    // may rewrite the progress record's bytes before they are stored.
    void Records(const std::function<void(UGCInfos&)>& edit,
                 const std::function<std::vector<uint8_t>(const UGCInfos&)>& bytes = {}) {
        WithStore([&](core::ClientEventManager& bus) {
            UserInfos user(bus);
            user.LoadDatas();
            user.FinishTutorial(progress::TutorialStep::WAR_TUTORIAL);
            ASSERT_TRUE(user.Save());
            UGCInfos record(bus);
            record.LoadDatas();
            edit(record);
            record.MarkAsDirty();
            if (bytes)
                ASSERT_TRUE(progress::GameUser::SaveUserGameUGC(bytes(record)));
            else
                ASSERT_TRUE(record.Save());
        });
    }
    // Reads the stored progress record.
    void Stored(const std::function<void(const UGCInfos&)>& look) {
        WithStore([&](core::ClientEventManager& bus) {
            UGCInfos record(bus);
            record.LoadDatas();
            look(record);
        });
    }
    void WithStore(const std::function<void(core::ClientEventManager&)>& use) {
        platform::Storage store(dir / "data" / platform::Storage::FILE_NAME);
        progress::GameUser::SetStorage(&store);
        core::ClientEventManager bus;
        use(bus);
        progress::GameUser::SetStorage(nullptr);
    }
    // Runs the steps (each ending in a comma) and a last wait; the dumps go to "<name>.json".
    GameRun Play(const std::string& steps) {
        return Game("--script " + Script("[" + steps + R"({"step": "wait", "frames": 1}])").string());
    }
    std::string DumpStep(const char* name) {
        return fmt::format(R"({{"step": "dump", "file": "{}"}},)",
                           (dir / (std::string(name) + ".json")).string());
    }
    nlohmann::json Shown(const char* name) { return State(std::string(name) + ".json")["shown"]; }
};

bool Has(const nlohmann::json& shown, const std::string& path) {
    return shown.contains(path);
}
std::string Text(const nlohmann::json& shown, const std::string& path) {
    return shown.contains(path) && shown[path].contains("text") ? shown[path]["text"].get<std::string>()
                                                                : "<not shown>";
}

// The progress record with `type`'s entry stored locked, as a commander of the table that a
// record has not unlocked yet.
std::vector<uint8_t> WithLockedEntry(const UGCInfos& record, TroopType type) {
    core::ClientEventManager bus;
    const UGCInfos::FormationInfos locked(type, bus, false);
    core::BinaryWriter as, changed;
    for (core::BinaryWriter* writer : {&as, &changed}) {
        writer->WriteInt32(UGCInfos::CUR_VER);
        record.Dravel().Serialize(*writer);
        writer->WriteByte(static_cast<int32_t>(record.FormationInfosList().size()), "entry count");
    }
    for (const auto& entry : record.FormationInfosList()) {
        entry->Serialize(as);
        (entry->WBType() == type ? locked : *entry).Serialize(changed);
    }
    // What follows the entries (balances, trophies, task, history) stays as it is.
    const std::vector<uint8_t> whole = record.SerializeAllInfos();
    changed.WriteBytes(std::span(whole).subspan(as.Bytes().size()));
    return changed.Take();
}

TEST_F(CommanderScreensTest, SelectionForSlotZeroOffersEachCommanderWhatAppliesAndSelectingSwapsSlots) {
    // Four usable slots (the two recruits own their commanders already), the defender locked.
    Records(
        [](UGCInfos& record) {
            record.Dravel().UnlockNewSlot();
            record.Dravel().UnlockNewSlot();
        },
        [](const UGCInfos& record) { return WithLockedEntry(record, TroopType::CMD_DEFENDER_1); });
    const std::string select = std::string("UICMDSelect/") + CANDIDATES;
    const GameRun run =
        Play(WaitFor("UIWarSceneSelect") + Tap("UIWarSceneSelect/Bottom/Army/Slot_0/ChangeBtn") +
             WaitFor("UICMDSelect") + DumpStep("select") + Tap(select + "CMD_YATOU_1/UnlockBtn") +
             WaitFor("UIConfirmation") + DumpStep("refused") + Tap("UIConfirmation/Panel/CancelBtn") +
             WaitFor("UICMDSelect") + Tap(select + "CMD_DWARF_1/SelectBtn") + WaitFor("UIWarSceneSelect") +
             DumpStep("menu"));
    ASSERT_EQ(run.status, 0) << run.err;

    const nlohmann::json shown = Shown("select");
    const auto candidate = [](const char* type, const char* part) {
        return std::string(CANDIDATES) + type + "/" + part;
    };
    // Slot 0's own commander: neither button, but a word why.
    EXPECT_FALSE(Has(shown, candidate("CMD_SWORDSMAN_1", "SelectBtn")));
    EXPECT_FALSE(Has(shown, candidate("CMD_SWORDSMAN_1", "UnlockBtn")));
    EXPECT_EQ(Text(shown, candidate("CMD_SWORDSMAN_1", "InSlotLbl")), "In this slot") << "says why no button";
    EXPECT_FALSE(Has(shown, candidate("CMD_DWARF_1", "InSlotLbl")));
    // An owned commander standing in slot 3: the select button only.
    EXPECT_TRUE(Has(shown, candidate("CMD_DWARF_1", "SelectBtn")));
    EXPECT_FALSE(Has(shown, candidate("CMD_DWARF_1", "UnlockBtn")));
    // Locked commanders: the unlock button in their own currency at cost entry 0.
    struct Locked {
        const char* type;
        const char* icon;
        const char* otherIcon;
        const char* price;
    };
    for (const Locked& c : {Locked{"CMD_YATOU_1", "GemIcon", "GoldIcon", "1"},
                            Locked{"CMD_DEFENDER_1", "GoldIcon", "GemIcon", "50"}}) {
        SCOPED_TRACE(c.type);
        EXPECT_FALSE(Has(shown, candidate(c.type, "SelectBtn")));
        EXPECT_TRUE(Has(shown, candidate(c.type, "UnlockBtn")));
        EXPECT_TRUE(Has(shown, candidate(c.type, (std::string("UnlockBtn/") + c.icon).c_str())));
        EXPECT_FALSE(Has(shown, candidate(c.type, (std::string("UnlockBtn/") + c.otherIcon).c_str())));
        EXPECT_EQ(Text(shown, candidate(c.type, "UnlockBtn/PriceLbl")), c.price);
    }

    // With no gems the unlock still answers: the economy's dialog, offering the shop.
    const nlohmann::json refused = Shown("refused");
    EXPECT_EQ(Text(refused, "Panel/ConfirmationInfosLbl"),
              "Not enough Gems. Visit the Shop to get some more!");
    EXPECT_EQ(Text(refused, "Panel/OKBtn/OKBtnLbl"), "Shop");

    // Selecting closes the window, swaps slots 0 and 3 and saves: the main card shows the dwarf.
    const nlohmann::json menu = State("menu.json");
    EXPECT_EQ(menu["windows"].back(), "UIWarSceneSelect");
    EXPECT_EQ(std::count(menu["windows"].begin(), menu["windows"].end(), "UICMDSelect"), 0);
    EXPECT_EQ(menu["records"]["slots"][0], "CMD_DWARF_1");
    EXPECT_EQ(menu["records"]["slots"][3], "CMD_SWORDSMAN_1");
    EXPECT_TRUE(Has(menu["shown"], "Bottom/Army/Slot_0/CMDModelRoot/CMD_DWARF_1"));
    Stored([](const UGCInfos& record) {
        EXPECT_EQ(record.Dravel().GetSlotInfosByIndex(0), TroopType::CMD_DWARF_1);
        EXPECT_EQ(record.FindFormationInfos(TroopType::CMD_DEFENDER_1)->IsUnlocked(), false);
        const UGCInfos::FormationInfos* outrider = record.FindFormationInfos(TroopType::CMD_YATOU_1);
        EXPECT_TRUE(outrider == nullptr || !outrider->IsUnlocked()) << "the refusal unlocked nothing";
        EXPECT_EQ(record.GetGem(), 0);
    });
    WithStore([](core::ClientEventManager& bus) {
        UserInfos user(bus);
        user.LoadDatas();
        EXPECT_NE(user.GetTutorialStatus(progress::TutorialStep::CMD_CHANGE), 0)
            << "the change hint is done and saved";
    });
}

TEST_F(CommanderScreensTest, DetailsAtTheTopLevelAndTheFixedAttributesOfEachChosenFormation) {
    Records([](UGCInfos& record) {
        for (int i = 0; i < UPGRADES; ++i)
            record.GetFormationInfosByType(TroopType::CMD_SWORDSMAN_1).IncrForLevel();
    });
    const std::string forms = "UICMDDetails/Panel/InitialForms/";
    const GameRun run =
        Play(WaitFor("UIWarSceneSelect") + Tap("UIWarSceneSelect/Bottom/Army/Slot_0/Frame") +
             WaitFor("UICMDDetails") + Wait(40) + DumpStep("top") + Tap(forms + "FormBtn_4") + Wait(2) +
             DumpStep("square") + Tap(forms + "FormBtn_5") + Wait(2) + DumpStep("loose"));
    ASSERT_EQ(run.status, 0) << run.err;

    const nlohmann::json top = Shown("top");
    EXPECT_EQ(Text(top, "Panel/LevelBadge/CMDLevelLbl"), "9");
    EXPECT_EQ(top["Panel/LevelBadge/CMDLevelLbl"].value("gradient", false), true);
    EXPECT_FALSE(Has(top, "Panel/UpgradeBtn"));
    EXPECT_FALSE(Has(top, "Panel/UnlockBtn"));
    EXPECT_TRUE(Has(top, "Panel/MaxLevelTipsObj"));
    // The bars have counted up to the level-9 figures of the tables.
    const auto& commander =
        data::WarBaseManager::Instance().GetWarBaseDataByType(TroopType::CMD_SWORDSMAN_1)->BaseAttrForLevel;
    const auto& troop =
        data::TroopsManager::Instance().GetTroopDataByType(TroopType::SWORD)->BaseAttrForLevel;
    EXPECT_EQ(Text(top, "Panel/CMDATKAttr/Num"), std::to_string(commander[UPGRADES].Attack));
    EXPECT_EQ(Text(top, "Panel/CMDLiveAttr/Num"), std::to_string(commander[UPGRADES].Live));
    EXPECT_EQ(Text(top, "Panel/TroopLiveAttr/Num"), std::to_string(troop[UPGRADES].Live));

    // Swordsmen (hit 840, block 370, dodge 150, 3 ticks a cell) in the line, the square (block
    // +182) and the loose square (dodge +91).
    struct Case {
        const char* dump;
        int form;
        const char* row;
        const char* shownValue;
    };
    const std::string field = "Panel/TroopFixedAttrField/";
    for (const Case& c :
         {Case{"top", 0, "Row_0/HitChance", "94%"}, Case{"top", 0, "Row_4/MoveSpeed", "33"},
          Case{"top", 0, "Row_3/BlockChance", "37%"}, Case{"square", 4, "Row_3/BlockChance", "55.2%"},
          Case{"loose", 5, "Row_2/DodgeChance", "24.1%"}}) {
        SCOPED_TRACE(std::string(c.dump) + " " + c.row);
        const nlohmann::json shown = Shown(c.dump);
        EXPECT_EQ(Text(shown, field + c.row), c.shownValue);
        EXPECT_TRUE(Has(shown, "Panel/InitialForms/InitialForm_" + std::to_string(c.form)));
        EXPECT_FALSE(Has(shown, "Panel/InitialForms/FormBtn_" + std::to_string(c.form)));
    }
    EXPECT_TRUE(Has(Shown("top"), field + "Row_7/BRSingleObj"));
    Stored([](const UGCInfos& record) {
        EXPECT_EQ(record.FindFormationInfos(TroopType::CMD_SWORDSMAN_1)->InitFormationIndex(), 5);
    });
}

TEST_F(CommanderScreensTest, ADescriptionTappedAgainWithinTwoSecondsStaysFullyVisibleFromTheSecondTap) {
    Records([](UGCInfos&) {});
    // One frame of a driven run is 0.04 s: 25 frames a second, the fade lasts 50.
    const std::string row = "UICMDDetails/Panel/CMDFixedAttrField/Row_0";
    const GameRun run = Play(WaitFor("UIWarSceneSelect") + Tap("UIWarSceneSelect/Bottom/Army/Slot_0/Frame") +
                             WaitFor("UICMDDetails") + Tap(row) + Wait(24) + DumpStep("first") + Tap(row) +
                             DumpStep("second") + Wait(44) + DumpStep("still") + Wait(6) + DumpStep("gone"));
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string desc = "Panel/AttrDesc/DescLbl";
    const auto alpha = [&](const char* dump) { return Shown(dump)[desc].value("alpha", 1.0f); };
    ASSERT_TRUE(Has(Shown("first"), desc));
    EXPECT_EQ(Text(Shown("first"), desc), "The chance that an attack hits its target.");
    EXPECT_GT(alpha("first"), 0.3f);
    EXPECT_LT(alpha("first"), 0.6f) << "half faded after a second";
    EXPECT_GE(alpha("second"), 0.95f) << "fully visible again from the second tap";
    ASSERT_TRUE(Has(Shown("still"), desc)) << "less than 2 s after the second tap";
    EXPECT_LT(alpha("still"), 0.2f);
    EXPECT_FALSE(Has(Shown("gone"), "Panel/AttrDesc")) << "2 s after the second tap";
}

TEST_F(CommanderScreensTest, AGameKilledDuringAnUpgradeLoopShowsTheLastSavedStateAfterARestart) {
    constexpr int32_t kStartGold = 200000;
    // The loop tells it has begun by a dump; the kill comes at a random moment after it.
    const fs::path begun = dir / "begun.json";
    std::string loop = WaitFor("UIWarSceneSelect") + DumpStep("begun");
    for (const char* slot : {"Slot_0", "Slot_1"}) {
        loop += Tap(std::string("UIWarSceneSelect/Bottom/Army/") + slot + "/Frame") + WaitFor("UICMDDetails");
        for (int i = 0; i < UPGRADES; ++i) loop += Tap("UICMDDetails/Panel/UpgradeBtn") + Wait(1);
        loop += Tap("UICMDDetails/Panel/CloseBtn") + WaitFor("UIWarSceneSelect");
    }
    const fs::path loopScript = Script("[" + loop + R"({"step": "wait", "frames": 1}])");
    const fs::path loopCopy = dir / "loop.json";
    fs::copy_file(loopScript, loopCopy);

    const char* kills = std::getenv("GAME_KILLS");
    const int rounds = kills != nullptr && std::atoi(kills) > 0 ? std::atoi(kills) : 6;
    std::mt19937 random(20261226);
    std::uniform_int_distribution<int> killAfterMs(0, 1200);
    const std::string dataDir = (dir / "data").string();
    for (int round = 0; round < rounds; ++round) {
        const int ms = killAfterMs(random);
        SCOPED_TRACE(fmt::format("round {}: killed {} ms into the loop", round, ms));
        // Every round starts from level 1 with the same gold, so the kills land all over the loop.
        Records([](UGCInfos& record) {
            record.SetAllDefaultInfos();
            record.AddGold(kStartGold - record.GetGold());
        });
        fs::remove(begun);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::freopen("/dev/null", "w", stdout);
            ::freopen("/dev/null", "w", stderr);
            ::execl(GAME_BINARY, GAME_BINARY, "--headless", "--data-dir", dataDir.c_str(), "--script",
                    loopCopy.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!fs::exists(begun) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);

        // The store holds levels that were all paid for, and nothing paid without its level.
        int32_t levels[2] = {0, 0};
        int32_t gold = 0;
        Stored([&](const UGCInfos& record) {
            levels[0] = record.FindFormationInfos(record.Dravel().GetSlotInfosByIndex(0))->ForLevelIndex();
            levels[1] = record.FindFormationInfos(record.Dravel().GetSlotInfosByIndex(1))->ForLevelIndex();
            gold = record.GetGold();
        });
        int32_t paid = 0;
        for (int32_t level : levels)
            for (int32_t k = 1; k <= level; ++k) paid += Cost(false, k);
        EXPECT_EQ(gold, kStartGold - paid) << "levels " << levels[0] << " and " << levels[1];

        // A restart shows exactly that.
        const GameRun look = Play(WaitFor("UIWarSceneSelect") + Wait(2) + DumpStep("menu") +
                                  Tap("UIWarSceneSelect/Bottom/Army/Slot_0/Frame") + WaitFor("UICMDDetails") +
                                  DumpStep("details"));
        ASSERT_EQ(look.status, 0) << look.err;
        const nlohmann::json menu = Shown("menu");
        EXPECT_EQ(Text(menu, "TopRight/GoldBalance/Amount"), screens::CurrencyLblCtrl::FormatAmount(gold));
        EXPECT_EQ(Text(menu, "Bottom/Army/Slot_0/CMDLevel"), std::to_string(levels[0] + 1));
        EXPECT_EQ(Text(menu, "Bottom/Army/Slot_1/CMDLevel"), std::to_string(levels[1] + 1));
        const nlohmann::json details = Shown("details");
        EXPECT_EQ(Text(details, "Panel/LevelBadge/CMDLevelLbl"), std::to_string(levels[0] + 1));
        if (levels[0] < UPGRADES)
            EXPECT_EQ(Text(details, "Panel/UpgradeBtn/PriceLbl"),
                      screens::CurrencyLblCtrl::FormatAmount(Cost(false, levels[0] + 1)));
        else
            EXPECT_TRUE(Has(details, "Panel/MaxLevelTipsObj"));
    }
}

}  // namespace
