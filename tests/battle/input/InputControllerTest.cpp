// The battle's gesture stacks: newest first until consumed, removals during a walk, and the war's
// tap stack on top of the battlefield's tap handler.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "battle/BattleFakes.h"
#include "battle/WarScene.h"
#include "battle/input/InputController.h"
#include "battle/input/WarInputController.h"
#include "support/RecordingWarCameraCtrl.h"

namespace battle {

using core::WarPos;
namespace {

using Log = std::vector<std::string>;

// A handler target: logs its name when asked, consumes when told to, and may act on the stack
// from inside the call.
struct Probe {
    Probe(std::string name, Log* log, bool consume = false)
        : name(std::move(name)), log(log), consume(consume) {}

    std::string name;
    Log* log;
    bool consume;
    std::function<void()> onCall;

    bool Tap(platform::Vec3) { return Asked(); }
    bool Zoom(float) { return Asked(); }
    bool Asked() {
        log->push_back(name);
        if (onCall) onCall();
        return consume;
    }
};

// One gesture stack of the controller, seen the same way for taps, drags and zooms.
struct Stack {
    const char* name;
    std::function<void(InputController&, Probe&)> add;
    std::function<void(InputController&, Probe&)> remove;
    std::function<bool(InputController&)> call;
    std::function<int32_t(const InputController&)> count;
};

const std::vector<Stack>& Stacks() {
    static const std::vector<Stack> stacks = {
        {"click", [](InputController& c, Probe& p) { c.RegisterClickHandler(InputHandler(&p, &Probe::Tap)); },
         [](InputController& c, Probe& p) { c.UnregisterClickHandler(InputHandler(&p, &Probe::Tap)); },
         [](InputController& c) {
             return c.CallClickHandlers({1.0f, 2.0f, 0.0f});
         },
         [](const InputController& c) { return c.ClickHandlerList().size; }},
        {"drag", [](InputController& c, Probe& p) { c.RegisterDragHandler(InputHandler(&p, &Probe::Tap)); },
         [](InputController& c, Probe& p) { c.UnregisterDragHandler(InputHandler(&p, &Probe::Tap)); },
         [](InputController& c) {
             return c.CallDragHandlers({3.0f, 4.0f, 0.0f});
         },
         [](const InputController& c) { return c.DragHandlerList().size; }},
        {"zoom", [](InputController& c, Probe& p) { c.RegisterZoomHandler(ZoomHandler(&p, &Probe::Zoom)); },
         [](InputController& c, Probe& p) { c.UnregisterZoomHandler(ZoomHandler(&p, &Probe::Zoom)); },
         [](InputController& c) { return c.CallZoomHandlers(-2.4f); },
         [](const InputController& c) { return c.ZoomHandlerList().size; }},
    };
    return stacks;
}

// Three probes a, b, c registered in that order on one stack (c is asked first).
class StackWalk : public ::testing::Test {
protected:
    void Fill(const Stack& stack) {
        for (Probe* p : {&a, &b, &c}) stack.add(input, *p);
    }
    // The order the next gesture asks the stack in, and whether it was consumed.
    Log Walk(const Stack& stack, bool* consumed = nullptr) {
        log.clear();
        const bool result = stack.call(input);
        if (consumed) *consumed = result;
        return log;
    }

    InputController input;
    Log log;
    Probe a{"a", &log};
    Probe b{"b", &log};
    Probe c{"c", &log};
};

TEST_F(StackWalk, NewestIsAskedFirstAndTheFirstToConsumeEndsTheWalk) {
    for (const Stack& stack : Stacks()) {
        SCOPED_TRACE(stack.name);
        InputController fresh;
        EXPECT_FALSE(stack.call(fresh)) << "an empty stack consumes nothing";

        Fill(stack);
        bool consumed = true;
        EXPECT_EQ(Walk(stack, &consumed), (Log{"c", "b", "a"}));
        EXPECT_FALSE(consumed);

        b.consume = true;
        EXPECT_EQ(Walk(stack, &consumed), (Log{"c", "b"}));
        EXPECT_TRUE(consumed);

        // Registering again keeps one entry in its old place.
        stack.add(input, a);
        EXPECT_EQ(stack.count(input), 3);
        EXPECT_EQ(Walk(stack), (Log{"c", "b"}));

        // Out of the walk a removal is immediate and keeps the others' order; unknown ones do nothing.
        stack.remove(input, c);
        stack.remove(input, c);
        EXPECT_EQ(Walk(stack), (Log{"b"}));
        b.consume = false;
        EXPECT_EQ(Walk(stack), (Log{"b", "a"}));
        for (Probe* p : {&a, &b}) stack.remove(input, *p);
        EXPECT_EQ(stack.count(input), 0);
    }
}

TEST_F(StackWalk, HandlersRemovedDuringAWalkAreStillAskedAndGoneFromTheNextGesture) {
    for (const Stack& stack : Stacks()) {
        SCOPED_TRACE(stack.name);
        Fill(stack);
        // b leaves, and takes a (not yet asked) with it.
        b.onCall = [&] {
            stack.remove(input, b);
            stack.remove(input, a);
            EXPECT_EQ(stack.count(input), 3) << "nothing leaves the list while it is walked";
        };
        EXPECT_EQ(Walk(stack), (Log{"c", "b", "a"}));
        b.onCall = nullptr;
        EXPECT_EQ(stack.count(input), 1);
        EXPECT_EQ(Walk(stack), (Log{"c"}));
        stack.remove(input, c);
    }
}

TEST_F(StackWalk, ReRegisteringDuringTheWalkCancelsTheRemovalAndNewcomersWaitForTheNextGesture) {
    for (const Stack& stack : Stacks()) {
        SCOPED_TRACE(stack.name);
        Fill(stack);
        Probe late{"late", &log};
        Probe stranger{"stranger", &log};
        c.onCall = [&] {
            // Removed twice and registered once: still registered, in its place.
            stack.remove(input, b);
            stack.remove(input, b);
            stack.add(input, b);
            // Removing what is not there, then registering it, must not lose the registration.
            stack.remove(input, stranger);
            stack.add(input, stranger);
            stack.add(input, late);
        };
        EXPECT_EQ(Walk(stack), (Log{"c", "b", "a"}));
        c.onCall = nullptr;
        EXPECT_EQ(Walk(stack), (Log{"late", "stranger", "c", "b", "a"}));
        for (Probe* p : {&a, &b, &c, &late, &stranger}) stack.remove(input, *p);
    }
}

TEST(InputController, NullHandlersAreDroppedSilentlyDuringAWalk) {
    InputController input;
    Log log;
    Probe a{"a", &log};
    Probe b{"b", &log};
    input.RegisterClickHandler(InputHandler(&a, &Probe::Tap));
    input.RegisterClickHandler(InputHandler());
    input.RegisterClickHandler(InputHandler(&b, &Probe::Tap));
    input.RegisterZoomHandler(ZoomHandler());
    EXPECT_FALSE(input.CallClickHandlers({0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(log, (Log{"b", "a"}));
    EXPECT_EQ(input.ClickHandlerList().size, 2);
    EXPECT_EQ(input.ClickHandlerList()[0], InputHandler(&a, &Probe::Tap));
    EXPECT_FALSE(input.CallZoomHandlers(1.0f));
    EXPECT_EQ(input.ZoomHandlerList().size, 0);
}

TEST(InputController, AWalkStartedFromAHandlerLeavesTheRemovalsToTheOuterWalk) {
    // c removes a and, the first time, sends another tap through the same stack. The outer walk
    // must go on from where it was: b then a, each once, with a gone only afterwards.
    InputController input;
    Log log;
    Probe a{"a", &log};
    Probe b{"b", &log};
    Probe c{"c", &log};
    bool nested = false;
    c.onCall = [&] {
        input.UnregisterClickHandler(InputHandler(&a, &Probe::Tap));
        if (nested) return;
        nested = true;
        input.CallClickHandlers({0.0f, 0.0f, 0.0f});
        EXPECT_EQ(input.ClickHandlerList().size, 3);
    };
    for (Probe* p : {&a, &b, &c}) input.RegisterClickHandler(InputHandler(p, &Probe::Tap));
    input.CallClickHandlers({0.0f, 0.0f, 0.0f});
    EXPECT_EQ(log, (Log{"c", "c", "b", "a", "b", "a"}));
    ASSERT_EQ(input.ClickHandlerList().size, 2);
    EXPECT_EQ(input.ClickHandlerList()[0], InputHandler(&b, &Probe::Tap));
}

TEST(InputController, TheHandlerSeesTheGesturesValues) {
    InputController input;
    struct Seen {
        platform::Vec3 tap{0.0f}, drag{0.0f};
        float zoom = 0;
        bool Tap(platform::Vec3 p) { return tap = p, true; }
        bool Drag(platform::Vec3 p) { return drag = p, true; }
        bool Zoom(float d) { return zoom = d, true; }
    } seen;
    input.RegisterClickHandler(InputHandler(&seen, &Seen::Tap));
    input.RegisterDragHandler(InputHandler(&seen, &Seen::Drag));
    input.RegisterZoomHandler(ZoomHandler(&seen, &Seen::Zoom));
    EXPECT_TRUE(input.CallClickHandlers({10.0f, 20.0f, 0.0f}));
    EXPECT_TRUE(input.CallDragHandlers({-3.0f, 4.0f, 0.0f}));
    EXPECT_TRUE(input.CallZoomHandlers(-4.8f));
    EXPECT_EQ(seen.tap, platform::Vec3(10.0f, 20.0f, 0.0f));
    EXPECT_EQ(seen.drag, platform::Vec3(-3.0f, 4.0f, 0.0f));
    EXPECT_FLOAT_EQ(seen.zoom, -4.8f);
}

// ---------------------------------------------------------------- the war's tap stack

// A battlefield with one of the player's commanders at (12, 40) and an enemy one at (12, 20),
// its handlers on a controller of its own, and the war's tap stack over that controller.
class WarTaps : public ::testing::Test {
protected:
    void SetUp() override {
        scene.InitScenePosInfos();
        directory.items = {{testing::FakeForm(0), testing::FakeItem(0)},
                           {testing::FakeForm(3), testing::FakeItem(3)}};
        scene.SetFormItemDirectory(&directory);
        scene.ResetWarCamera(&camera);
        mine.On(scene);
        theirs.On(scene);
        scene.RegisterInputHandlers(input);
        war.Reset(input);
    }
    void TearDown() override {
        war.Clear();
        scene.Clear();
    }
    platform::Vec3 Tap(WarPos cell) const {
        return camera.WorldToScreenPoint(scene.ConvertScenePosToWorldPos(cell.Row, cell.Col, 0.0f));
    }
    bool TapOn(WarPos cell) {
        log.clear();
        directory.selected.clear();
        return input.CallClickHandlers(Tap(cell));
    }
    bool BattlefieldSelected() const { return !directory.selected.empty(); }

    testsupport::RecordingWarCameraCtrl camera;
    testing::FakeFormItemDirectory directory;
    testing::FakeUnit mine{"mine", true, {12, 40}, testing::FakeForm(0), true};
    testing::FakeUnit theirs{"theirs", false, {12, 20}, testing::FakeForm(3), true};
    InputController input;
    WarScene scene;
    WarInputController war;
    Log log;
};

TEST_F(WarTaps, DuringPlayTheSelectedItemIsAskedBeforeTheBattlefield) {
    // Like a selected command item: consumes the tap and leaves the stack in doing so.
    Probe item{"item", &log, true};
    item.onCall = [&] { war.UnregisterClickHandler(InputHandler(&item, &Probe::Tap)); };
    war.RegisterClickHandler(InputHandler(&item, &Probe::Tap));

    // Loading: the war's stack is not on the controller yet.
    EXPECT_TRUE(TapOn({12, 40}));
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(BattlefieldSelected());

    war.OnWarUpdate_Start();
    war.OnWarUpdate_Start();
    EXPECT_EQ(input.ClickHandlerList().size, 2) << "the battlefield and the war's stack, once";
    EXPECT_TRUE(TapOn({12, 40}));
    EXPECT_EQ(log, Log{"item"});
    EXPECT_FALSE(BattlefieldSelected()) << "the item consumed the tap";
    EXPECT_EQ(war.ClickHandlerList().size, 0);

    // Nothing selected: the battlefield picks; a tap on nothing is consumed by nobody.
    EXPECT_TRUE(TapOn({13, 41}));
    EXPECT_TRUE(BattlefieldSelected());
    EXPECT_FALSE(TapOn({12, 20}));

    // A handler that lets the tap through leaves it to the battlefield.
    Probe passer{"passer", &log};
    war.RegisterClickHandler(InputHandler(&passer, &Probe::Tap));
    war.RegisterClickHandler(InputHandler(&item, &Probe::Tap));
    item.consume = false;
    EXPECT_TRUE(TapOn({12, 40}));
    EXPECT_EQ(log, (Log{"item", "passer"}));
    EXPECT_TRUE(BattlefieldSelected());

    // Ending: taps reach only the battlefield again.
    war.OnWarUpdate_End();
    EXPECT_TRUE(TapOn({12, 40}));
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(BattlefieldSelected());
}

TEST_F(WarTaps, ClearForgetsTheStackAndLeavesTheControllerEvenFromPlay) {
    Probe item{"item", &log, true};
    war.RegisterClickHandler(InputHandler(&item, &Probe::Tap));
    war.OnWarUpdate_Start();
    war.Clear();
    EXPECT_EQ(war.InputCtrl(), nullptr);
    EXPECT_FALSE(war.ClickHandlerList().HasBuffer());
    EXPECT_EQ(input.ClickHandlerList().size, 1);
    EXPECT_TRUE(TapOn({12, 40}));
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(BattlefieldSelected());
    EXPECT_FALSE(war.CallClickHandlers({0.0f, 0.0f, 0.0f}));
    EXPECT_THROW(war.OnWarUpdate_Start(), std::logic_error);

    // The next battle starts empty.
    war.Reset(input);
    war.OnWarUpdate_Start();
    EXPECT_TRUE(TapOn({12, 40}));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(war.InputCtrl(), &input);
}

}  // namespace
}  // namespace battle
