#pragma once
// A commander's coloured base disc: one floor particle that follows the commander and lights up
// while its formation is selected. Made and pooled by CommanderOverlays for the commander (the
// IUnitBgCtrl hook), which must not touch it after Release(). Draws nothing itself; nothing
// flows back to the battle. Main thread only.
#include <cstdint>

#include "battle/hooks/ICommanderOverlays.h"
#include "data/WarParticleType.h"
#include "platform/Math.h"

namespace presentation {

class CommanderOverlays;
class WarParticle;
class WarParticleManager;

class UnitBgCtrl final : public battle::IUnitBgCtrl {
public:
    UnitBgCtrl(WarParticleManager& particles, CommanderOverlays* owner);
    // Stores the disc's settings; nothing is shown yet.
    void Init(float zPos, float scale, data::WarParticleType bgType, const platform::Color& color);

    // The disc at the centre of cell `startPos` of the current battlefield.
    void Show(core::WarPos startPos) override;
    void Update_PerFrame(const platform::Vec3& curPos, bool isControlled) override;
    // Stops the disc, if any, and forgets it.
    void ReleaseParticle();
    // The same; then the controller goes back to its pool. A second call does nothing.
    void Release() override;

    const WarParticle* BgParticle() const { return bgParticle; }

private:
    WarParticleManager& particles_;
    CommanderOverlays* owner_;
    data::WarParticleType bgType = data::WarParticleType::CMD_BG;
    WarParticle* bgParticle = nullptr;
    float scale = 1.0f;
    float curZPos = 0.0f;
    platform::Color mColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool released_ = true;
};

}  // namespace presentation
