#pragma once
// A label that counts up to the player's gold (GoldDispCtrl) or gems (GemDispCtrl) on the
// result window: each time it comes up it shows "0", waits UI_NUM_DISPLAY_ANIM_INTERVAL seconds,
// then adds a tenth of the target (at least 1) every rendered frame until it shows the target.
// A change of that currency while it is up starts the count again from 0. Sits on the object of
// the label it drives (a template without one is refused when it comes up).
#include <cstdint>

#include "core/ClientEvent.h"
#include "core/EventArg.h"
#include "platform/scene/Component.h"

namespace platform {
class UILabel;
}

namespace screens {

class CountUpDispCtrl : public platform::Component {
public:
    static constexpr int32_t UI_NUM_DISPLAY_ANIM_MAX_FRAMES = 10;
    static constexpr float UI_NUM_DISPLAY_ANIM_INTERVAL = 0.4f;

    int32_t CurDisp() const { return curDisp; }
    int32_t TargetDisp() const { return targetDisp; }
    int32_t Step() const { return step; }
    bool IsPlaying() const { return isPlaying; }

protected:
    CountUpDispCtrl(core::ClientEvent changedEvent) : changedEvent(changedEvent) {}
    // The amount counted to, read when the count starts.
    virtual int32_t Target() const = 0;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    void Restart();
    void OnChanged(core::EventArg arg);
    void Unsubscribe();

    const core::ClientEvent changedEvent;
    platform::UILabel* label = nullptr;
    int32_t curDisp = 0;
    int32_t targetDisp = 0;
    int32_t step = 1;
    float duration = 0.0f;
    bool isPlaying = false;
};

class GoldDispCtrl final : public CountUpDispCtrl {
public:
    GoldDispCtrl() : CountUpDispCtrl(core::ClientEvent::CE_GOLDS_INFOS_CHANGED) {}

protected:
    int32_t Target() const override;
};

class GemDispCtrl final : public CountUpDispCtrl {
public:
    GemDispCtrl() : CountUpDispCtrl(core::ClientEvent::CE_GEMS_INFOS_CHANGED) {}

protected:
    int32_t Target() const override;
};

}  // namespace screens
