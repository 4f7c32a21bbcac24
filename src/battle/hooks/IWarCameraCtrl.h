#pragma once
// The battle camera as the battlefield drives it: bounds and zoom set up per battle, drags,
// zooms, the start and end animations, shakes, and the screen/world conversions used for tap
// picking. Implemented by the presentation's camera controller; the battlefield holds a
// non-owning pointer from ResetWarCamera until the battle ends. Nothing here may change
// simulation state, and the simulation never reads the camera except to turn a tap into a cell.
#include "platform/Math.h"

namespace battle {

class IWarCameraCtrl {
public:
    virtual ~IWarCameraCtrl() = default;

    // Half-extents of the world that may be shown, zoom limits and the starting zoom.
    virtual void Reset(float worldWidth, float worldHeight, float minOrthographicSize,
                       float maxOrthographicSize, float initOrthographicSize) = 0;
    virtual void FocusOnTargetPos(platform::Vec3 targetPos) = 0;
    // Moves the view so that the world point under `fromScreenPos` ends under `toScreenPos`.
    virtual void Move(platform::Vec3 fromScreenPos, platform::Vec3 toScreenPos) = 0;
    virtual void Zoom(float offset) = 0;
    virtual void Shake() = 0;
    virtual void PlayGameStartAnim() = 0;
    virtual void PlayGameOverAnim() = 0;

    // Where the camera looks and how wide. A replay's seek rebuilds the battlefield, which resets
    // the camera, under a viewer who has panned and zoomed: it puts their view back.
    struct View {
        platform::Vec3 focus{0.0f};
        float orthographicSize = 0.0f;
    };
    virtual View CurrentView() const = 0;
    // Within the bounds and zoom limits of the last Reset; ends the start and end animations.
    virtual void ShowView(const View& view) = 0;

    // The world point under the screen point (x, y).
    virtual platform::Vec3 ScreenToWorldPoint(float screenX, float screenY) const = 0;
    // The screen point of a world position.
    virtual platform::Vec3 WorldToScreenPoint(platform::Vec3 worldPos) const = 0;
};

}  // namespace battle
