/*
 * Plays one unit's idle, run and attack animations and turns the unit to the rotation given for
 * each. Run, Stand and Attack store a rotation and send an event to the state machine; Update
 * drives the state's handler, which advances the frame and the turn that UnitTexAnim reads when it
 * draws. An attack plays through once and returns to the state in fallbackState. Init must come
 * before these calls, and a released controller reaches its pool only when the atlas no longer
 * lists it.
 */
#include "presentation/UnitTexAnimController.h"

#include <algorithm>

#include "core/MyRandom.h"
#include "presentation/PresentationClock.h"
#include "presentation/UnitTexAnim.h"
#include "presentation/UnitTexAnimManager.h"

namespace presentation {

namespace {

using core::FSMEvent;
using core::FSMState;

// One table serves all controllers. No state lists its own start event, which is why Run, Stand
// and Attack restart the turn themselves when the unit is already in that state.
std::shared_ptr<const core::StateEventDict> Transitions() {
    static const auto table = std::make_shared<const core::StateEventDict>(core::StateEventDict{
        {FSMState::UNIT_ANIMS_IDLE,
         {{FSMEvent::UNIT_ANIMS_START_RUN, FSMState::UNIT_ANIMS_RUN},
          {FSMEvent::UNIT_ANIMS_START_ATTACK, FSMState::UNIT_ANIMS_ATTACK}}},
        {FSMState::UNIT_ANIMS_RUN,
         {{FSMEvent::UNIT_ANIMS_START_ATTACK, FSMState::UNIT_ANIMS_ATTACK},
          {FSMEvent::UNIT_ANIMS_START_IDLE, FSMState::UNIT_ANIMS_IDLE}}},
        {FSMState::UNIT_ANIMS_ATTACK,
         {{FSMEvent::UNIT_ANIMS_START_IDLE, FSMState::UNIT_ANIMS_IDLE},
          {FSMEvent::UNIT_ANIMS_START_RUN, FSMState::UNIT_ANIMS_RUN}}},
    });
    return table;
}

std::shared_ptr<const core::StateFuncDict> NoEndHandlers() {
    static const auto table = std::make_shared<const core::StateFuncDict>(core::StateFuncDict{
        {FSMState::UNIT_ANIMS_IDLE, {}}, {FSMState::UNIT_ANIMS_RUN, {}}, {FSMState::UNIT_ANIMS_ATTACK, {}}});
    return table;
}

// The normalised blend on the shorter arc; a blend that vanishes (from the all-zero facing of a
// new controller at factor 0) lands on the target.
platform::Quat Blend(const platform::Quat& from, const platform::Quat& to, float t) {
    // q and -q are the same rotation; a negative dot means the blend would take the long way
    // round, so the end is negated.
    const platform::Quat end = glm::dot(from, to) < 0.0f ? -to : to;
    const platform::Quat mixed = from * (1.0f - t) + end * t;
    const float length = glm::length(mixed);
    if (length < 1e-6f) return to;
    return mixed / length;
}

}  // namespace

UnitTexAnimController::UnitTexAnimController(UnitTexAnimManager& owner) : owner_(owner) {
    // These tables capture this, so they belong to one controller, are kept across pooled uses and
    // need its address to stay the same.
    startFuncs_ = std::make_shared<const core::StateFuncDict>(core::StateFuncDict{
        {FSMState::UNIT_ANIMS_IDLE, [this] { OnIdle_Start(); }},
        {FSMState::UNIT_ANIMS_RUN, [this] { OnRun_Start(); }},
        {FSMState::UNIT_ANIMS_ATTACK, [this] { OnAttack_Start(); }},
    });
    updateFuncs_ = std::make_shared<const core::StateFuncDict>(core::StateFuncDict{
        {FSMState::UNIT_ANIMS_IDLE, [this] { OnIdle_Update(); }},
        {FSMState::UNIT_ANIMS_RUN, [this] { OnRun_Update(); }},
        {FSMState::UNIT_ANIMS_ATTACK, [this] { OnAttack_Update(); }},
    });
}

void UnitTexAnimController::Init(UnitTexAnim& record, data::TroopType type, const platform::Quat& startRot,
                                 const platform::Vec3& curWorldPos, const platform::Color& color,
                                 int32_t ticksPerGrid) {
    pooled_ = false;
    standRot = forwardRot = attackRot = targetRot = startRot;
    rotDuration = 0.0f;
    isRoting = false;
    unitType = type;
    worldPos = curWorldPos;
    mColor = color;
    isEnd = false;
    // From a zero start the first Turn yields the target at once: the blend is a multiple of the
    // target, and normalising removes the factor.
    rot = platform::Quat(0.0f, 0.0f, 0.0f, 0.0f);
    frameIndex = 0;
    animType = UnitAnimType::IDLE;
    fallbackState = FSMState::UNIT_ANIMS_IDLE;

    const int32_t n = record.FrameCount();
    idleFrameCount = runFrameCount = atkFrameCount = n;
    attackInv = UnitTexAnim::DEFAULT_ATK_INV;
    // 8 frames last 0.0625 s each and 12 about 0.042 s, so a cycle without its pause stays 0.5 s
    // long.
    idleInv = UnitTexAnim::MAX_ANIM_LEN / static_cast<float>(n);
    // One run cycle lasts as long as crossing 1.5 cells at 0.2 s a tick.
    runInv = static_cast<float>(ticksPerGrid) * 0.2f / 1.5f / static_cast<float>(n);

    record.RegisterAnimCtrl(this);
    fsmMachine.reset();
    fsmMachine.emplace(Transitions(), startFuncs_, updateFuncs_, NoEndHandlers(), FSMState::UNIT_ANIMS_IDLE);
}

float UnitTexAnimController::Now() const {
    return PresentationClock::Instance().WarTime();
}

float UnitTexAnimController::IdlePause() const {
    // Drawn anew for each idle cycle: a value of 100 holds frame 0 for 0.5 s longer, which keeps
    // units from idling in lockstep.
    return static_cast<float>(core::MyRandom::GetPresentationValue()) / 200.0f;
}

void UnitTexAnimController::StartTurnTo(const platform::Quat& to) {
    targetRot = to;
    isRoting = true;
    rotDuration = 0.0f;
}

void UnitTexAnimController::Turn() {
    if (!isRoting) return;
    rotDuration += PresentationClock::Instance().DeltaTime();
    if (rotDuration > ROT_DURATION) {
        rot = targetRot;
        isRoting = false;
    }
    // Blends from the facing already reached, not from the start of the turn, so the turn runs
    // ahead of linear: factors 0.25 and 0.5 leave about 0.75, then 0.375 of the angle.
    rot = Blend(rot, targetRot, std::clamp(rotDuration / ROT_DURATION, 0.0f, 1.0f));
}

void UnitTexAnimController::Update(const platform::Vec3& curWorldPos, const platform::Color& color) {
    worldPos = curWorldPos;
    mColor = color;
    fsmMachine->Update();
}

void UnitTexAnimController::OnIdle_Start() {
    fallbackState = FSMState::UNIT_ANIMS_IDLE;
    frameIndex = 0;
    animType = UnitAnimType::IDLE;
    StartTurnTo(standRot);
    nextFrameTime = Now() + idleInv + IdlePause();
}

void UnitTexAnimController::OnIdle_Update() {
    animType = UnitAnimType::IDLE;
    Turn();
    const float now = Now();
    // The next deadline counts from now, not from the missed one, so a long frame advances one
    // picture and nothing is caught up.
    if (now > nextFrameTime) {
        ++frameIndex;
        if (frameIndex < idleFrameCount) {
            nextFrameTime = now + idleInv;
        } else {
            frameIndex = 0;
            nextFrameTime = now + idleInv + IdlePause();
        }
    }
}

void UnitTexAnimController::OnRun_Start() {
    fallbackState = FSMState::UNIT_ANIMS_RUN;
    frameIndex = 0;
    animType = UnitAnimType::RUN;
    StartTurnTo(forwardRot);
    nextFrameTime = Now() + runInv;
}

void UnitTexAnimController::OnRun_Update() {
    animType = UnitAnimType::RUN;
    Turn();
    const float now = Now();
    if (now > nextFrameTime) {
        frameIndex = frameIndex + 1 == runFrameCount ? 0 : frameIndex + 1;
        nextFrameTime = now + runInv;
    }
}

// fallbackState is left alone here: it still names the state the attack interrupted, unless Run or
// Stand changes it meanwhile.
void UnitTexAnimController::OnAttack_Start() {
    frameIndex = 0;
    animType = UnitAnimType::ATTACK;
    StartTurnTo(attackRot);
    nextFrameTime = Now() + attackInv;
}

void UnitTexAnimController::OnAttack_Update() {
    animType = UnitAnimType::ATTACK;
    Turn();
    const float now = Now();
    if (now > nextFrameTime) {
        ++frameIndex;
        if (frameIndex >= atkFrameCount) {
            fsmMachine->OnEvent(fallbackState == FSMState::UNIT_ANIMS_IDLE ? FSMEvent::UNIT_ANIMS_START_IDLE
                                                                           : FSMEvent::UNIT_ANIMS_START_RUN);
        } else {
            nextFrameTime = now + attackInv;
        }
    }
}

void UnitTexAnimController::Run(const platform::Quat& rotation) {
    forwardRot = rotation;
    if (State() == FSMState::UNIT_ANIMS_RUN) StartTurnTo(forwardRot);
    // An attack is not cut short: the run is only remembered, and OnRun_Start picks up forwardRot
    // when the attack ends.
    if (State() != FSMState::UNIT_ANIMS_ATTACK)
        fsmMachine->OnEvent(FSMEvent::UNIT_ANIMS_START_RUN);
    else
        fallbackState = FSMState::UNIT_ANIMS_RUN;
}

void UnitTexAnimController::Stand(const platform::Quat& rotation) {
    standRot = rotation;
    if (State() == FSMState::UNIT_ANIMS_IDLE) StartTurnTo(standRot);
    if (State() != FSMState::UNIT_ANIMS_ATTACK)
        fsmMachine->OnEvent(FSMEvent::UNIT_ANIMS_START_IDLE);
    else
        fallbackState = FSMState::UNIT_ANIMS_IDLE;
}

void UnitTexAnimController::Attack(const platform::Quat& rotation) {
    attackRot = rotation;
    if (State() == FSMState::UNIT_ANIMS_ATTACK) StartTurnTo(attackRot);
    fsmMachine->OnEvent(FSMEvent::UNIT_ANIMS_START_ATTACK);
}

void UnitTexAnimController::Release() {
    if (isEnd) return;
    isEnd = true;
    // While registered, the atlas still holds a pointer to this controller, so recycling waits for
    // OnDropped.
    if (!registered_) owner_.Recycle(*this);
}

void UnitTexAnimController::OnDropped() {
    registered_ = false;
    if (isEnd) owner_.Recycle(*this);
}

}  // namespace presentation
