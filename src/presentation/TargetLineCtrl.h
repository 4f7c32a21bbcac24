#pragma once
// The line from one of the local player's commanders to where its formation is heading: one
// floor particle stretched and turned between the two points every frame while the commander is
// away from its target, stopped while it is there. Made and pooled by CommanderOverlays (the
// ITargetLineCtrl hook); its holder must not touch it after Release(). Main thread only.
#include "battle/hooks/ICommanderOverlays.h"
#include "platform/Math.h"

namespace presentation {

class CommanderOverlays;
class WarParticle;
class WarParticleManager;

class TargetLineCtrl final : public battle::ITargetLineCtrl {
public:
    static constexpr float LINE_WIDTH = 0.6f;

    TargetLineCtrl(WarParticleManager& particles, CommanderOverlays* owner);
    void Init();

    void Update(bool needDisplayed, const platform::Vec3& startWorldPos, const platform::Vec3& targetWorldPos,
                const platform::Color& color) override;
    void UpdateLine(const platform::Vec3& startWorldPos, const platform::Vec3& targetWorldPos,
                    const platform::Color& color);
    void ClearLine();
    // Stops the line; then the controller goes back to its pool. A second call does nothing.
    void Release() override;

    const WarParticle* TargetLine() const { return targetLine; }
    bool IsDisplaying() const { return isDisplaying; }

private:
    WarParticleManager& warParticleManager;
    CommanderOverlays* owner_;
    WarParticle* targetLine = nullptr;
    bool isDisplaying = false;
    bool released_ = true;
};

}  // namespace presentation
