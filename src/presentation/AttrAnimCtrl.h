#pragma once
// Counts a number label and a bar up from zero to a commander's value, so a details screen
// shows its figures filling in. A behaviour on a screen element with a child "Num" (a label)
// and a child "LiveBar" (a slider or any progress bar); the commander screens call PlayAnim.
// Changes only those two widgets. Main thread only.
#include <cstdint>

#include "platform/scene/Component.h"

namespace platform {
class UILabel;
class UIProgressBar;
}  // namespace platform

namespace presentation {

class AttrAnimCtrl final : public platform::Component {
public:
    AttrAnimCtrl() = default;

    // Shows "0" and an empty bar, then counts to `targetNum` and `targetProgress` (0..1) in ten
    // steps, one per frame after the start delay. Throws when a child is missing.
    void PlayAnim(int32_t targetNum, float targetProgress);

    bool IsPlaying() const { return isPlaying; }
    int32_t CurNum() const { return curNum; }
    float CurProgrss() const { return curProgrss; }
    int32_t NumStep() const { return numStep; }
    float ProgressStep() const { return progressStep; }

protected:
    void Update() override;

private:
    void Init();

    bool isInited = false;
    platform::UILabel* numLbl = nullptr;
    platform::UIProgressBar* progressBar = nullptr;
    bool isPlaying = false;
    int32_t targetNum = 0;
    float targetProgress = 0.0f;
    int32_t numStep = 1;
    float progressStep = 0.01f;
    float duration = 0.0f;
    int32_t curNum = 0;
    float curProgrss = 0.0f;
};

}  // namespace presentation
