// Once a battle runs, a tick allocates nothing: the grid's cell lists, the command queue, the
// tick lists' store, the replay's per-tick state digests, the bullet pool and its flight list, and the side
// AIs' groups and scratch lists all get their room while the battle loads. Counted by the test executable's
// counting allocator. One battle is commanded from here, through the command items as a player's taps would,
// with no side AI; the other is fought by two side AIs.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>

#include "battle/Formation.h"
#include "battle/PlayerItemManager.h"
#include "battle/PlayerItem_Formation.h"
#include "battle/TickManager.h"
#include "battle/WarResultType.h"
#include "battle/WarUtils.h"
#include "counting/AllocationCount.h"
#include "presentation/PresentationHooks.h"
#include "support/BattleDriver.h"

namespace {

using battle::PlayerItem_Formation;
using testsupport::BattleDriver;
using testsupport::BattleSetup;

// Deployment, the first moves into fresh cells and the first volleys happen before this.
constexpr int32_t WARM_UP_TICKS = 60;
constexpr int32_t ATTACK_INTERVAL_TICKS = 5;
constexpr int32_t SHAPE_INTERVAL_TICKS = 25;

bool Alive(const PlayerItem_Formation* item) {
    return item->IsDeployed() && item->Form() != nullptr && !item->Form()->IsEnd();
}

// Every live item attacks a live enemy item, the pairing rotating each round; every few rounds
// half the items also change shape. Issued between ticks, so the next tick applies them.
// Returns the commands issued. Allocates nothing itself.
int32_t Command(int32_t tick) {
    if (tick % ATTACK_INTERVAL_TICKS != 0) return 0;
    const auto& items = battle::PlayerItemManager::Instance().PlayerItemList();
    int32_t issued = 0;
    for (bool side : {true, false}) {
        std::array<PlayerItem_Formation*, 32> enemies{};
        int32_t enemyCount = 0;
        for (PlayerItem_Formation* item : items)
            if (item->IsPlayer() != side && Alive(item) && enemyCount < 32) enemies[enemyCount++] = item;
        if (enemyCount == 0) continue;
        int32_t index = 0;
        for (PlayerItem_Formation* item : items) {
            if (item->IsPlayer() != side || !Alive(item)) continue;
            item->ATK(enemies[(tick / ATTACK_INTERVAL_TICKS + index) % enemyCount]);
            ++issued;
            if (tick % SHAPE_INTERVAL_TICKS == 0 && index % 2 == 0) {
                item->ChangeFormation((tick / SHAPE_INTERVAL_TICKS + index) % data::FORMATION_COUNT_PER_CMD);
                ++issued;
            }
            ++index;
        }
    }
    return issued;
}

struct Counted {
    uint64_t allocations = 0;
    int32_t ticks = 0;
    int32_t commands = 0;
    int32_t applied = 0;
    std::string allocatingTicks;
    battle::WarResultType result = battle::WarResultType::NONE;
};

BattleSetup NineASide(bool sideAIs) {
    BattleSetup setup;
    setup.playerArmy = BattleDriver::Army(9, 8, 0, 0);
    setup.opponentArmy = BattleDriver::Army(9, 8, 5, 2);
    setup.startIndex = 0;
    setup.engineSeed = 99;
    setup.opponentSideAI = sideAIs;
    setup.playerSideAI = sideAIs;
    setup.headless = true;
    setup.frameTime = 0.2f;
    setup.recordDigests = false;  // the digest table grows per tick; it is the test's, not the battle's
    return setup;
}

// The battle to its result, the allocations of every tick after the warm-up counted; commanded
// from here when `command` is set.
Counted RunCounted(const BattleSetup& setup, bool command) {
    Counted out;
    const uint64_t beforeLoading = testsupport::AllocationCount();
    BattleDriver driver(setup);
    driver.Load();
    // The counter sees this executable's allocations: loading a battle must show as some.
    EXPECT_GT(testsupport::AllocationCount(), beforeLoading);

    auto& ticks = battle::TickManager::Instance();
    bool running = true;
    while (running) {
        const uint64_t before = testsupport::AllocationCount();
        if (command) out.commands += Command(driver.CompletedTick());
        running = driver.Tick();
        const auto list = ticks.GetTickInfos(driver.CompletedTick());
        out.applied += list ? static_cast<int32_t>(list->size()) : 0;
        const uint64_t made = testsupport::AllocationCount() - before;
        if (driver.CompletedTick() <= WARM_UP_TICKS) continue;
        ++out.ticks;
        out.allocations += made;
        if (made > 0 && out.allocatingTicks.size() < 200)
            out.allocatingTicks +=
                " tick " + std::to_string(driver.CompletedTick()) + ": " + std::to_string(made);
    }
    out.result = driver.Snapshot().warResultType;
    driver.Clear();
    return out;
}

class BattleAllocationTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("GAME_RESOURCES")) GTEST_SKIP() << "GAME_RESOURCES is not set";
        BattleDriver::LoadTables();
        presentation::PresentationHooks::Uninstall();
    }
};

TEST_F(BattleAllocationTest, ACommandedNineASideBattleAllocatesNothingPerTickAfterWarmUp) {
    const Counted counted = RunCounted(NineASide(false), true);

    // A battle that really ran past the warm-up, commanded, fought to a result.
    ASSERT_GT(counted.ticks, 100);
    EXPECT_GT(counted.commands, 200);
    EXPECT_EQ(counted.applied, counted.commands) << "every issued command reaches a tick's list";
    EXPECT_NE(counted.result, battle::WarResultType::NONE);
    EXPECT_EQ(counted.allocations, 0u) << "allocations after tick " << WARM_UP_TICKS << " over "
                                       << counted.ticks << " ticks:" << counted.allocatingTicks;
}

// The side AIs make their groups on the formations as they deploy and keep ordering attacks and
// shape changes through the notification queue; none of it may allocate once the battle runs.
TEST_F(BattleAllocationTest, ANineASideBattleOfTwoSideAIsAllocatesNothingPerTickAfterWarmUp) {
    const Counted counted = RunCounted(NineASide(true), false);

    ASSERT_GT(counted.ticks, 100);
    EXPECT_GT(counted.applied, 100) << "the side AIs' commands reach the ticks' lists";
    EXPECT_NE(counted.result, battle::WarResultType::NONE);
    EXPECT_EQ(counted.allocations, 0u) << "allocations after tick " << WARM_UP_TICKS << " over "
                                       << counted.ticks << " ticks:" << counted.allocatingTicks;
}

}  // namespace
