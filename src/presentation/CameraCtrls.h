#pragma once
// Drives the battle's orthographic camera: keeps the view inside the battle world while the
// player drags and zooms, converts between screen and world points for tap picking, shakes the
// view on heavy hits and plays the zoom-in at a battle's start and the zoom-out at its end. A
// behaviour on the camera object (it needs the Camera on the same object); the battlefield drives
// it as its IWarCameraCtrl hook. It moves only the camera, never the simulation. Main thread only.
#include <cstdint>

#include "battle/hooks/IWarCameraCtrl.h"
#include "platform/Math.h"
#include "platform/render/Camera.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace presentation {

class CameraCtrls final : public platform::Component, public battle::IWarCameraCtrl {
public:
    static constexpr int32_t SHAKE_COUNT = 6;
    static constexpr float SHAKE_ANGLES = 2.0f;
    static constexpr float GAME_START_ANIM_DURATION = 2.0f;
    static constexpr float GAME_OVER_ANIM_DURATION = 2.0f;

    CameraCtrls() = default;

    // Half-extents of the world that may be shown, the zoom limits and the starting zoom
    // (clamped to them); stops shaking and both animations and centres the camera.
    void Reset(float worldWidth, float worldHeight, float minOrthographicSize, float maxOrthographicSize,
               float initOrthographicSize) override;
    // The camera centre to the target's x and y (clamped to the bounds), keeping its own depth.
    void FocusOnTargetPos(platform::Vec3 targetPos) override;
    void FocusOnTarget(const platform::Transform& target) { FocusOnTargetPos(target.Position()); }
    // The world under `fromScreenPos` ends under `toScreenPos`, as far as the bounds allow.
    void Move(platform::Vec3 fromScreenPos, platform::Vec3 toScreenPos) override;
    void Zoom(float offset) override;
    // Ignored while the start animation plays; a shake during a shake starts the six steps again.
    void Shake() override;
    void PlayGameStartAnim() override;
    void PlayGameOverAnim() override;
    View CurrentView() const override;
    void ShowView(const View& view) override;
    platform::Vec3 ScreenToWorldPoint(float screenX, float screenY) const override;
    platform::Vec3 WorldToScreenPoint(platform::Vec3 worldPos) const override;

    platform::Camera& Cam() const;
    float OrthographicSize() const { return Cam().OrthographicSize(); }
    // (minX, maxX, minY, maxY) of the camera centre at the current zoom.
    const platform::Vec4& Boundary() const { return boundary; }
    const platform::Vec2& WorldBoundary() const { return worldBoundary; }
    float DefaultOrthographicSize() const { return defaultOrthographicSize; }
    bool IsShaking() const { return isShaking; }
    int32_t RemainShakeCount() const { return remainShakeCount; }
    bool IsPlayingGameStartAnim() const { return isPlayingGSAnim; }
    bool IsPlayingGameOverAnim() const { return isPlayingGOAnim; }

protected:
    void Update() override;

private:
    void ApplySize(float size);

    mutable platform::Camera* mCam = nullptr;
    platform::Vec2 worldBoundary{0.0f};
    platform::Vec4 boundary{0.0f};
    float maxOrthographicSize = 0.0f;
    float minOrthographicSize = 0.0f;
    float defaultOrthographicSize = 0.0f;
    int32_t remainShakeCount = 0;
    bool isShaking = false;
    bool isPlayingGSAnim = false;
    float gameStartAnimDuration = 0.0f;
    float startOrthographicSize_GSAnim = 0.0f;
    bool isPlayingGOAnim = false;
    float gameOverAnimDuration = 0.0f;
    float startOrthographicSize_GOAnim = 0.0f;
};

}  // namespace presentation
