/*
 * Funnels each change of zoom through ApplySize, which sets the camera's size, recomputes the box
 * its centre may occupy and pulls the centre back into it. Dragging, focusing and restoring a view
 * end in FocusOnTargetPos, which clamps to that box. Update steps the shake and the flagged zoom
 * animation. Reset has to come first, since the world size and the zoom limits start at zero.
 */
#include "presentation/CameraCtrls.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include <glm/gtc/quaternion.hpp>

#include "platform/runtime/Screen.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "presentation/PresentationClock.h"

namespace presentation {

namespace {

// A quarter sine wave that starts fast and settles: 0 s gives 0, 1 s about 0.71 and 2 s gives 1.
// Beyond 2 s it would fall again, so an animation longer than that needs another divisor.
float AnimFactor(float duration) {
    return std::clamp(std::sin(duration * std::numbers::pi_v<float> / 4.0f), 0.0f, 1.0f);
}

}  // namespace

platform::Camera& CameraCtrls::Cam() const {
    if (mCam == nullptr) mCam = Object().GetComponent<platform::Camera>();
    if (mCam == nullptr)
        throw std::logic_error("CameraCtrls needs a Camera on its object '" + Object().Name() + "'");
    return *mCam;
}

// The view reaches `size` up and down and aspect * size sideways from its centre. With world
// half-extents 20 by 12, size 5 and aspect 1.6, the centre may move 12 in x and 7 in y either way.
// A view larger than the world pins the centre to 0 on that axis.
void CameraCtrls::ApplySize(float size) {
    Cam().SetOrthographicSize(size);
    const float aspect =
        static_cast<float>(platform::Screen::Width()) / static_cast<float>(platform::Screen::Height());
    const float maxY = std::max(0.0f, worldBoundary.y - size);
    const float maxX = std::max(0.0f, worldBoundary.x - aspect * size);
    boundary = {-maxX, maxX, -maxY, maxY};
    // Zooming out shrinks the box, so the present centre may now lie outside it and is clamped
    // again.
    FocusOnTargetPos(GetTransform().Position());
}

void CameraCtrls::Reset(float worldWidth, float worldHeight, float minSize, float maxSize, float initSize) {
    worldBoundary = {worldWidth, worldHeight};
    minOrthographicSize = minSize;
    maxOrthographicSize = maxSize;
    defaultOrthographicSize = std::clamp(initSize, minSize, maxSize);
    isShaking = false;
    remainShakeCount = 0;
    isPlayingGSAnim = false;
    isPlayingGOAnim = false;
    GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
    GetTransform().SetRotation(platform::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    // Comes last because it reads the world size and clamps the position set above.
    ApplySize(defaultOrthographicSize);
}

void CameraCtrls::FocusOnTargetPos(platform::Vec3 targetPos) {
    platform::Transform& trans = GetTransform();
    const float z = trans.Position().z;
    trans.SetPosition({std::clamp(targetPos.x, boundary.x, boundary.y),
                       std::clamp(targetPos.y, boundary.z, boundary.w), z});
}

// The camera moves against the drag: a pointer going 3 world units right gives from - to = -3, so
// the camera goes left and the world follows the pointer. Both points are converted before the
// camera moves, or they would not share one view.
void CameraCtrls::Move(platform::Vec3 fromScreenPos, platform::Vec3 toScreenPos) {
    const platform::Vec3 from = Cam().ScreenToWorldPoint(fromScreenPos);
    const platform::Vec3 to = Cam().ScreenToWorldPoint(toScreenPos);
    FocusOnTargetPos(GetTransform().Position() + (from - to));
}

// A positive offset enlarges the visible area, so it zooms out.
void CameraCtrls::Zoom(float offset) {
    ApplySize(std::clamp(Cam().OrthographicSize() + offset, minOrthographicSize, maxOrthographicSize));
}

platform::Vec3 CameraCtrls::ScreenToWorldPoint(float screenX, float screenY) const {
    return Cam().ScreenToWorldPoint({screenX, screenY, 0.0f});
}

platform::Vec3 CameraCtrls::WorldToScreenPoint(platform::Vec3 worldPos) const {
    return Cam().WorldToScreenPoint(worldPos);
}

void CameraCtrls::Shake() {
    if (isPlayingGSAnim) return;
    remainShakeCount = SHAKE_COUNT;
    isShaking = true;
}

// Starting either animation clears the other's flag, because both write the zoom in Update.
void CameraCtrls::PlayGameStartAnim() {
    gameStartAnimDuration = 0.0f;
    isPlayingGSAnim = true;
    GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
    ApplySize(maxOrthographicSize);
    startOrthographicSize_GSAnim = Cam().OrthographicSize();
    isPlayingGOAnim = false;
}

void CameraCtrls::PlayGameOverAnim() {
    isPlayingGOAnim = true;
    gameOverAnimDuration = 0.0f;
    // Begins at the current zoom, so cutting into a running start animation causes no jump.
    startOrthographicSize_GOAnim = Cam().OrthographicSize();
    isPlayingGSAnim = false;
}

battle::IWarCameraCtrl::View CameraCtrls::CurrentView() const {
    return {GetTransform().Position(), Cam().OrthographicSize()};
}

void CameraCtrls::ShowView(const View& view) {
    // A running animation would overwrite the restored zoom in the next Update.
    isPlayingGSAnim = false;
    isPlayingGOAnim = false;
    // The size goes first: it rebuilds the bounds that the focus is then clamped to.
    ApplySize(std::clamp(view.orthographicSize, minOrthographicSize, maxOrthographicSize));
    FocusOnTargetPos(view.focus);
}

void CameraCtrls::Update() {
    const float dt = PresentationClock::Instance().DeltaTime();
    if (isShaking && remainShakeCount > 0) {
        // One step per Update, whatever the frame time: counts 6 to 1 turn by -2, +2, -2 and so
        // on, so the roll swings between -2 and 0 degrees.
        const float angle = remainShakeCount % 2 == 1 ? SHAKE_ANGLES : -SHAKE_ANGLES;
        GetTransform().Rotate(glm::angleAxis(glm::radians(angle), platform::Vec3(0.0f, 0.0f, 1.0f)));
        --remainShakeCount;
    } else if (isShaking) {
        // Levels the camera outright, since a shake restarted at -2 degrees would end its six
        // steps at -2 again.
        GetTransform().SetRotation(platform::Quat(1.0f, 0.0f, 0.0f, 0.0f));
        isShaking = false;
    }
    if (isPlayingGSAnim) {
        // The time is tested before it advances, so a last frame past the limit sets the exact
        // final size.
        if (gameStartAnimDuration > GAME_START_ANIM_DURATION) {
            ApplySize(defaultOrthographicSize);
            isPlayingGSAnim = false;
        } else {
            ApplySize(glm::mix(startOrthographicSize_GSAnim, defaultOrthographicSize,
                               AnimFactor(gameStartAnimDuration)));
            gameStartAnimDuration += dt;
        }
    }
    if (isPlayingGOAnim) {
        if (gameOverAnimDuration > GAME_OVER_ANIM_DURATION) {
            // Zooming out only clamps the centre, which may still be off the origin here.
            GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
            ApplySize(maxOrthographicSize);
            isPlayingGOAnim = false;
        } else {
            ApplySize(glm::mix(startOrthographicSize_GOAnim, maxOrthographicSize,
                               AnimFactor(gameOverAnimDuration)));
            gameOverAnimDuration += dt;
        }
    }
}

}  // namespace presentation
