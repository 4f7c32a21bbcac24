/*
 * Keeps at most one floor particle in step with two moving points. Update either creates or
 * rewrites the particle through UpdateLine or stops it through ClearLine, so hiding and showing
 * again makes a new one. Init readies a controller for use, and Release ends that use and hands it
 * to the owner's pool.
 */
#include "presentation/TargetLineCtrl.h"

#include <glm/glm.hpp>

#include "battle/WarUtils.h"
#include "presentation/CommanderOverlays.h"
#include "presentation/WarParticleManager.h"

namespace presentation {

TargetLineCtrl::TargetLineCtrl(WarParticleManager& particles, CommanderOverlays* owner)
    : warParticleManager(particles), owner_(owner) {}

void TargetLineCtrl::Init() {
    targetLine = nullptr;
    isDisplaying = false;
    released_ = false;
}

void TargetLineCtrl::Update(bool needDisplayed, const platform::Vec3& startWorldPos,
                            const platform::Vec3& targetWorldPos, const platform::Color& color) {
    isDisplaying = needDisplayed;
    if (needDisplayed)
        UpdateLine(startWorldPos, targetWorldPos, color);
    else
        ClearLine();
}

void TargetLineCtrl::UpdateLine(const platform::Vec3& startWorldPos, const platform::Vec3& targetWorldPos,
                                const platform::Color& color) {
    // From (1, 2) to (4, 6) d is (3, 4): the particle sits at (2.5, 4) with length 5. Only x and y
    // count; its z is the fixed line depth.
    const platform::Vec2 d(targetWorldPos.x - startWorldPos.x, targetWorldPos.y - startWorldPos.y);
    const float length = glm::length(d);
    const platform::Vec3 centre((startWorldPos.x + targetWorldPos.x) / 2.0f,
                                (startWorldPos.y + targetWorldPos.y) / 2.0f,
                                battle::WarUtils::TARGET_LINE_WORLD_POS_Z);
    const platform::Quat rotation = battle::WarUtils::GetQuaternionByDir(d);
    if (targetLine != nullptr) {
        targetLine->WorldPos = centre;
        targetLine->ScaleY = length;
        targetLine->Rot = rotation;
        targetLine->MColor = color;
        return;
    }
    targetLine = warParticleManager.CreateFloorParticle(
        centre, std::nullopt, 1.0f, data::WarParticleType::TARGET_LINE, LINE_WIDTH, length, rotation, color);
}

void TargetLineCtrl::ClearLine() {
    if (targetLine != nullptr) targetLine->Stop();
    targetLine = nullptr;
}

void TargetLineCtrl::Release() {
    // released_ starts true and Init clears it, so a controller is recycled at most once per Init.
    if (released_) return;
    ClearLine();
    released_ = true;
    if (owner_ != nullptr) owner_->Recycle(*this);
}

}  // namespace presentation
