// A nine-a-side battle of the built tables with the whole presentation plugged into the battle's
// hooks and redrawn every frame: it must play out exactly as with the silent hooks, at any frame
// rate, while the presentation really animates and draws.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "core/MyRandom.h"
#include "data/FormationWarData.h"
#include "data/TroopsManager.h"
#include "data/WarBaseManager.h"
#include "presentation/CommanderOverlays.h"
#include "presentation/PresentationFixtures.h"
#include "presentation/PresentationHooks.h"
#include "presentation/UnitTexAnimManager.h"
#include "presentation/WarParticleManager.h"
#include "support/BattleDriver.h"

namespace presentation {
namespace {

using data::TroopType;
using testsupport::BattleDriver;
using testsupport::BattleOutcome;

struct Drawn {
    int64_t unitQuads = 0;
    int64_t particleQuads = 0;
    int32_t presentationIndex = 0;
};

class PresentationBattleTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("GAME_RESOURCES")) GTEST_SKIP() << "GAME_RESOURCES is not set";
        BattleDriver::LoadTables();

        // Tiny atlases for every kind on every side a battle draws, and a sheet holding frames
        // for every clip the built effect table shows.
        std::vector<fixtures::AtlasFixture> atlases;
        atlases.reserve(48);
        for (TroopType type : data::TroopsManager::Instance().TroopTypeList())
            for (bool side : {true, false}) atlases.emplace_back(type, side, type == TroopType::SWORD);
        for (TroopType type : data::WarBaseManager::Instance().CommanderTypeList())
            atlases.emplace_back(type, true);
        std::vector<const fixtures::AtlasFixture*> pointers;
        for (const auto& a : atlases) pointers.push_back(&a);
        auto& anims = UnitTexAnimManager::Instance();
        if (anims.UnitTexAnimList().size == 0)
            anims.LoadAnimData(fixtures::AtlasFile(pointers), "test/TAT_1");

        auto& particles = WarParticleManager::Instance();
        particles.LoadParticleDatas();
        std::vector<ParticleAnimType> clips;
        for (const auto& entry : data::kEnumEntries<ParticleAnimType>) clips.push_back(entry.value);
        particles.LoadParticleSheet(fixtures::SheetFixture(clips, 2).Bytes(), "test/SP");
    }
    void TearDown() override {
        PresentationHooks::Uninstall();
        WarParticleManager::Instance().Clear();
        UnitTexAnimManager::Instance().Clear();
    }

    // Every formation attacks a fixed enemy; the battle runs in the war's order of work with
    // rendered frames of `frameTime` seconds.
    BattleOutcome Fight(bool withPresentation, float frameTime, Drawn* drawn = nullptr) {
        if (withPresentation)
            PresentationHooks::Install();
        else
            PresentationHooks::Uninstall();
        testsupport::BattleSetup setup;
        const auto& kinds = data::WarBaseManager::Instance().CommanderTypeList();
        for (int side = 0; side < 2; ++side)
            for (int32_t slot = 0; slot < 9; ++slot) {
                const TroopType kind = kinds[side == 0 ? slot % kinds.size : (slot + 5) % kinds.size];
                (side == 0 ? setup.playerArmy : setup.opponentArmy)
                    .emplace_back(kind, slot, (slot * 3 + side) % 9, (slot + side * 3) % 8);
            }
        setup.startIndex = 321;
        setup.frameTime = frameTime;
        setup.opponentSideAI = false;
        setup.attackOrder = [](int32_t slot, int32_t enemies) { return slot * 2 % enemies; };
        core::MyRandom::ResetPresentationIndex(0);

        BattleDriver driver(setup);
        if (drawn != nullptr) driver.onFrameDone = [drawn] { Count(*drawn); };
        const BattleOutcome outcome = driver.Run();
        if (drawn != nullptr) drawn->presentationIndex = core::MyRandom::PresentationIndex();
        return outcome;
    }

    static void Count(Drawn& drawn) {
        for (UnitTexAnim* record : UnitTexAnimManager::Instance().UnitTexAnimList())
            for (int32_t m = 0; m < record->Meshes().FilledMeshCount(); ++m)
                drawn.unitQuads += static_cast<int64_t>(record->Meshes().MeshAt(m).VertexCount() / 4);
        for (auto layer : {WarParticleManager::Layer::FLOOR, WarParticleManager::Layer::MID,
                           WarParticleManager::Layer::CEILING})
            drawn.particleQuads += WarParticleManager::Instance().LayerParticles(layer).size;
    }
};

TEST_F(PresentationBattleTest, ThePresentationNeverChangesTheBattleAtAnyFrameRate) {
    // 0.2 s frames, one per tick and slower than the tick's routine (the battle waits), and 1/120 s.
    const BattleOutcome silent = Fight(false, 0.2f);
    ASSERT_GT(silent.checkValues.size(), 20u);
    Drawn slow, fast;
    const BattleOutcome drawnOnce = Fight(true, 0.2f, &slow);
    const BattleOutcome drawnOften = Fight(true, 1.0f / 120.0f, &fast);
    EXPECT_EQ(drawnOnce, silent);
    EXPECT_EQ(drawnOften, silent);
    // It did draw: units every frame, effects, and idle pauses from the presentation cursor.
    EXPECT_GT(slow.unitQuads, 1000);
    EXPECT_GT(slow.particleQuads, 100);
    EXPECT_NE(slow.presentationIndex, 0);
    EXPECT_NE(fast.presentationIndex, slow.presentationIndex);
    EXPECT_GT(fast.unitQuads, slow.unitQuads);
    EXPECT_EQ(CommanderOverlays::Instance().InUse(), 0) << "every overlay was released with its commander";
}

}  // namespace
}  // namespace presentation
