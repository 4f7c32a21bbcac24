/*
 * Hands out overlay controllers from one pool per kind: Take reuses an idle controller or makes
 * one, and the Create method then calls Init on it. Recycle only puts the pointer back on the idle
 * list, so those in use are the made ones less the idle ones.
 */
#include "presentation/CommanderOverlays.h"

#include "presentation/WarParticleManager.h"

namespace presentation {

CommanderOverlays& CommanderOverlays::Instance() {
    static CommanderOverlays instance(WarParticleManager::Instance());
    return instance;
}

CommanderOverlays::CommanderOverlays(WarParticleManager& particles) : particles_(particles) {}

CommanderOverlays::~CommanderOverlays() = default;

template <class T>
T& CommanderOverlays::Take(Pool<T>& pool) {
    // A reused controller still carries its last use until Init runs, so callers of Take have to
    // call Init.
    if (!pool.idle.empty()) {
        T* ctrl = pool.idle.back();
        pool.idle.pop_back();
        return *ctrl;
    }
    // The list holds pointers, so its growth does not move controllers already handed out.
    pool.made.push_back(std::make_unique<T>(particles_, this));
    return *pool.made.back();
}

UnitBgCtrl* CommanderOverlays::CreateUnitBg(float zPos, float scale, data::WarParticleType bgType,
                                            const platform::Color& color) {
    UnitBgCtrl& ctrl = Take(bgs_);
    ctrl.Init(zPos, scale, bgType, color);
    return &ctrl;
}

LiveBarCtrl* CommanderOverlays::CreateLiveBar(const platform::Vec3& startWorldPos, float scale,
                                              const platform::Quat& rot) {
    LiveBarCtrl& ctrl = Take(bars_);
    ctrl.Init(startWorldPos, scale, rot);
    return &ctrl;
}

TargetLineCtrl* CommanderOverlays::CreateTargetLine() {
    TargetLineCtrl& ctrl = Take(lines_);
    ctrl.Init();
    return &ctrl;
}

int32_t CommanderOverlays::InUse() const {
    return bgs_.InUse() + bars_.InUse() + lines_.InUse();
}

}  // namespace presentation
