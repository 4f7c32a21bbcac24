#pragma once
// A commander's live bar: one floor particle cut from the top to the remaining share of its live
// and turning to the danger colour when low. Made and pooled by CommanderOverlays for the
// commander (the ILiveBarCtrl hook), which must not touch it after Release(). Main thread only.
#include "battle/hooks/ICommanderOverlays.h"
#include "platform/Math.h"

namespace presentation {

class CommanderOverlays;
class WarParticle;
class WarParticleManager;

class LiveBarCtrl final : public battle::ILiveBarCtrl {
public:
    LiveBarCtrl(WarParticleManager& particles, CommanderOverlays* owner);
    // Shows the full bar at `startWorldPos` (at the live bar depth), `scale` wide and high.
    void Init(const platform::Vec3& startWorldPos, float scale, const platform::Quat& rot);

    // `factor` is the remaining live share, 0..1.
    void Update_PerFrame(const platform::Vec3& curPos, float factor) override;
    void ReleaseParticle();
    // Stops the bar; then the controller goes back to its pool. A second call does nothing.
    void Release() override;

    const WarParticle* LbFgParticle() const { return lbFgParticle; }

private:
    WarParticleManager& particles_;
    CommanderOverlays* owner_;
    WarParticle* lbFgParticle = nullptr;
    bool released_ = true;
};

}  // namespace presentation
