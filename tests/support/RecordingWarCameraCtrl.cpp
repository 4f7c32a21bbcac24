/*
 * Logs each camera command as a name with its arguments flattened to floats, and changes nothing
 * else: scale, offset and view stay as they were. The two conversions add no entry; they work from
 * the current scale and offset, so a test that changes those changes both.
 */
#include "support/RecordingWarCameraCtrl.h"

namespace testsupport {

void RecordingWarCameraCtrl::Reset(float worldWidth, float worldHeight, float minOrthographicSize,
                                   float maxOrthographicSize, float initOrthographicSize) {
    calls.push_back(
        {"Reset", {worldWidth, worldHeight, minOrthographicSize, maxOrthographicSize, initOrthographicSize}});
}
void RecordingWarCameraCtrl::FocusOnTargetPos(platform::Vec3 targetPos) {
    calls.push_back({"FocusOnTargetPos", {targetPos.x, targetPos.y, targetPos.z}});
}
void RecordingWarCameraCtrl::Move(platform::Vec3 fromScreenPos, platform::Vec3 toScreenPos) {
    calls.push_back(
        {"Move",
         {fromScreenPos.x, fromScreenPos.y, fromScreenPos.z, toScreenPos.x, toScreenPos.y, toScreenPos.z}});
}
void RecordingWarCameraCtrl::Zoom(float offsetValue) {
    calls.push_back({"Zoom", {offsetValue}});
}
void RecordingWarCameraCtrl::Shake() {
    calls.push_back({"Shake", {}});
}
void RecordingWarCameraCtrl::PlayGameStartAnim() {
    calls.push_back({"PlayGameStartAnim", {}});
}
void RecordingWarCameraCtrl::PlayGameOverAnim() {
    calls.push_back({"PlayGameOverAnim", {}});
}
platform::Vec3 RecordingWarCameraCtrl::ScreenToWorldPoint(float screenX, float screenY) const {
    // With scale 10 and offset (640, 360), screen (650, 380) gives world (1, 2, 0). The scale must
    // not be 0, and a world point's z is lost on the round trip.
    return {(screenX - offset.x) / scale, (screenY - offset.y) / scale, 0.0f};
}
platform::Vec3 RecordingWarCameraCtrl::WorldToScreenPoint(platform::Vec3 worldPos) const {
    return {worldPos.x * scale + offset.x, worldPos.y * scale + offset.y, worldPos.z};
}

}  // namespace testsupport
