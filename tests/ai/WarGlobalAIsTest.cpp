#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "AIBattleFixture.h"
#include "battle/GameStrings.h"

using namespace aitest;

namespace {

// The command notifications' keys.
using K = battle::GameStrings;

class WarGlobalAIsTest : public AIBattleTest {
protected:
    struct BattleLog {
        std::vector<std::vector<Entries>> lists;  // per tick, from tick 1
        std::vector<std::optional<int32_t>> checks;
        int32_t battleIndex = 0;
    };

    // A battle of two side AIs from the start of the battle table, `tickCount` ticks long;
    // before every frame of a tick, `generalDraws(frame)` values are taken from the general stream
    // (effects and sounds, whose number depends on the frame rate).
    template <typename Draws>
    BattleLog PlayAIBattle(uint64_t decisionSeed, int32_t tickCount, Draws&& generalDraws) {
        ReopenBattle();
        platform::EngineRandom::Decisions().Seed(decisionSeed);
        StartThreeOnThree();
        ais.CreateGlobalAI(true);
        ais.CreateGlobalAI(false);
        int32_t frame = 0;
        for (int32_t i = 0; i < tickCount; ++i)
            RunTick([&] {
                for (int32_t k = generalDraws(frame++); k > 0; --k) platform::EngineRandom::General().Value();
            });
        BattleLog log;
        for (const auto& [tick, list] : ticks.GetTickInfosDict()) {
            std::vector<Entries> entries;
            if (list)
                for (const battle::Notification& n : *list) entries.push_back(n.Entries());
            log.lists.push_back(entries);
            log.checks.push_back(ticks.GetTickValidateValue(tick));
        }
        log.battleIndex = core::MyRandom::Index();
        return log;
    }
    static int32_t CountCommands(const BattleLog& log, bool playerSide) {
        int32_t count = 0;
        for (const auto& list : log.lists)
            for (const Entries& entries : list)
                if ((entries.at(0).second < 100) == playerSide) ++count;
        return count;
    }
};

TEST_F(WarGlobalAIsTest, EachSlotGetsASideAIOfItsOwnSideAndReleaseEmptiesBoth) {
    StartThreeOnThree();
    EXPECT_FALSE(ais.HasGlobalAI(false));
    EXPECT_FALSE(ais.HasGlobalAI(true));

    ais.CreateGlobalAI(false);
    ASSERT_NE(ais.GetGlobalAI(false), nullptr);
    EXPECT_FALSE(ais.GetGlobalAI(false)->IsPlayer());
    EXPECT_FALSE(ais.HasGlobalAI(true));

    // A computer-against-computer battle fills the player's slot too.
    ais.CreateGlobalAI(true);
    ASSERT_NE(ais.GetGlobalAI(true), nullptr);
    EXPECT_TRUE(ais.GetGlobalAI(true)->IsPlayer());

    ais.ReleaseGlobalAIs();
    EXPECT_EQ(ais.GetGlobalAI(false), nullptr);
    EXPECT_EQ(ais.GetGlobalAI(true), nullptr);
    RunTick();
}

TEST_F(WarGlobalAIsTest, TheSameDecisionSeedMakesTheSameBattleWhateverTheGeneralStreamDoes) {
    const int32_t ticksToPlay = 150;
    const BattleLog quiet = PlayAIBattle(7, ticksToPlay, [](int32_t) { return 0; });
    const BattleLog busy =
        PlayAIBattle(7, ticksToPlay, [](int32_t frame) { return frame % 5 + (frame % 3) * 7; });
    const BattleLog other = PlayAIBattle(8, ticksToPlay, [](int32_t) { return 0; });

    ASSERT_EQ(quiet.lists.size(), static_cast<size_t>(ticksToPlay + 1));
    EXPECT_GT(CountCommands(quiet, true), 0);
    EXPECT_GT(CountCommands(quiet, false), 0);
    EXPECT_EQ(busy.lists, quiet.lists);
    EXPECT_EQ(busy.checks, quiet.checks);
    EXPECT_EQ(busy.battleIndex, quiet.battleIndex);
    EXPECT_NE(other.lists, quiet.lists) << "another decision seed decides otherwise";
    EXPECT_EQ(countingAIs.battleDrawsByAI, 0) << "the side AIs took values of the battle sequence";
}

TEST_F(WarGlobalAIsTest, TwoSideAIsFightABattleWithNothingButTheCommandsAPlayerHas) {
    StartThreeOnThree();
    ais.CreateGlobalAI(true);
    ais.CreateGlobalAI(false);
    auto& formations = battle::FormationManager::Instance();
    int32_t troops = 0;
    for (Formation* f : formations.formationsList) troops += f->CurUnitStrength;

    int32_t attacks[2] = {0, 0};
    int32_t played = 0;
    while (played < 1050 && formations.PlayerActivedFormationCount() > 0 &&
           formations.OpponentActivedFormationCount() > 0) {
        // Every queued command is one a command item builds: its own id and a known kind.
        for (const battle::Notification& n : items.PendingNotifications()) {
            const int32_t id = n.Get(K::ITEM_KEY_ITEM_ID);
            const bool playerSide = id < 100;
            switch (n.Get(K::ITEM_KEY_ACTION_TYPE)) {
                case 0:
                    EXPECT_GE(n.Get(K::ITEM_KEY_INDEX), 0);
                    EXPECT_LE(n.Get(K::ITEM_KEY_INDEX), 7);
                    break;
                case 1:
                    EXPECT_TRUE(n.Has(K::ITEM_KEY_ROW) && n.Has(K::ITEM_KEY_COL));
                    break;
                case 2:
                    EXPECT_NE(n.Get(K::ITEM_KEY_ENEMY) < 100, playerSide) << "an attack on a friend";
                    ++attacks[playerSide ? 0 : 1];
                    break;
                default:
                    ADD_FAILURE() << "unknown command " << n.Get(K::ITEM_KEY_ACTION_TYPE);
            }
        }
        RunTick();
        ++played;
    }
    EXPECT_GT(attacks[0], 0);
    EXPECT_GT(attacks[1], 0);
    int32_t left = 0;
    for (Formation* f : formations.formationsList)
        if (!f->IsEnd()) left += f->CurUnitStrength;
    EXPECT_LT(left, troops / 2) << "after " << played << " ticks";
    EXPECT_EQ(countingAIs.battleDrawsByAI, 0);
}

}  // namespace
