// A nine-a-side battle of the built tables with the whole presentation plugged into the battle's
// hooks and redrawn between ticks: it must play out exactly as with the silent hooks, at any
// number of rendered frames per tick, while the presentation really animates and draws.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "battle/BulletsManager.h"
#include "battle/FormationManager.h"
#include "battle/PlayerInfos.h"
#include "battle/TickManager.h"
#include "battle/WarScene.h"
#include "battle/hooks/BattleHooks.h"
#include "battle/war/WarTickParticipants.h"
#include "core/MyCoroutineManager.h"
#include "core/MyRandom.h"
#include "data/FormationManager.h"
#include "data/FormationWarData.h"
#include "data/TroopsManager.h"
#include "data/WarBaseManager.h"
#include "presentation/CommanderOverlays.h"
#include "presentation/PresentationFixtures.h"
#include "presentation/PresentationHooks.h"
#include "presentation/UnitTexAnimManager.h"
#include "presentation/WarParticleManager.h"

namespace presentation {
namespace {

using data::TroopType;

struct Outcome {
    int32_t endTick = 0;
    std::vector<int32_t> checkValues;
    friend bool operator==(const Outcome&, const Outcome&) = default;
};

struct Drawn {
    int64_t unitQuads = 0;
    int64_t particleQuads = 0;
    int32_t presentationIndex = 0;
};

class PresentationBattleTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("GAME_RESOURCES")) GTEST_SKIP() << "GAME_RESOURCES is not set";
        data::TroopsManager::Instance().LoadDatas();
        data::WarBaseManager::Instance().LoadDatas();
        data::FormationManager::Instance().LoadDatas();
        battle::BulletsManager::Instance().LoadDatas();
        core::MyRandom::LoadSeeds();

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

        player.PlayerId = 0;
        player.IsPlayer = true;
        player.IsControlled = true;
        opponent.PlayerId = 1;
        opponent.IsPlayer = false;
    }
    void TearDown() override {
        PresentationHooks::Uninstall();
        WarParticleManager::Instance().Clear();
        UnitTexAnimManager::Instance().Clear();
    }

    Outcome Fight(bool withPresentation, int32_t framesPerTick, Drawn* drawn = nullptr) {
        if (withPresentation)
            PresentationHooks::Install();
        else
            PresentationHooks::Uninstall();
        auto& anims = UnitTexAnimManager::Instance();
        auto& particles = WarParticleManager::Instance();
        anims.Reset();
        particles.Reset();
        particles.ApplyWarDatas();
        clock.warTime = 0.0f;

        battle::WarScene scene;
        scene.InitScenePosInfos();
        scene.SetActive();
        auto& formations = battle::FormationManager::Instance();
        formations.Reset();
        auto& bullets = battle::BulletsManager::Instance();
        bullets.Reset();
        bullets.ApplyWarDatas(battle::TickManager::Instance(), &scene);
        auto& ticks = battle::TickManager::Instance();
        ticks.Clear();
        ticks.Reset();
        ticks.ApplyWarDatas(participants);
        core::MyRandom::ResetIndex(321);
        core::MyRandom::ResetPresentationIndex(0);

        const auto& kinds = data::WarBaseManager::Instance().CommanderTypeList();
        std::vector<battle::Formation*> sides[2];
        for (int side = 0; side < 2; ++side)
            for (int32_t slot = 0; slot < 9; ++slot) {
                const TroopType kind = kinds[side == 0 ? slot % kinds.size : (slot + 5) % kinds.size];
                data::FormationWarData warData(kind, slot, (slot * 3 + side) % 9, (slot + side * 3) % 8);
                const bool isPlayerSide = side == 0;
                sides[side].push_back(formations.CreateFormation(
                    warData, battle::WarScene::GetDefaultFormationOriginPos(isPlayerSide, slot, 0),
                    isPlayerSide ? 0 : 2, isPlayerSide ? player : opponent));
            }
        for (int side = 0; side < 2; ++side)
            for (size_t i = 0; i < sides[side].size(); ++i) sides[side][i]->ATK(sides[1 - side][(i * 2) % 9]);

        Outcome outcome;
        for (int32_t tick = 1; tick <= 1050; ++tick) {
            ticks.TryToProcessTick_OnWarUpdating(tick);
            for (int step = 0; step < 8 && ticks.IsCurTickProcessing(); ++step)
                core::MyCoroutineManager::Update(0.2f);
            outcome.checkValues.push_back(*ticks.GetTickValidateValue(tick));
            for (int frame = 0; frame < framesPerTick; ++frame) {
                clock.warTime += 0.2f / static_cast<float>(framesPerTick);
                clock.deltaTime = 0.2f / static_cast<float>(framesPerTick);
                formations.UpdateAllFormations_PerFrame();
                anims.Update_PerFrame();
                particles.UpdateParticles_PerFrame();
                if (drawn != nullptr) Count(*drawn);
            }
            if (formations.PlayerActivedFormationCount() == 0 ||
                formations.OpponentActivedFormationCount() == 0) {
                outcome.endTick = tick;
                break;
            }
        }
        if (drawn != nullptr) drawn->presentationIndex = core::MyRandom::PresentationIndex();
        formations.Clear();
        bullets.Clear();
        scene.Clear();
        scene.Unactive();
        core::MyCoroutineManager::Reset();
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

    fixtures::ManualClock clock;
    battle::WarTickParticipants participants{battle::WarTickParticipants::BulletsAndFormations()};
    battle::PlayerInfos player;
    battle::PlayerInfos opponent;
};

TEST_F(PresentationBattleTest, ThePresentationNeverChangesTheBattleAtAnyFrameRate) {
    const Outcome silent = Fight(false, 1);
    ASSERT_GT(silent.checkValues.size(), 20u);
    Drawn slow, fast;
    const Outcome drawnOnce = Fight(true, 1, &slow);
    const Outcome drawnOften = Fight(true, 5, &fast);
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
