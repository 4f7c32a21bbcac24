// Unit animation control: frame timing on the battle clock, the idle pause drawn from the
// presentation cursor (the battle cursor never moves), the attack and its fallback, turning on
// the frame time.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "battle/WarUtils.h"
#include "core/MyRandom.h"
#include "presentation/PresentationFixtures.h"
#include "presentation/UnitTexAnimManager.h"

namespace presentation {
namespace {

using core::FSMState;
using data::TroopType;

const platform::Quat FACE_UP = battle::WarUtils::GetQuaternionByEulerAngles(0.0f);
const platform::Quat FACE_LEFT = battle::WarUtils::GetQuaternionByEulerAngles(90.0f);
const platform::Quat FACE_RIGHT = battle::WarUtils::GetQuaternionByEulerAngles(-90.0f);

float AngleBetween(const platform::Quat& a, const platform::Quat& b) {
    return glm::degrees(glm::angle(glm::normalize(a) * glm::inverse(glm::normalize(b))));
}

class UnitTexAnimControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<int32_t> seeds;
        for (int32_t i = 0; i < 50; ++i) seeds.push_back((i * 137) % 1000);
        core::MyRandom::SetSeeds(seeds);
        core::MyRandom::ResetIndex(0);
        core::MyRandom::ResetPresentationIndex(0);
        fixtures::AtlasFixture normal(TroopType::SWORD, true, false);
        fixtures::AtlasFixture detailed(TroopType::CMD_ARCHER_1, true, true);
        manager.LoadAnimData(fixtures::AtlasFile({&normal, &detailed}), "test/TAT");
    }
    UnitTexAnimController* Make(TroopType type = TroopType::SWORD, int32_t ticksPerGrid = 5) {
        return manager.CreateUnitAnimCtrl(type, true, FACE_UP, {0, 0, 57.7f}, {1, 1, 1, 1}, ticksPerGrid);
    }
    // One rendered frame of `dt` seconds on both clocks.
    void Frame(UnitTexAnimController* ctrl, float dt) {
        clock.warTime += dt;
        clock.deltaTime = dt;
        ctrl->Update(ctrl->WorldPos(), ctrl->MColor());
    }

    fixtures::ManualClock clock;
    UnitTexAnimManager manager;
};

TEST_F(UnitTexAnimControllerTest, FrameTimesFollowTheRecordAndTheUnitsSpeed) {
    auto* normal = Make(TroopType::SWORD, 5);
    EXPECT_NEAR(normal->RunInv(), 5 * 0.2f / 1.5f / 8, 1e-6f);
    EXPECT_NEAR(normal->RunInv(), 0.0833f, 1e-4f);
    EXPECT_FLOAT_EQ(normal->IdleInv(), 0.0625f);
    EXPECT_FLOAT_EQ(normal->AttackInv(), 0.06f);
    EXPECT_EQ(normal->IdleFrameCount(), 8);
    auto* detailed = Make(TroopType::CMD_ARCHER_1, 8);
    EXPECT_NEAR(detailed->IdleInv(), 0.5f / 12, 1e-6f);
    EXPECT_NEAR(detailed->RunInv(), 8 * 0.2f / 1.5f / 12, 1e-6f);
    EXPECT_EQ(detailed->IdleFrameCount(), 12);
    EXPECT_EQ(detailed->State(), FSMState::UNIT_ANIMS_IDLE);
}

TEST_F(UnitTexAnimControllerTest, IdlePausesDrawFromThePresentationCursorAndNeverFromTheBattle) {
    const int32_t battleIndex = core::MyRandom::Index();
    std::vector<int32_t> expected;
    for (int i = 0; i < 4; ++i) expected.push_back(core::MyRandom::GetPresentationValue());
    core::MyRandom::ResetPresentationIndex(0);

    clock.warTime = 10.0f;
    auto* unit = Make();
    // Entering idle draws one pause: the first frame is due after idleInv + r / 200.
    EXPECT_NEAR(unit->NextFrameTime(), 10.0f + 0.0625f + static_cast<float>(expected[0]) / 200.0f, 1e-5f);
    // Walk through three whole idle cycles; each restart draws the next pause.
    std::vector<float> pauses;
    int32_t lastFrame = 0;
    for (int step = 0; step < 200000 && pauses.size() < 3; ++step) {
        Frame(unit, 0.001f);
        if (unit->FrameIndex() == 0 && lastFrame == 7) {
            pauses.push_back(unit->NextFrameTime() - clock.warTime - 0.0625f);
        }
        lastFrame = unit->FrameIndex();
    }
    ASSERT_EQ(pauses.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(pauses[i], static_cast<float>(expected[i + 1]) / 200.0f, 1e-3f) << i;
    EXPECT_EQ(core::MyRandom::Index(), battleIndex) << "an idle pause moved the battle sequence";
}

TEST_F(UnitTexAnimControllerTest, IdleFramesAdvanceOnePerDueFrameAndStandStillWithTheBattleClock) {
    auto* unit = Make();
    const float firstDue = unit->NextFrameTime();
    clock.warTime = firstDue;  // not yet: the frame is due strictly after
    Frame(unit, 0.0f);
    EXPECT_EQ(unit->FrameIndex(), 0);
    Frame(unit, 1.0f);  // a long frame still advances only one picture
    EXPECT_EQ(unit->FrameIndex(), 1);
    EXPECT_NEAR(unit->NextFrameTime(), clock.warTime + 0.0625f, 1e-6f);
    // The battle clock stops (a late tick): no frames, but a turn goes on with the frame time.
    unit->Stand(FACE_LEFT);
    for (int i = 0; i < 3; ++i) {
        clock.deltaTime = 0.05f;
        unit->Update(unit->WorldPos(), unit->MColor());
    }
    EXPECT_EQ(unit->FrameIndex(), 1);
    EXPECT_NEAR(AngleBetween(unit->Rot(), FACE_LEFT), 0.0f, 1e-3f);
    EXPECT_FALSE(unit->IsRoting());
}

TEST_F(UnitTexAnimControllerTest, RunCyclesThroughItsFramesAndKeepsItsCycleWhenRetargeted) {
    auto* unit = Make();
    unit->Run(FACE_RIGHT);
    EXPECT_EQ(unit->State(), FSMState::UNIT_ANIMS_RUN);
    EXPECT_EQ(unit->AnimType(), UnitAnimType::RUN);
    std::vector<int32_t> frames;
    for (int i = 0; i < 10; ++i) {
        Frame(unit, 0.09f);
        frames.push_back(unit->FrameIndex());
    }
    EXPECT_EQ(frames, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 0, 1, 2}));
    unit->Run(FACE_LEFT);  // a new facing for a running unit: the turn restarts, the cycle does not
    EXPECT_EQ(unit->FrameIndex(), 2);
    EXPECT_TRUE(unit->IsRoting());
    EXPECT_EQ(unit->TargetRot(), FACE_LEFT);
    unit->Stand(FACE_UP);
    EXPECT_EQ(unit->State(), FSMState::UNIT_ANIMS_IDLE);
    EXPECT_EQ(unit->FrameIndex(), 0);
}

TEST_F(UnitTexAnimControllerTest, AnAttackShowsEachFrameOnceThenFallsBackToTheLastRequestedState) {
    struct Case {
        const char* name;
        std::function<void(UnitTexAnimController*)> before;  // before the attack
        std::function<void(UnitTexAnimController*)> during;  // while it plays
        FSMState after;
    };
    const Case cases[] = {
        {"from idle", [](auto*) {}, [](auto*) {}, FSMState::UNIT_ANIMS_IDLE},
        {"from run", [](auto* u) { u->Run(FACE_LEFT); }, [](auto*) {}, FSMState::UNIT_ANIMS_RUN},
        {"run during", [](auto*) {}, [](auto* u) { u->Run(FACE_LEFT); }, FSMState::UNIT_ANIMS_RUN},
        {"stand during", [](auto* u) { u->Run(FACE_LEFT); }, [](auto* u) { u->Stand(FACE_UP); },
         FSMState::UNIT_ANIMS_IDLE},
        {"last call wins", [](auto*) {},
         [](auto* u) {
             u->Stand(FACE_UP);
             u->Run(FACE_LEFT);
             u->Stand(FACE_RIGHT);
             u->Run(FACE_LEFT);
         },
         FSMState::UNIT_ANIMS_RUN},
        {"attack again", [](auto*) {}, [](auto* u) { u->Attack(FACE_LEFT); }, FSMState::UNIT_ANIMS_IDLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* unit = Make();
        c.before(unit);
        unit->Attack(FACE_RIGHT);
        ASSERT_EQ(unit->State(), FSMState::UNIT_ANIMS_ATTACK);
        std::vector<int32_t> shown{unit->FrameIndex()};
        for (int i = 0; i < 7; ++i) {
            Frame(unit, 0.0601f);
            if (i == 2) c.during(unit);
            shown.push_back(unit->FrameIndex());
            ASSERT_EQ(unit->State(), FSMState::UNIT_ANIMS_ATTACK);
        }
        EXPECT_EQ(shown, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7}));
        Frame(unit, 0.0601f);  // 8 x 0.06 s: the attack ends and the next state starts at frame 0
        EXPECT_EQ(unit->State(), c.after);
        EXPECT_EQ(unit->FrameIndex(), 0);
        unit->Release();
    }
}

TEST_F(UnitTexAnimControllerTest, AnAttackDuringAnAttackOnlyTurnsTheUnit) {
    auto* unit = Make();
    unit->Attack(FACE_RIGHT);
    Frame(unit, 0.0601f);
    Frame(unit, 0.0601f);
    const float due = unit->NextFrameTime();
    unit->Attack(FACE_LEFT);
    EXPECT_EQ(unit->FrameIndex(), 2);
    EXPECT_EQ(unit->NextFrameTime(), due);
    EXPECT_EQ(unit->TargetRot(), FACE_LEFT);
    EXPECT_TRUE(unit->IsRoting());
}

TEST_F(UnitTexAnimControllerTest, TurningSettlesOnTheTargetAfterATenthOfASecondOfFrameTime) {
    auto* unit = Make();
    Frame(unit, 0.02f);
    EXPECT_NEAR(AngleBetween(unit->Rot(), FACE_UP), 0.0f, 1e-3f)
        << "the first step settles a new unit at once";
    unit->Stand(FACE_LEFT);  // a 90 degree turn
    std::vector<float> left;
    for (int i = 0; i < 6; ++i) {
        Frame(unit, 0.02f);
        left.push_back(AngleBetween(unit->Rot(), FACE_LEFT));
    }
    // Each step blends from the already turned facing by the share of the turn elapsed (0.2,
    // 0.4, ...), so the turn closes in faster than linearly: about 73, 44, 18, 3.5 degrees left.
    EXPECT_NEAR(left[0], 72.9f, 0.1f);
    EXPECT_NEAR(left[1], 43.7f, 0.5f);
    EXPECT_NEAR(left[3], 3.5f, 0.2f);
    for (size_t i = 1; i < 4; ++i) EXPECT_LT(left[i], left[i - 1]) << i;
    // 0.12 s > 0.1 s: exactly on the target and no longer turning.
    EXPECT_NEAR(left[5], 0.0f, 1e-3f);
    EXPECT_FALSE(unit->IsRoting());
    EXPECT_NEAR(glm::length(unit->Rot()), 1.0f, 1e-5f);
}

TEST_F(UnitTexAnimControllerTest, UpdateCarriesPositionAndTintAndReleaseOnlyEndsTheUnit) {
    auto* unit = Make();
    unit->Update({3, 4, 57.7f}, {0.5f, 0.5f, 0.5f, 1});
    EXPECT_EQ(unit->WorldPos(), platform::Vec3(3, 4, 57.7f));
    EXPECT_EQ(unit->MColor(), (platform::Color{0.5f, 0.5f, 0.5f, 1}));
    unit->Run(FACE_LEFT);
    unit->Release();
    EXPECT_TRUE(unit->IsEnd());
    EXPECT_EQ(unit->State(), FSMState::UNIT_ANIMS_RUN);
    EXPECT_EQ(manager.ControllersInUse(), 1) << "still registered until its record's next rebuild";
    manager.Update_PerFrame();
    EXPECT_EQ(manager.ControllersInUse(), 0);
}

}  // namespace
}  // namespace presentation
