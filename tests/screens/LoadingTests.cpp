// The loading screen: the callback runs on the first frame after more than 0.25 s have passed,
// once; a second Play is ignored; input is off from Play to Revert; the screen closes every
// ordinary window when it comes up and shows its description. The start-up window's bar.
#include "ScreensFixture.h"
#include "platform/ui/UIProgressBar.h"
#include "screens/LoadingController.h"
#include "screens/UIGameLoader.h"
#include "screens/UILoading.h"

namespace screens_test {
namespace {

using screens::LoadingController;

// The loading controller is reached through static calls, so its state would outlast a test.
// Reverting in the teardown removes the screen and turns input back on even when a test stops
// halfway; with nothing active it does nothing.
class Loading : public ScreensTest {
protected:
    void TearDown() override {
        LoadingController::Revert();
        ScreensTest::TearDown();
    }
};

TEST_F(Loading, TheCallbackRunsOnTheFirstFrameAfterAQuarterSecondAndOnlyOnce) {
    struct Case {
        float frameSeconds;
        int callFrame;  // counted from the first frame after Play
    };
    // 0.25 s after two frames of 0.125 s is not "more than" 0.25 s: the test is strict.
    const Case cases[] = {{0.125f, 4}, {0.25f, 3}, {0.1f, 4}, {1.0f / 60.0f, 17}};
    for (const Case& c : cases) {
        SCOPED_TRACE("frames of " + std::to_string(c.frameSeconds) + " s");
        engine->Clock().SetFixedStep(c.frameSeconds);
        // The callback reads the loop's counter by reference. A value of -1 would mean it was not
        // called, and 0 that it ran inside Play.
        int calls = 0, calledIn = -1, frame = 0;
        LoadingController::Play("", [&] {
            ++calls;
            calledIn = frame;
        });
        ASSERT_TRUE(LoadingController::IsActiving());
        // Five frames beyond the expected one would bring a repeated call to light.
        for (frame = 1; frame <= c.callFrame + 5; ++frame) engine->RunFrame();
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(calledIn, c.callFrame);
        EXPECT_TRUE(LoadingController::IsActiving()) << "the screen stays until the new scene reverts it";
        // Without this the next case's Play would be ignored, as a screen would still be active.
        LoadingController::Revert();
    }
}

TEST_F(Loading, ASecondPlayIsIgnoredAndInputIsOffUntilRevert) {
    int first = 0, second = 0;
    LoadingController::Play("SEARCHING OPPONENT ...", [&] { ++first; });
    screens::UILoading* screen = LoadingController::Current();
    ASSERT_NE(screen, nullptr);
    LoadingController::Play("", [&] { ++second; });
    EXPECT_EQ(LoadingController::Current(), screen);
    EXPECT_EQ(manager->ToppingList().size, 1);
    EXPECT_TRUE(platform::UIEventSystem::Instance().IgnoreAllInput());
    // Long enough for the wait to run out: the first callback has run, and the ignored one was not
    // queued behind it.
    Frames(30);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(screen->DescLbl()->Text(), "SEARCHING OPPONENT ...");

    const platform::ObjectId id = screen->Object().Id();
    LoadingController::Revert();
    EXPECT_FALSE(LoadingController::IsActiving());
    EXPECT_FALSE(platform::UIEventSystem::Instance().IgnoreAllInput());
    EXPECT_EQ(manager->ToppingList().size, 0);
    EXPECT_EQ(Scene().Find(id), nullptr);
    // A second Revert must leave input on, so it cannot work as a toggle.
    LoadingController::Revert();  // nothing left to revert
    EXPECT_FALSE(platform::UIEventSystem::Instance().IgnoreAllInput());
}

TEST_F(Loading, TheScreenClosesEveryWindowWhenItComesUpAndKeepsOtherToppings) {
    screens::UIBehaviour* overlay = manager->CreateAndShowTopping("Test/C");
    manager->CreateAndShowWindow("Test/A");
    manager->CreateAndShowWindow("Test/B");
    // Ordinary windows and toppings are separate lists: A and B go, while the overlay stays below
    // the loading screen. The empty text gives the default description, and an empty callback is
    // accepted.
    LoadingController::Play("", {});
    EXPECT_EQ(manager->WindowList().size, 0);
    EXPECT_EQ(manager->TopTopping(), LoadingController::Current());
    EXPECT_EQ(LoadingController::Current()->DescLbl()->Text(), "LOADING ...");
    LoadingController::Revert();
    EXPECT_EQ(manager->TopTopping(), overlay);
    EXPECT_TRUE(overlay->IsDisplaying()) << "the topping below comes back";
}

TEST_F(Loading, TheCallbackMayRevertAtOnce) {
    int calls = 0;
    // The callback removes the screen that is waiting to call it; the frames after that must
    // neither call it again nor bring the screen back.
    LoadingController::Play("", [&] {
        ++calls;
        LoadingController::Revert();
    });
    Frames(30);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(LoadingController::IsActiving());
    EXPECT_FALSE(platform::UIEventSystem::Instance().IgnoreAllInput());
}

TEST_F(Loading, TheStartUpBarIsClampedAndShowsItsPercentage) {
    auto* loader = manager->CreateAndShowWindow<screens::UIGameLoader>("UIGameLoader");
    ASSERT_NE(loader, nullptr);
    EXPECT_FLOAT_EQ(loader->LoadingProgressBar()->Value(), 0.0f);
    // Pairs of the value given and the value shown, which is held between 0 and 1. The case above
    // 1 comes last on purpose: it leaves the bar full for the "100%" check below.
    const std::pair<float, float> cases[] = {
        {1.0f / 27.0f, 1.0f / 27.0f}, {-0.5f, 0.0f}, {0.5f, 0.5f}, {3.0f, 1.0f}};
    for (auto [given, shown] : cases) {
        loader->UpdateLoadingProgress(given);
        EXPECT_FLOAT_EQ(loader->LoadingProgressBar()->Value(), shown) << given;
    }
    engine->RunFrame();
    EXPECT_EQ(LabelText(loader->Object(), "Panel/ProgressLbl"), "100%");
}

}  // namespace
}  // namespace screens_test
