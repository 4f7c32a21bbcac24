#pragma once
// The drawn state of one unit: which frame of which baked animation it shows, the facing it is
// turning to, its world position and tint, driven by a three-state machine (idle, run, attack).
// The battle (through the IUnitAnimCtrl hook) and the main menu command it; its record draws
// it. Owned and pooled by UnitTexAnimManager: a controller is reused only once it is both
// released and dropped by its record, so its holder must not touch it after Release().
// Frames follow the battle clock; turning follows the frame time. The idle pauses draw from
// MyRandom's presentation cursor, never from the battle sequence. Main thread only.
#include <cstdint>
#include <memory>
#include <optional>

#include "battle/hooks/IUnitAnimations.h"
#include "core/FSMMachine.h"
#include "data/TroopType.h"
#include "platform/Math.h"
#include "presentation/UnitAnimType.h"

namespace presentation {

class UnitTexAnim;
class UnitTexAnimManager;

class UnitTexAnimController final : public battle::IUnitAnimCtrl {
public:
    static constexpr float ROT_DURATION = 0.1f;

    // An idle pool entry; Init makes it a unit's controller.
    explicit UnitTexAnimController(UnitTexAnimManager& owner);
    UnitTexAnimController(const UnitTexAnimController&) = delete;
    UnitTexAnimController& operator=(const UnitTexAnimController&) = delete;

    // Registers with `record` (drawn from its next rebuild on) and starts idle, which draws one
    // presentation value. `record` must be the record of `unitType` on the unit's side.
    void Init(UnitTexAnim& record, data::TroopType unitType, const platform::Quat& startRot,
              const platform::Vec3& curWorldPos, const platform::Color& color, int32_t ticksPerGrid);

    void Run(const platform::Quat& forwardRot) override;
    void Stand(const platform::Quat& standRot) override;
    void Attack(const platform::Quat& attackRot) override;
    void Release() override;
    void Update(const platform::Vec3& curWorldPos, const platform::Color& color) override;
    platform::Quat Rot() const override { return rot; }

    data::TroopType UnitType() const { return unitType; }
    UnitAnimType AnimType() const { return animType; }
    int32_t FrameIndex() const { return frameIndex; }
    const platform::Vec3& WorldPos() const { return worldPos; }
    const platform::Color& MColor() const { return mColor; }
    bool IsEnd() const { return isEnd; }
    core::FSMState State() const { return fsmMachine->State(); }
    core::FSMState FallbackState() const { return fallbackState; }
    const platform::Quat& TargetRot() const { return targetRot; }
    bool IsRoting() const { return isRoting; }
    float NextFrameTime() const { return nextFrameTime; }
    float IdleInv() const { return idleInv; }
    float RunInv() const { return runInv; }
    float AttackInv() const { return attackInv; }
    int32_t IdleFrameCount() const { return idleFrameCount; }

private:
    friend class UnitTexAnim;
    friend class UnitTexAnimManager;
    // Called by the record.
    void OnRegistered() { registered_ = true; }
    void OnDropped();

    void StartTurnTo(const platform::Quat& rot);
    void Turn();
    float Now() const;
    float IdlePause() const;

    void OnIdle_Start();
    void OnIdle_Update();
    void OnRun_Start();
    void OnRun_Update();
    void OnAttack_Start();
    void OnAttack_Update();

    UnitTexAnimManager& owner_;
    data::TroopType unitType = data::TroopType::DEFAULT;
    platform::Quat standRot{1.0f, 0.0f, 0.0f, 0.0f};
    platform::Quat forwardRot{1.0f, 0.0f, 0.0f, 0.0f};
    platform::Quat attackRot{1.0f, 0.0f, 0.0f, 0.0f};
    platform::Quat targetRot{1.0f, 0.0f, 0.0f, 0.0f};
    float rotDuration = 0.0f;
    bool isRoting = false;
    int32_t idleFrameCount = 0;
    int32_t runFrameCount = 0;
    int32_t atkFrameCount = 0;
    float idleInv = 0.0f;
    float attackInv = 0.0f;
    float runInv = 0.0f;
    float nextFrameTime = 0.0f;
    UnitAnimType animType = UnitAnimType::IDLE;
    platform::Quat rot{0.0f, 0.0f, 0.0f, 0.0f};
    int32_t frameIndex = 0;
    platform::Vec3 worldPos{0.0f};
    platform::Color mColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool isEnd = true;
    std::optional<core::FSMMachine> fsmMachine;
    core::FSMState fallbackState = core::FSMState::UNIT_ANIMS_IDLE;

    std::shared_ptr<const core::StateFuncDict> startFuncs_;
    std::shared_ptr<const core::StateFuncDict> updateFuncs_;
    bool registered_ = false;
    bool pooled_ = true;
};

}  // namespace presentation
