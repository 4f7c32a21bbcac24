#pragma once
// A battle camera for tests: records what the battlefield asks of it and converts between screen
// and world with a fixed affine map (screen = world * scale + offset, z passed through), so tap
// picking can be driven with exact points.
#include <string>
#include <vector>

#include "battle/hooks/IWarCameraCtrl.h"

namespace testsupport {

class RecordingWarCameraCtrl final : public battle::IWarCameraCtrl {
public:
    struct Call {
        std::string name;
        std::vector<float> args;
    };

    void Reset(float worldWidth, float worldHeight, float minOrthographicSize, float maxOrthographicSize,
               float initOrthographicSize) override;
    void FocusOnTargetPos(platform::Vec3 targetPos) override;
    void Move(platform::Vec3 fromScreenPos, platform::Vec3 toScreenPos) override;
    void Zoom(float offset) override;
    void Shake() override;
    void PlayGameStartAnim() override;
    void PlayGameOverAnim() override;
    View CurrentView() const override { return view; }
    void ShowView(const View& shown) override {
        view = shown;
        calls.push_back({"ShowView", {shown.focus.x, shown.focus.y, shown.orthographicSize}});
    }
    platform::Vec3 ScreenToWorldPoint(float screenX, float screenY) const override;
    platform::Vec3 WorldToScreenPoint(platform::Vec3 worldPos) const override;

    float scale = 10.0f;
    platform::Vec2 offset{640.0f, 360.0f};
    View view;
    std::vector<Call> calls;
};

}  // namespace testsupport
