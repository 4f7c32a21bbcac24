/*
 * Shows and moves one floor particle for a commander. Init stores the look, Show creates the
 * particle from it, and Update_PerFrame then moves and recolours that same particle directly.
 * Release stops it and returns the controller to its owner, after which Init must run before the
 * next use.
 */
#include "presentation/UnitBgCtrl.h"

#include <stdexcept>

#include "battle/WarScene.h"
#include "presentation/ColorManager.h"
#include "presentation/CommanderOverlays.h"
#include "presentation/WarParticleManager.h"

namespace presentation {

UnitBgCtrl::UnitBgCtrl(WarParticleManager& particles, CommanderOverlays* owner)
    : particles_(particles), owner_(owner) {}

void UnitBgCtrl::Init(float zPos, float discScale, data::WarParticleType type, const platform::Color& color) {
    curZPos = zPos;
    scale = discScale;
    bgType = type;
    mColor = color;
    bgParticle = nullptr;
    released_ = false;
}

void UnitBgCtrl::Show(core::WarPos startPos) {
    const battle::WarScene* scene = battle::WarScene::Current();
    if (scene == nullptr) throw std::logic_error("UnitBgCtrl::Show: no battlefield is current");
    // A second Show replaces the disc instead of leaving the first one running without a pointer
    // to it.
    ReleaseParticle();
    const platform::Vec3 at = scene->ConvertScenePosToWorldPos(startPos.Row, startPos.Col, curZPos);
    bgParticle = particles_.CreateFloorParticle(at, std::nullopt, 1.0f, bgType, scale, scale,
                                                particles_.StandParticleRot(), mColor);
}

void UnitBgCtrl::Update_PerFrame(const platform::Vec3& curPos, bool isControlled) {
    if (bgParticle == nullptr) return;
    // Only x and y follow the commander; the disc keeps the depth given to Init.
    bgParticle->WorldPos = {curPos.x, curPos.y, curZPos};
    bgParticle->MColor = isControlled ? ColorManager::HIGHLIGHT_BG_COLOR : mColor;
}

void UnitBgCtrl::ReleaseParticle() {
    if (bgParticle != nullptr) bgParticle->Stop();
    bgParticle = nullptr;
}

void UnitBgCtrl::Release() {
    if (released_) return;
    ReleaseParticle();
    released_ = true;
    if (owner_ != nullptr) owner_->Recycle(*this);
}

}  // namespace presentation
