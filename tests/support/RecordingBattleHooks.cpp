/*
 * Builds the objects that the recorders hand to the battle in place of real presentation objects.
 * Each creating method stores the arguments it was given, keeps the new object in a vector of
 * unique_ptr and returns a plain pointer to it. Objects sit on the heap, so these pointers stay
 * valid while the vectors grow, and they end with the recorder that owns them.
 */
#include "support/RecordingBattleHooks.h"

namespace testsupport {

// The handle is made before the call entry, which stores its address. A test may empty calls to
// start counting afresh: the handles are kept separately, so pointers the battle still holds
// remain valid.
battle::IWarParticle* RecordingParticles::Record(Layer layer, const platform::Vec3& startWorldPos,
                                                 const std::optional<platform::Vec3>& endWorldPos, float live,
                                                 data::WarParticleType particleType, float scaleX,
                                                 float scaleY, const platform::Quat& rotation,
                                                 const platform::Color& color) {
    handles.push_back(std::make_unique<RecordingParticle>());
    calls.push_back({layer, startWorldPos, endWorldPos, live, particleType, scaleX, scaleY, rotation, color,
                     handles.back().get()});
    return handles.back().get();
}

// The three layer methods record alike; only the Layer value tells afterwards which of them was
// called.
battle::IWarParticle* RecordingParticles::CreateFloorParticle(
    const platform::Vec3& startWorldPos, const std::optional<platform::Vec3>& endWorldPos, float live,
    data::WarParticleType particleType, float scaleX, float scaleY, const platform::Quat& rotation,
    const platform::Color& color) {
    return Record(Layer::Floor, startWorldPos, endWorldPos, live, particleType, scaleX, scaleY, rotation,
                  color);
}

battle::IWarParticle* RecordingParticles::CreateMidParticle(const platform::Vec3& startWorldPos,
                                                            const std::optional<platform::Vec3>& endWorldPos,
                                                            float live, data::WarParticleType particleType,
                                                            float scaleX, float scaleY,
                                                            const platform::Quat& rotation,
                                                            const platform::Color& color) {
    return Record(Layer::Mid, startWorldPos, endWorldPos, live, particleType, scaleX, scaleY, rotation,
                  color);
}

battle::IWarParticle* RecordingParticles::CreateCeilingParticle(
    const platform::Vec3& startWorldPos, const std::optional<platform::Vec3>& endWorldPos, float live,
    data::WarParticleType particleType, float scaleX, float scaleY, const platform::Quat& rotation,
    const platform::Color& color) {
    return Record(Layer::Ceiling, startWorldPos, endWorldPos, live, particleType, scaleX, scaleY, rotation,
                  color);
}

// Counts over all three layers, and includes particles that have since been stopped.
int32_t RecordingParticles::Count(data::WarParticleType type) const {
    int32_t count = 0;
    for (const auto& call : calls)
        if (call.particleType == type) ++count;
    return count;
}

// Searches from the newest call backwards. The pointer leads into the calls vector, so it must not
// be used after another particle is created: growth may move the entries.
const RecordingParticles::Call* RecordingParticles::Last(data::WarParticleType type) const {
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
        if (it->particleType == type) return &*it;
    return nullptr;
}

// The start values are kept apart from lastPos and lastColor, which only Update writes. The start
// rotation isn't copied into rot, so Rot() goes on returning its preset value.
battle::IUnitAnimCtrl* RecordingAnimations::CreateUnitAnimCtrl(data::TroopType unitType, bool isPlayer,
                                                               const platform::Quat& startRot,
                                                               const platform::Vec3& curWorldPos,
                                                               const platform::Color& color,
                                                               int32_t ticksPerGrid) {
    auto ctrl = std::make_unique<RecordingAnimCtrl>();
    ctrl->unitType = unitType;
    ctrl->isPlayer = isPlayer;
    ctrl->startRot = startRot;
    ctrl->startPos = curWorldPos;
    ctrl->startColor = color;
    ctrl->ticksPerGrid = ticksPerGrid;
    ctrls.push_back(std::move(ctrl));
    // Read back from the vector, because the move has left the local pointer empty.
    return ctrls.back().get();
}

// Entries stand in creation order, so bgs[0] is the first background requested.
battle::IUnitBgCtrl* RecordingOverlays::CreateUnitBg(float zPos, float scale, data::WarParticleType bgType,
                                                     const platform::Color& color) {
    auto bg = std::make_unique<RecordingUnitBg>();
    bg->zPos = zPos;
    bg->scale = scale;
    bg->bgType = bgType;
    bg->color = color;
    bgs.push_back(std::move(bg));
    return bgs.back().get();
}

// Only the creation values are set here; lastFactor keeps its -1 until the first update.
battle::ILiveBarCtrl* RecordingOverlays::CreateLiveBar(const platform::Vec3& startWorldPos, float scale,
                                                       const platform::Quat& rot) {
    auto bar = std::make_unique<RecordingLiveBar>();
    bar->startPos = startWorldPos;
    bar->scale = scale;
    bar->rot = rot;
    liveBars.push_back(std::move(bar));
    return liveBars.back().get();
}

// Takes no arguments, so the new line holds just its defaults until the first Update.
battle::ITargetLineCtrl* RecordingOverlays::CreateTargetLine() {
    targetLines.push_back(std::make_unique<RecordingTargetLine>());
    return targetLines.back().get();
}

}  // namespace testsupport
