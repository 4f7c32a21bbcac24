/*
 * Runs a number label and a progress bar from zero to given targets. PlayAnim resets both and
 * works out the step sizes; Update then waits out a start delay and advances both by one step per
 * call until each has arrived.
 */
#include "presentation/AttrAnimCtrl.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "battle/WarUtils.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIProgressBar.h"
#include "presentation/PresentationClock.h"

namespace presentation {

using battle::WarUtils;

// The flag is set last, so after a missing child throws, the next call searches again.
void AttrAnimCtrl::Init() {
    if (isInited) return;
    platform::SceneObject* num = Object().FindChild("Num");
    platform::SceneObject* bar = Object().FindChild("LiveBar");
    numLbl = num != nullptr ? num->GetComponent<platform::UILabel>() : nullptr;
    progressBar = bar != nullptr ? bar->GetComponent<platform::UIProgressBar>() : nullptr;
    if (numLbl == nullptr)
        throw std::logic_error("AttrAnimCtrl on '" + Object().Name() +
                               "' needs a child \"Num\" with a label");
    if (progressBar == nullptr)
        throw std::logic_error("AttrAnimCtrl on '" + Object().Name() +
                               "' needs a child \"LiveBar\" with a slider");
    isInited = true;
}

void AttrAnimCtrl::PlayAnim(int32_t newTargetNum, float newTargetProgress) {
    Init();
    progressBar->SetValue(0.0f);
    numLbl->SetText("0");
    curNum = 0;
    curProgrss = 0.0f;
    targetNum = newTargetNum;
    targetProgress = newTargetProgress;
    const int32_t frames = WarUtils::UI_NUM_DISPLAY_ANIM_MAX_FRAMES;
    // Whole-number ceiling: a float one loses exactness on large values.
    numStep = targetNum > 0 ? std::max(1, targetNum / frames + (targetNum % frames != 0 ? 1 : 0)) : 1;
    progressStep = std::max(0.01f, targetProgress / static_cast<float>(frames));
    duration = 0.0f;
    isPlaying = true;
}

void AttrAnimCtrl::Update() {
    if (!isPlaying) return;
    duration += PresentationClock::Instance().DeltaTime();
    // The elapsed time is not reset after the delay, so from then on each Update takes a step.
    if (duration < WarUtils::UI_NUM_DISPLAY_ANIM_INTERVAL) return;
    // Added in 64 bits, since a count near the int32 limit plus a step could overflow before the
    // cap applies.
    curNum = static_cast<int32_t>(std::min<int64_t>(targetNum, int64_t{curNum} + numStep));
    numLbl->SetText(std::to_string(curNum));
    curProgrss = std::min(targetProgress, curProgrss + progressStep);
    progressBar->SetValue(curProgrss);
    // Whichever finishes first holds at its target while the other catches up.
    if (curNum == targetNum && targetProgress - curProgrss < 0.01f) {
        // The steps add up with rounding; the bar ends on the value itself.
        progressBar->SetValue(targetProgress);
        isPlaying = false;
    }
}

}  // namespace presentation
