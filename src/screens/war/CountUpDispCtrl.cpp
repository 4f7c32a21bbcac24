/*
 * Animates a number on a label from 0 to a target that a subclass supplies. Restart reads Target
 * and sets the step, Update advances the count, and the change event calls Restart again; the
 * listening lasts from OnEnable to OnDisable or OnDestroy.
 */
#include "screens/war/CountUpDispCtrl.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "core/ClientEventManager.h"
#include "platform/runtime/Time.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UILabel.h"
#include "progress/UGCInfos.h"

namespace screens {

void CountUpDispCtrl::OnCreate() {
    label = Object().GetComponent<platform::UILabel>();
}

void CountUpDispCtrl::OnEnable() {
    if (label == nullptr)
        throw std::runtime_error("count-up display on " + Object().Name() + " needs a label");
    Restart();
    core::ClientEventManager::Instance().Register(
        changedEvent, core::ClientEventCallback(this, &CountUpDispCtrl::OnChanged));
}

void CountUpDispCtrl::OnDisable() {
    Unsubscribe();
}

void CountUpDispCtrl::OnDestroy() {
    Unsubscribe();
}

void CountUpDispCtrl::Unsubscribe() {
    core::ClientEventManager::Instance().Unregister(
        changedEvent, core::ClientEventCallback(this, &CountUpDispCtrl::OnChanged));
}

void CountUpDispCtrl::OnChanged(core::EventArg) {
    Restart();
}

void CountUpDispCtrl::Restart() {
    curDisp = 0;
    label->SetText("0");
    duration = 0.0f;
    targetDisp = Target();
    // Ceiling of target / frames, at least one.
    const int64_t frames = UI_NUM_DISPLAY_ANIM_MAX_FRAMES;
    // The sum is done in 64 bits because adding 9 to a target near the int32_t limit would
    // overflow. A target of 95 gives 104 / 10 = 10, a target of 3 gives 1.
    step = static_cast<int32_t>(std::max<int64_t>(1, (int64_t{targetDisp} + frames - 1) / frames));
    isPlaying = true;
}

void CountUpDispCtrl::Update() {
    if (!isPlaying) return;
    duration += platform::Time::DeltaTime();
    if (duration < UI_NUM_DISPLAY_ANIM_INTERVAL) return;
    // The cap keeps the last step from overshooting: with target 95 and step 10 the count ends 80,
    // 90, 95. A target of 0 is reached on the first step.
    curDisp = static_cast<int32_t>(std::min<int64_t>(targetDisp, int64_t{curDisp} + step));
    label->SetText(std::to_string(curDisp));
    if (curDisp == targetDisp) isPlaying = false;
}

int32_t GoldDispCtrl::Target() const {
    return progress::UGCInfos::Instance().GetGold();
}

int32_t GemDispCtrl::Target() const {
    return progress::UGCInfos::Instance().GetGem();
}

}  // namespace screens
