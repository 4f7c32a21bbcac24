// The window manager's two stacks: only the tops are shown, a push moves a window to the top
// without duplicating it, destroying the top shows the window below while destroying a lower
// one changes nothing on screen; the mended faults (an empty stack, a missing template); the
// window state machine; Esc.
#include "ScreensFixture.h"

namespace screens_test {
namespace {

using screens::UIBehaviour;

class WindowStack : public ScreensTest {
protected:
    // The prefix belongs to the template path alone: the window object made from "Test/A" is named
    // "A", which is what Names returns.
    UIBehaviour* Open(const char* name) { return manager->CreateAndShowWindow(std::string("Test/") + name); }
    // The order is that of the stack, bottom first, so the last name is the top window.
    std::vector<std::string> Names(const core::MFList<UIBehaviour*>& list) const {
        std::vector<std::string> names;
        for (UIBehaviour* wnd : list) names.push_back(wnd->Object().Name());
        return names;
    }
};

TEST_F(WindowStack, ACreatedWindowIsInitialisedButNeitherShownNorStacked) {
    // Creation and stacking are separate steps: the window is built, initialised and parented
    // here, but the manager's list does not hold it until it is shown through the manager.
    UIBehaviour* wnd = manager->CreateWindow("Test/A");
    ASSERT_NE(wnd, nullptr);
    EXPECT_TRUE(wnd->IsInitialised());
    EXPECT_EQ(wnd->State(), core::FSMState::UI_WND_READY);
    EXPECT_FALSE(wnd->IsDisplaying());
    EXPECT_FALSE(wnd->Object().ActiveSelf());
    EXPECT_EQ(wnd->Object().Parent(), manager->ContentRoot());
    EXPECT_EQ(manager->WindowList().size, 0);

    // Hiding a window that was never shown is not in the table: nothing happens.
    wnd->Hide();
    // Hide acts on a displayed window only: from READY the state stays READY, while after Show the
    // same call below leads to HIDE.
    EXPECT_EQ(wnd->State(), core::FSMState::UI_WND_READY);
    wnd->Show();
    EXPECT_TRUE(wnd->IsDisplaying());
    EXPECT_TRUE(wnd->Object().ActiveInHierarchy());
    wnd->Hide();
    EXPECT_EQ(wnd->State(), core::FSMState::UI_WND_HIDE);
    EXPECT_FALSE(wnd->IsDisplaying());
    EXPECT_FALSE(wnd->Object().ActiveSelf());

    // CreateWindow lets the failure out as an exception, unlike CreateAndShowWindow, which answers
    // a missing template with nullptr.
    EXPECT_THROW(manager->CreateWindow("Test/NoWindow"), std::runtime_error);
}

TEST_F(WindowStack, OnlyTheTopsAreShownAndAPushMovesAWindowUpWithoutDuplicatingIt) {
    UIBehaviour* a = Open("A");
    UIBehaviour* b = Open("B");
    UIBehaviour* c = Open("C");
    EXPECT_EQ(Names(manager->WindowList()), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(Displayed(manager->WindowList()), (std::vector<const char*>{"hidden", "hidden", "shown"}));

    // A is taken from the bottom and put on top: A, B, C becomes B, C, A. C, the former top, is
    // hidden in the same call.
    manager->ShowWindow(a);
    EXPECT_EQ(Names(manager->WindowList()), (std::vector<std::string>{"B", "C", "A"}));
    EXPECT_EQ(Displayed(manager->WindowList()), (std::vector<const char*>{"hidden", "hidden", "shown"}));
    manager->ShowWindow(a);
    EXPECT_EQ(manager->WindowList().size, 3) << "pushing the top again keeps one entry";
    EXPECT_TRUE(a->IsDisplaying());

    // Toppings have their own stack: its top shows beside the top window.
    UIBehaviour* topping = manager->CreateAndShowTopping("Test/B");
    ASSERT_NE(topping, nullptr);
    EXPECT_TRUE(topping->IsDisplaying());
    EXPECT_TRUE(a->IsDisplaying());
    EXPECT_FALSE(b->IsDisplaying());
    EXPECT_FALSE(c->IsDisplaying());
    EXPECT_EQ(manager->ToppingList().size, 1);
}

TEST_F(WindowStack, DestroyingTheTopShowsTheOneBelowAndDestroyingALowerOneChangesNothingShown) {
    UIBehaviour* a = Open("A");
    UIBehaviour* b = Open("B");
    UIBehaviour* c = Open("C");
    // The id is kept because b points to a destroyed object after the next call; looking the id up
    // in the scene is how its absence can still be checked.
    const platform::ObjectId bId = b->Object().Id();

    // C is on top before and after, so nothing needs showing. A must not appear just because its
    // neighbour went.
    manager->DestroyWindow(b);  // in the middle
    EXPECT_EQ(Scene().Find(bId), nullptr) << "destroyed at once";
    EXPECT_EQ(Names(manager->WindowList()), (std::vector<std::string>{"A", "C"}));
    EXPECT_TRUE(c->IsDisplaying());
    EXPECT_FALSE(a->IsDisplaying());

    // The stack goes from A, C to A, and A is displayed within the call, without waiting for a
    // frame.
    manager->DestroyWindow(c);  // the top
    EXPECT_EQ(Names(manager->WindowList()), (std::vector<std::string>{"A"}));
    EXPECT_TRUE(a->IsDisplaying());
    EXPECT_TRUE(a->Object().ActiveInHierarchy());

    // A window on no stack is left alone.
    UIBehaviour* loose = manager->CreateWindow("Test/B");
    // The window was created but not shown through the manager, so it is not in the list and the
    // call returns without destroying it. That is why loose may still be used on the next line.
    manager->DestroyWindow(loose);
    EXPECT_NE(Scene().Find(loose->Object().Id()), nullptr);
    EXPECT_TRUE(a->IsDisplaying());
}

TEST_F(WindowStack, DestroyOnTopWindowPopsToTheOneBelowAndDoesNothingOnAnEmptyStack) {
    manager->DestroyOnTopWindow();  // must neither crash nor touch the toppings
    UIBehaviour* topping = manager->CreateAndShowTopping("Test/C");
    // The window stack is still empty here while a topping is up: the call must not fall back to
    // the other stack.
    manager->DestroyOnTopWindow();
    EXPECT_EQ(manager->ToppingList().size, 1);
    EXPECT_TRUE(topping->IsDisplaying());

    UIBehaviour* a = Open("A");
    UIBehaviour* b = Open("B");
    const platform::ObjectId bId = b->Object().Id();
    // From here the stack shrinks from A, B to A, then to nothing, and one further call on the
    // empty stack changes nothing.
    manager->DestroyOnTopWindow();
    EXPECT_EQ(Scene().Find(bId), nullptr);
    EXPECT_EQ(manager->TopWindow(), a);
    EXPECT_TRUE(a->IsDisplaying());
    manager->DestroyOnTopWindow();
    EXPECT_EQ(manager->WindowList().size, 0);
    manager->DestroyOnTopWindow();
    EXPECT_EQ(manager->WindowList().size, 0);
}

TEST_F(WindowStack, AWindowWithoutTemplateIsRefusedAndTheCurrentTopStaysShown) {
    UIBehaviour* a = Open("A");
    // Counted before the failed attempts, so that objects left over from a half-built window would
    // show up as a difference.
    const size_t objects = Scene().ObjectCount();
    // The new window has to be built before the current top is hidden. In the other order a
    // failure would leave A hidden with nothing above it.
    EXPECT_EQ(manager->CreateAndShowWindow("Test/Missing"), nullptr);
    EXPECT_EQ(manager->CreateAndShowTopping("Test/Missing"), nullptr);
    manager->ShowWindow(nullptr);
    EXPECT_EQ(Names(manager->WindowList()), (std::vector<std::string>{"A"}));
    EXPECT_TRUE(a->IsDisplaying());
    EXPECT_EQ(a->State(), core::FSMState::UI_WND_DISPLAY);
    EXPECT_EQ(Scene().ObjectCount(), objects);
}

TEST_F(WindowStack, ClearingTheWindowsDestroysThemAllAndKeepsTheToppings) {
    UIBehaviour* topping = manager->CreateAndShowTopping("Test/C");
    std::vector<platform::ObjectId> ids;
    // Ids are collected rather than pointers, as the windows are gone after the clearing.
    for (const char* name : {"A", "B", "C"}) ids.push_back(Open(name)->Object().Id());
    manager->ClearAllUIWindows();
    EXPECT_EQ(manager->WindowList().size, 0);
    for (platform::ObjectId id : ids) EXPECT_EQ(Scene().Find(id), nullptr);
    EXPECT_EQ(manager->TopTopping(), topping);
    EXPECT_TRUE(topping->IsDisplaying());
}

TEST_F(WindowStack, AWindowDestroyedBehindTheManagersBackLeavesTheStack) {
    UIBehaviour* a = Open("A");
    UIBehaviour* b = Open("B");
    // The scene is told directly and the manager is not asked. The entry still has to leave the
    // list at once, or the manager would keep a pointer to a destroyed window.
    Scene().DestroyImmediate(b->Object());
    EXPECT_EQ(Names(manager->WindowList()), (std::vector<std::string>{"A"}));
    manager->DestroyOnTopWindow();
    EXPECT_EQ(manager->WindowList().size, 0);
    (void)a;
}

TEST_F(WindowStack, EscClosesTheTopWindowOnlyWhenItAllowsItAndNotWhileInputIsOff) {
    UIBehaviour* plain = Open("A");
    int oks = 0, cancels = 0;
    // The two counters tell which callback ran, so Esc on a dialog can be told apart from a plain
    // close: expected are one cancel and no OK.
    manager->ShowConfirmationWnd(
        "Sure?", "Yes", "No", [&] { ++oks; }, [&] { ++cancels; });
    UIBehaviour* dialog = manager->TopWindow();
    // The same key press is tried twice, with input off and then on, so the switch alone accounts
    // for the different result.
    platform::UIEventSystem::Instance().SetIgnoreAllInput(true);
    Escape();
    EXPECT_EQ(manager->TopWindow(), dialog);
    platform::UIEventSystem::Instance().SetIgnoreAllInput(false);
    Escape();
    EXPECT_EQ(cancels, 1) << "a dialog takes Esc as its cancel button";
    EXPECT_EQ(oks, 0);
    EXPECT_EQ(manager->TopWindow(), plain);
    EXPECT_TRUE(plain->IsDisplaying());
    Escape();
    EXPECT_EQ(manager->TopWindow(), plain) << "a window without closeOnEscape stays";

    // A dialog with one button answers OK.
    manager->ShowConfirmationWnd("Done.", "", "", [&] { ++oks; }, {});
    engine->RunFrame();
    Escape();
    EXPECT_EQ(oks, 1);
    EXPECT_EQ(manager->TopWindow(), plain);
}

}  // namespace
}  // namespace screens_test
