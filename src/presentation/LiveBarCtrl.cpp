/*
 * Drives one floor particle from Init through the per-frame updates to Release. The particle
 * pointer doubles as the "bar is showing" state: once it is null, updates return at once.
 */
#include "presentation/LiveBarCtrl.h"

#include "battle/WarUtils.h"
#include "presentation/ColorManager.h"
#include "presentation/CommanderOverlays.h"
#include "presentation/WarParticleManager.h"

namespace presentation {

LiveBarCtrl::LiveBarCtrl(WarParticleManager& particles, CommanderOverlays* owner)
    : particles_(particles), owner_(owner) {}

void LiveBarCtrl::Init(const platform::Vec3& startWorldPos, float scale, const platform::Quat& rot) {
    released_ = false;
    lbFgParticle = particles_.CreateFloorParticle(
        {startWorldPos.x, startWorldPos.y, battle::WarUtils::CMD_LIVE_BAR_WORLD_POS_Z}, std::nullopt, 1.0f,
        data::WarParticleType::LIVE_BAR_F, scale, scale, rot, ColorManager::LIVE_BAR_SAFE_COLOR);
}

void LiveBarCtrl::Update_PerFrame(const platform::Vec3& curPos, float factor) {
    if (lbFgParticle == nullptr) return;
    // The comparison is strict: a share exactly at the limit still shows the safe colour.
    lbFgParticle->MColor = factor < battle::WarUtils::LIVE_BAR_DANGER_FATOR
                               ? ColorManager::LIVE_BAR_DANGER_COLOR
                               : ColorManager::LIVE_BAR_SAFE_COLOR;
    lbFgParticle->HeightFactor = factor;
    lbFgParticle->WorldPos = {curPos.x, curPos.y, battle::WarUtils::CMD_LIVE_BAR_WORLD_POS_Z};
}

void LiveBarCtrl::ReleaseParticle() {
    if (lbFgParticle != nullptr) lbFgParticle->Stop();
    lbFgParticle = nullptr;
}

// The flag starts out true, so a call before Init does nothing either. Particle and flag are
// settled before Recycle, so the owner gets back an object that is ready for another Init.
void LiveBarCtrl::Release() {
    if (released_) return;
    ReleaseParticle();
    released_ = true;
    if (owner_ != nullptr) owner_->Recycle(*this);
}

}  // namespace presentation
