#pragma once
// Makes and owns the commanders' battle overlays (base discs, live bars, target lines) for the
// battle, as its ICommanderOverlays hook. Each kind is pooled: a controller returns to its pool
// when its holder releases it and is never freed while the process runs, so a stale handle is
// never a dangling pointer (but belongs to someone else once reused). Overlays draw through the
// particle manager they were made with. Main thread only.
#include <memory>
#include <vector>

#include "battle/hooks/ICommanderOverlays.h"
#include "presentation/LiveBarCtrl.h"
#include "presentation/TargetLineCtrl.h"
#include "presentation/UnitBgCtrl.h"

namespace presentation {

class WarParticleManager;

class CommanderOverlays final : public battle::ICommanderOverlays {
public:
    static CommanderOverlays& Instance();
    explicit CommanderOverlays(WarParticleManager& particles);
    ~CommanderOverlays() override;
    CommanderOverlays(const CommanderOverlays&) = delete;
    CommanderOverlays& operator=(const CommanderOverlays&) = delete;

    UnitBgCtrl* CreateUnitBg(float zPos, float scale, data::WarParticleType bgType,
                             const platform::Color& color) override;
    LiveBarCtrl* CreateLiveBar(const platform::Vec3& startWorldPos, float scale,
                               const platform::Quat& rot) override;
    TargetLineCtrl* CreateTargetLine() override;

    // Overlays handed out and not yet released, of every kind.
    int32_t InUse() const;

private:
    friend class UnitBgCtrl;
    friend class LiveBarCtrl;
    friend class TargetLineCtrl;

    template <class T>
    struct Pool {
        std::vector<std::unique_ptr<T>> made;
        std::vector<T*> idle;
        int32_t InUse() const { return static_cast<int32_t>(made.size() - idle.size()); }
    };
    template <class T>
    T& Take(Pool<T>& pool);

    void Recycle(UnitBgCtrl& ctrl) { bgs_.idle.push_back(&ctrl); }
    void Recycle(LiveBarCtrl& ctrl) { bars_.idle.push_back(&ctrl); }
    void Recycle(TargetLineCtrl& ctrl) { lines_.idle.push_back(&ctrl); }

    WarParticleManager& particles_;
    Pool<UnitBgCtrl> bgs_;
    Pool<LiveBarCtrl> bars_;
    Pool<TargetLineCtrl> lines_;
};

}  // namespace presentation
