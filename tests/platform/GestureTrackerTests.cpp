// Touches and gestures from input events: tap against drag, drag deltas, pinch, wheel, the
// mouse as a finger, this-frame flags, and the SDL event mapping in front of it all.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <vector>

#include "platform/input/GestureTracker.h"
#include "platform/input/SdlInputEvents.h"

namespace platform {
namespace {

// Builds a touch event. A finger is followed by its id, so the same one has to be used from its
// down to its up.
InputEvent Finger(InputEventType type, int64_t id, float x, float y) {
    InputEvent e;
    e.type = type;
    e.id = id;
    e.position = {x, y};
    return e;
}

// The left button is the default because it is the one that acts as a finger.
InputEvent Mouse(InputEventType type, float x, float y, PointerButton button = PointerButton::Left) {
    InputEvent e;
    e.type = type;
    e.button = button;
    e.position = {x, y};
    return e;
}

// Feeds one frame's events.
class Frames {
public:
    // Keeps the order the tracker needs: begin the frame, feed its events, then end it, and only
    // then read the gestures. Treat the returned list as good only until the next Run.
    const std::vector<Gesture>& Run(const std::vector<InputEvent>& events) {
        tracker.BeginFrame(++frame);
        for (const InputEvent& e : events) tracker.Feed(e);
        tracker.EndFrame();
        return tracker.Gestures();
    }
    // Copies the types out, so the result can still be compared after later frames.
    std::vector<GestureType> Types(const std::vector<InputEvent>& events) {
        std::vector<GestureType> types;
        for (const Gesture& g : Run(events)) types.push_back(g.type);
        return types;
    }
    GestureTracker tracker;
    // Raised before use, so the first frame is number 1. Touches carry this number, which lets a
    // test check when they were last updated.
    int64_t frame = 0;
};

using G = GestureType;
using T = InputEventType;

TEST(GestureTracker, APressReleasedWithinTheSlopIsAClickBeyondItADrag) {
    struct Case {
        Vec2 move;
        bool click;
    };
    // The limit itself is inclusive: a move of exactly TAP_SLOP still clicks. Direction does not
    // matter, as the downward move of 9 shows.
    const Case cases[] = {
        {{0, 0}, true},   {{5, 5}, true},  {{GestureTracker::TAP_SLOP, 0}, true},
        {{0, -9}, false}, {{7, 7}, false},
    };
    for (const Case& c : cases) {
        Frames frames;
        // The press is reported at once, before it is known whether it will become a click or a
        // drag.
        EXPECT_EQ(frames.Types({Finger(T::TouchDown, 4, 100, 100)}), (std::vector<G>{G::Press}));
        frames.Run({Finger(T::TouchMove, 4, 100 + c.move.x, 100 + c.move.y)});
        const auto released = frames.Types({Finger(T::TouchUp, 4, 100 + c.move.x, 100 + c.move.y)});
        if (c.click)
            EXPECT_EQ(released, (std::vector<G>{G::Release, G::Click})) << c.move.x << ", " << c.move.y;
        else
            EXPECT_EQ(released, (std::vector<G>{G::Release})) << c.move.x << ", " << c.move.y;
    }
    // Wandering off and coming back is still a drag.
    Frames frames;
    // The finger ends the frame where it began, so looking only at the final position would make
    // this a click; the excursion to 30 has to be remembered.
    frames.Run(
        {Finger(T::TouchDown, 1, 0, 0), Finger(T::TouchMove, 1, 30, 0), Finger(T::TouchMove, 1, 0, 0)});
    EXPECT_EQ(frames.Types({Finger(T::TouchUp, 1, 0, 0)}), (std::vector<G>{G::Release}));
}

TEST(GestureTracker, DragsComeOncePerTouchAndFrameWithTheMotionSinceTheLastOne) {
    Frames frames;
    frames.Run({Finger(T::TouchDown, 7, 10, 10), Finger(T::TouchMove, 7, 14, 10)});  // within the slop
    // Two moves in one frame merge into one drag. Its delta runs from the press at (10, 10) to
    // (30, 12), which is (20, 2), while the touch's own delta starts from last frame's (14, 10),
    // which is (16, 2).
    const auto& first = frames.Run({Finger(T::TouchMove, 7, 20, 10), Finger(T::TouchMove, 7, 30, 12)});
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].type, G::Drag);
    EXPECT_EQ(first[0].delta, Vec2(20, 2)) << "the first drag includes the motion within the slop";
    EXPECT_EQ(frames.tracker.FindTouch(7)->delta, Vec2(16, 2)) << "the touch's own delta is this frame's";
    EXPECT_TRUE(frames.Run({}).empty()) << "no motion, no drag";
    // Motion and release in one frame: the drag comes before the release.
    const auto& last = frames.Run({Finger(T::TouchMove, 7, 35, 12), Finger(T::TouchUp, 7, 40, 12)});
    ASSERT_EQ(last.size(), 2u);
    EXPECT_EQ(last[0].type, G::Drag);
    // The position of the release counts as motion too: 30 to 35 by the move, then on to 40 by the
    // lift, makes 10.
    EXPECT_EQ(last[0].delta, Vec2(10, 0));
    EXPECT_EQ(last[0].touchCount, 1);
    EXPECT_EQ(last[1].type, G::Release);
    // A lifted finger no longer counts in its own release, though it still did in the drag just
    // before.
    EXPECT_EQ(last[1].touchCount, 0);
    EXPECT_EQ(frames.tracker.TouchCount(), 0);
}

TEST(GestureTracker, TwoTouchesPinchAndCountEachOther) {
    Frames frames;
    const auto& down = frames.Run({Finger(T::TouchDown, 1, 400, 300), Finger(T::TouchDown, 2, 500, 300)});
    ASSERT_EQ(down.size(), 2u);
    EXPECT_EQ(down[1].touchCount, 2);
    EXPECT_FLOAT_EQ(frames.tracker.PinchScale(), 1.0f) << "touches that began this frame do not pinch";

    // Each finger 50 pixels outward: the distance doubles.
    const auto& spread = frames.Run({Finger(T::TouchMove, 1, 350, 300), Finger(T::TouchMove, 2, 550, 300)});
    // The fingers were 100 pixels apart and are now 200.
    EXPECT_FLOAT_EQ(frames.tracker.PinchScale(), 2.0f);
    // A pinch does not swallow the fingers' own gestures; both still report.
    ASSERT_EQ(spread.size(), 2u);
    EXPECT_EQ(spread[1].touchId, 2);
    EXPECT_EQ(spread[1].touchCount, 2);
    // Inward by a quarter of the distance.
    frames.Run({Finger(T::TouchMove, 1, 400, 300), Finger(T::TouchMove, 2, 500, 300)});
    // The scale compares with the previous frame, not with the start of the pinch: 200 down to 100
    // gives 0.5, where the starting distance would give 1.
    EXPECT_FLOAT_EQ(frames.tracker.PinchScale(), 0.5f);
    // A third finger ends the pinch.
    frames.Run({Finger(T::TouchDown, 3, 0, 0)});
    // The third finger went down a frame earlier, so the 1.0 here comes from there being three
    // touches, not from one having just begun.
    frames.Run({Finger(T::TouchMove, 1, 300, 300)});
    EXPECT_FLOAT_EQ(frames.tracker.PinchScale(), 1.0f);
}

TEST(GestureTracker, TheLeftButtonIsAFingerAndTheWheelScrolls) {
    Frames frames;
    frames.Run({Mouse(T::PointerMove, 50, 60)});
    EXPECT_EQ(frames.tracker.TouchCount(), 0) << "hovering is no touch";
    // The axis is the motion within this frame, and the pointer starts at 0, so the first move to
    // x = 50 reads as 50.
    EXPECT_EQ(frames.tracker.Axis("Mouse X"), 50.0f);

    frames.Run({Mouse(T::PointerDown, 50, 60, PointerButton::Right)});
    EXPECT_EQ(frames.tracker.TouchCount(), 0) << "only the left button touches";
    EXPECT_TRUE(frames.tracker.PointerButtonDown(PointerButton::Right));
    EXPECT_TRUE(frames.tracker.PointerButtonHeld(PointerButton::Right));

    frames.Run({Mouse(T::PointerDown, 50, 60)});
    const Touch* mouse = frames.tracker.FindTouch(GestureTracker::MOUSE_TOUCH_ID);
    ASSERT_NE(mouse, nullptr);
    EXPECT_TRUE(mouse->began);
    EXPECT_EQ(mouse->frame, frames.frame);
    EXPECT_FALSE(frames.tracker.PointerButtonDown(PointerButton::Right)) << "down lasts one frame";

    EXPECT_EQ(frames.Types({Mouse(T::PointerMove, 70, 60)}), (std::vector<G>{G::Drag}));
    EXPECT_FALSE(frames.tracker.FindTouch(GestureTracker::MOUSE_TOUCH_ID)->began);
    // From 50 to 70.
    EXPECT_EQ(frames.tracker.Axis("Mouse X"), 20.0f);

    InputEvent wheel;
    wheel.type = T::Wheel;
    wheel.wheel = -2;
    const auto& scrolled = frames.Run({wheel});
    ASSERT_EQ(scrolled.size(), 1u);
    EXPECT_EQ(scrolled[0].type, G::Scroll);
    // One wheel step counts as 0.1, so -2 steps give -0.2.
    EXPECT_FLOAT_EQ(scrolled[0].scroll, -0.2f);
    // The wheel event sets no position, so the scroll takes the pointer's last one.
    EXPECT_EQ(scrolled[0].position, Vec2(70, 60));
    EXPECT_FLOAT_EQ(frames.tracker.Axis("Mouse ScrollWheel"), -0.2f);

    EXPECT_EQ(frames.Types({Mouse(T::PointerUp, 70, 60)}), (std::vector<G>{G::Release}))
        << "dragged: no click";
    EXPECT_TRUE(frames.tracker.PointerButtonUp(PointerButton::Left));
}

TEST(GestureTracker, APressAndReleaseInOneFrameStillClicksAndCancelClicksNothing) {
    Frames frames;
    const auto quick = frames.Types({Finger(T::TouchDown, 9, 5, 5), Finger(T::TouchUp, 9, 5, 5)});
    EXPECT_EQ(quick, (std::vector<G>{G::Press, G::Release, G::Click}));

    // A finger and the mouse are down together, so there are two touches to cancel. Neither has
    // moved, yet the cancel must give two releases and no click.
    frames.Run({Finger(T::TouchDown, 1, 5, 5), Mouse(T::PointerDown, 9, 9)});
    InputEvent cancel;
    cancel.type = T::Cancel;
    EXPECT_EQ(frames.Types({cancel}), (std::vector<G>{G::Release, G::Release}));
    EXPECT_EQ(frames.tracker.TouchCount(), 0);
    // The button's state is cleared with the touch; otherwise it would read as held with no
    // release to come.
    EXPECT_FALSE(frames.tracker.PointerButtonHeld(PointerButton::Left));
}

TEST(SdlInputEvents, MapsWindowAndFingerCoordinatesToBottomLeftPixels) {
    // The window is 640 by 360 points over 1280 by 720 pixels, so one point is two pixels.
    const ScreenMapping retina{640, 360, 1280, 720};
    SDL_Event e{};

    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 10;
    e.button.y = 20;
    auto down = InputEventFromSdl(e, retina);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->type, T::PointerDown);
    // SDL counts y from the top, so it is flipped after scaling: x is 10 * 2 = 20 and y is 720 -
    // 20 * 2 = 680.
    EXPECT_EQ(down->position, Vec2(20, 680));
    // Nothing else in the event changes, so this mark alone causes the refusal. Accepting SDL's
    // made-up mouse events beside the real touches would count one finger twice.
    e.button.which = SDL_TOUCH_MOUSEID;
    EXPECT_FALSE(InputEventFromSdl(e, retina)) << "a mouse press made up from a touch";

    // SDL_Event is a union, so it is cleared before each new kind to keep the last one's fields
    // from leaking in.
    e = SDL_Event{};
    e.type = SDL_FINGERMOTION;
    e.tfinger.fingerId = 3;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.25f;
    auto finger = InputEventFromSdl(e, retina);
    ASSERT_TRUE(finger);
    EXPECT_EQ(finger->type, T::TouchMove);
    EXPECT_EQ(finger->id, 3);
    // Finger coordinates are fractions of the window, also from the top: 0.5 * 1280 = 640 and 720
    // - 0.25 * 720 = 540.
    EXPECT_EQ(finger->position, Vec2(640, 540));
    e.tfinger.touchId = SDL_MOUSE_TOUCHID;
    EXPECT_FALSE(InputEventFromSdl(e, retina)) << "a touch made up from the mouse";

    e = SDL_Event{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = 1;
    e.wheel.preciseY = 1.0f;
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    auto wheel = InputEventFromSdl(e, retina);
    ASSERT_TRUE(wheel);
    // A flipped wheel reports the opposite sign, so +1 is turned back into -1.
    EXPECT_EQ(wheel->wheel, -1.0f);

    e = SDL_Event{};
    e.type = SDL_TEXTEDITING;
    SDL_strlcpy(e.edit.text, "zhong", sizeof(e.edit.text));
    e.edit.start = 5;
    auto composing = InputEventFromSdl(e, retina);
    ASSERT_TRUE(composing);
    EXPECT_EQ(composing->type, T::Composition);
    EXPECT_EQ(composing->text, "zhong");
    EXPECT_EQ(composing->cursor, 5);

    e = SDL_Event{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    ASSERT_TRUE(InputEventFromSdl(e, retina));
    // Without focus the matching release may never arrive, so whatever is held has to be let go
    // now.
    EXPECT_EQ(InputEventFromSdl(e, retina)->type, T::Cancel);
    e.window.event = SDL_WINDOWEVENT_MOVED;
    EXPECT_FALSE(InputEventFromSdl(e, retina));
}

}  // namespace
}  // namespace platform
