/*
 * Plays a list of steps against the running engine, a slice after each frame. AfterFrame first
 * records a newly shown screen and then lets RunSteps carry on from next_ until a step has to wait
 * or has queued input. Taps are worked out as screen points from the live scene at the moment the
 * step runs, then queued as input events for the next frame. Any exception on the way is caught in
 * AfterFrame and kept in error_, after which the driver stays failed.
 */
#include "app/GameDriver.h"

#include <fmt/format.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "app/GameStateDump.h"
#include "battle/Formation.h"
#include "battle/PlayerItemManager.h"
#include "battle/PlayerItem_Formation.h"
#include "battle/WarBase.h"
#include "battle/WarScene.h"
#include "platform/System.h"
#include "platform/input/Input.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/text/Utf8.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UIWidget.h"

namespace app {
namespace {

// A failure of the step being run: the frame loop reports it and ends the run.
struct StepError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Never returns, so callers can use a pointer right after checking it. The message ends up in
// Error() through the catch in AfterFrame.
[[noreturn]] void Fail(const DriverStep& step, const std::string& what) {
    throw StepError(fmt::format("{}: {}", step.Where(), what));
}

}  // namespace

// An empty screensDir turns the recording of screens off. The engine is kept by reference and must
// outlive the driver.
GameDriver::GameDriver(platform::Engine& engine, std::vector<DriverStep> steps,
                       std::filesystem::path screensDir)
    : engine_(engine), steps_(std::move(steps)), screensDir_(std::move(screensDir)) {}

// Call it between frames, not from inside a running step: RunSteps holds a reference into steps_,
// which growing the vector can invalidate. Appending after DONE makes the next AfterFrame go on
// with the new steps.
void GameDriver::Append(std::vector<DriverStep> steps) {
    for (auto& step : steps) steps_.push_back(std::move(step));
}

GameDriver::Status GameDriver::AfterFrame() {
    if (!error_.empty()) return Status::FAILED;
    try {
        // Screens come before steps, so a retakeScreen step run in this frame already refers to
        // the screen that has just appeared.
        if (!screensDir_.empty()) WatchScreens();
        if (!RunSteps()) return Status::FAILED;
    } catch (const std::exception& e) {
        error_ = e.what();
        return Status::FAILED;
    }
    return StepsDone() ? Status::DONE : Status::RUNNING;
}

// Several steps can run in one call. With wait 0, screenshot, tap, tap, the first call does the
// wait, the picture and the first tap, and the second tap follows a frame later.
bool GameDriver::RunSteps() {
    while (next_ < steps_.size()) {
        DriverStep& step = steps_[next_];
        const bool done = RunStep(step);
        if (!done) return true;
        ++next_;
        // The counter is shared by wait and waitUntil; a leftover count would cut the next wait
        // short.
        waited_ = 0;
        // Input is taken in the next frame; nothing more before it has been.
        if (step.kind == DriverStep::Kind::TAP || step.kind == DriverStep::Kind::TAP_CELL ||
            step.kind == DriverStep::Kind::TAP_FORMATION || step.kind == DriverStep::Kind::TYPE ||
            step.kind == DriverStep::Kind::COMPOSE || step.kind == DriverStep::Kind::KEY)
            return true;
    }
    return true;
}

// Finished steps return true and waiting ones false; a step that cannot be done throws instead.
bool GameDriver::RunStep(DriverStep& step) {
    using Kind = DriverStep::Kind;
    switch (step.kind) {
        case Kind::TAP:
            Tap(WidgetScreenPoint(step));
            return true;
        case Kind::TAP_CELL:
            Tap(CellScreenPoint(step, step.row, step.col));
            return true;
        case Kind::TAP_FORMATION:
            Tap(FormationScreenPoint(step));
            return true;
        case Kind::TYPE:
            Queue(platform::InputEventType::Text, step.value);
            return true;
        case Kind::COMPOSE:
            Queue(platform::InputEventType::Composition, step.value);
            return true;
        case Kind::KEY:
            Queue(platform::InputEventType::KeyDown, {}, step.key);
            Queue(platform::InputEventType::KeyUp, {}, step.key);
            return true;
        case Kind::WAIT:
            // With frames 2 the looks see 0, 1 and 2, so the third look completes the step, two
            // frames after the first.
            return waited_++ >= step.frames;
        case Kind::WAIT_UNTIL:
            // Checked before counting, so a condition that already holds costs no frame.
            if (ConditionMet(step)) return true;
            // With frames 1 the first look counts to 1 and goes on waiting; the second counts to 2
            // and fails.
            if (++waited_ > step.frames)
                Fail(step, fmt::format("\"{}\" did not come within {} frames (the screen shows {})",
                                       step.value, step.frames, GameStateDump::ScreenName(engine_)));
            return false;
        case Kind::SCREENSHOT:
            Screenshot(step.path);
            return true;
        case Kind::DUMP:
            Dump(step.path);
            return true;
        case Kind::RETAKE_SCREEN:
            RetakeScreen();
            return true;
    }
    return true;
}

// Press and release share the touch id and the position, so they form one touch that does not
// move.
void GameDriver::Tap(const platform::Vec2& screen) {
    for (auto type : {platform::InputEventType::TouchDown, platform::InputEventType::TouchUp}) {
        platform::InputEvent e;
        e.type = type;
        e.id = 1;
        e.position = screen;
        platform::Input::Instance().Queue(e);
    }
}

void GameDriver::Queue(platform::InputEventType type, const std::string& text, int32_t key) {
    platform::InputEvent e;
    e.type = type;
    e.text = text;
    e.cursor = static_cast<int>(platform::Utf8Length(text));  // at the end of the composition
    e.key = key;
    platform::Input::Instance().Queue(e);
}

// The checks run from missing object to hidden object to no widget, so the message names the first
// thing that is wrong.
platform::Vec2 GameDriver::WidgetScreenPoint(const DriverStep& step) const {
    platform::SceneObject* object = engine_.Scene().FindByPath(step.path);
    if (object == nullptr) Fail(step, fmt::format("no object at \"{}\"", step.path));
    if (!object->ActiveInHierarchy()) Fail(step, fmt::format("\"{}\" is not shown", step.path));
    const auto* widget = object->GetComponent<platform::UIWidget>();
    const platform::UIRoot* root = platform::UIRoot::Of(*object);
    if (widget == nullptr || root == nullptr)
        Fail(step, fmt::format("\"{}\" is no widget of the UI", step.path));
    const platform::Rect rect = widget->LocalRect();
    // The middle of the widget's own rectangle, taken to world space and then to the screen. With
    // x -40 and width 100 the local x is 10, so the pivot need not be at the centre.
    const platform::Vec3 centre = object->GetTransform().TransformPoint(
        {rect.x + rect.width / 2.0f, rect.y + rect.height / 2.0f, 0.0f});
    return root->WorldToScreen(centre);
}

// The cell is checked before it is converted, and the depth of the converted point is dropped.
platform::Vec2 GameDriver::CellScreenPoint(const DriverStep& step, int32_t row, int32_t col) const {
    const battle::WarScene* scene = battle::WarScene::Current();
    if (scene == nullptr) Fail(step, "no battle is loaded");
    if (!scene->CheckIfScenePosIsValid(row, col))
        Fail(step, fmt::format("cell ({}, {}) is off the battlefield", row, col));
    const platform::Vec3 screen = scene->ConvertScenePosToScreenPos({row, col});
    return {screen.x, screen.y};
}

// Finds the cell where the formation stands now and leaves the conversion to CellScreenPoint,
// whose bounds check then applies here too.
platform::Vec2 GameDriver::FormationScreenPoint(const DriverStep& step) const {
    if (battle::WarScene::Current() == nullptr) Fail(step, "no battle is loaded");
    const battle::PlayerItem_Formation* item = battle::PlayerItemManager::Instance().FindPlayerItem(step.id);
    if (item == nullptr || item->Form() == nullptr)
        Fail(step, fmt::format("no formation with command item id {}", step.id));
    if (item->Form()->IsEnd())
        Fail(step, fmt::format("the formation of command item {} has fallen", step.id));
    const core::WarPos at = item->Form()->WB()->CurWarPos();
    return CellScreenPoint(step, at.Row, at.Col);
}

// Names must match exactly.
bool GameDriver::ConditionMet(const DriverStep& step) const {
    switch (step.condition) {
        case DriverStep::Condition::WINDOW:
            return GameStateDump::TopWindowName() == step.value;
        case DriverStep::Condition::SCENE:
            // A pending load means the active scene is about to be replaced, so the name alone is
            // not enough.
            return engine_.Scene().ActiveSceneName() == step.value && !engine_.Scene().IsSceneLoadPending();
        case DriverStep::Condition::WAR_STATE:
            // Without a probe from SetWarStateProbe the step fails at its first look instead of
            // running out its limit.
            if (!warState_) Fail(step, "the war lifecycle's states are not known to this game yet");
            return warState_() == step.value;
        case DriverStep::Condition::NONE:
            break;
    }
    return false;
}

// Throws a plain runtime_error without a step position, because recorded screens come through here
// as well and belong to no step.
void GameDriver::Screenshot(const std::filesystem::path& file) const {
    const platform::Image image = engine_.GetRenderer().ReadScreen();
    if (image.Empty())
        throw std::runtime_error(fmt::format("{}: nothing is drawn on the {} backend", file.string(),
                                             platform::BackendKindName(engine_.Kind())));
    const auto png = platform::ImageCodec::EncodePng(image);
    if (auto status = platform::System::WriteWholeFile(file, png); !status)
        throw std::runtime_error(status.Message());
}

// Stdout gets the state on a single line, flushed at once so that a reader on a pipe is not kept
// waiting; a file gets it indented.
void GameDriver::Dump(const std::string& file) const {
    const nlohmann::json state = GameStateDump::Take(engine_);
    if (file.empty()) {
        std::printf("%s\n", state.dump().c_str());
        std::fflush(stdout);
        return;
    }
    if (auto status = platform::System::WriteWholeFile(file, state.dump(2) + "\n"); !status)
        throw std::runtime_error(status.Message());
}

void GameDriver::RecordScreen(const std::string& name) {
    if (screensDir_.empty()) return;
    // Numbers start at 0 and are padded to two digits: the fourth screen, UIWarResult, becomes
    // "03-UIWarResult". The name must be set before RetakeScreen, which writes under it.
    lastShot_ = fmt::format("{:02}-{}", shots_++, name);
    RetakeScreen();
}

// Overwrites the last pair of files without using up a number, and does nothing while no screen
// has been recorded.
void GameDriver::RetakeScreen() {
    if (screensDir_.empty() || lastShot_.empty()) return;
    Screenshot(screensDir_ / (lastShot_ + ".png"));
    Dump((screensDir_ / (lastShot_ + ".json")).string());
}

// Only a change of name counts as a new screen. Going from A to B and back to A gives three
// pictures, the last under its own number.
void GameDriver::WatchScreens() {
    const std::string name = GameStateDump::ScreenName(engine_);
    if (name == lastScreen_) return;
    lastScreen_ = name;
    RecordScreen(name);
}

}  // namespace app
