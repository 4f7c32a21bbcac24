// The yes/no dialog: the button layout for one and two buttons, the texts it shows, and its
// handlers: called once, moved out before the call (a handler may open another dialog or clear
// every window), dropped while the dialog is hidden; the dialog then closes through the stack.
#include "ScreensFixture.h"
#include "platform/ui/UIButton.h"
#include "screens/UIConfirmation.h"

namespace screens_test {
namespace {

using screens::UIConfirmation;

class Dialog : public ScreensTest {
protected:
    // Opens the dialog through the manager and picks it up as the top window; the cast gives null
    // if another kind of window is on top. Handlers left out are empty functions.
    UIConfirmation* Show(const char* info, const char* ok, const char* cancel,
                         std::function<void()> onOk = {}, std::function<void()> onCancel = {}) {
        manager->ShowConfirmationWnd(info, ok, cancel, std::move(onOk), std::move(onCancel));
        auto* dialog = dynamic_cast<UIConfirmation*>(manager->TopWindow());
        engine->RunFrame();
        return dialog;
    }
    // The place to tap for a button. It reads the live button, so it must be called while the
    // dialog still exists.
    static Vec2 ButtonAt(platform::UIButton* button) { return UiPosition(button->Object()); }
};

TEST_F(Dialog, TheButtonLayoutFollowsTheCancelText) {
    struct Case {
        const char* ok;
        const char* cancel;
        platform::Vec3 okPos;
        bool cancelShown;
        const char* okLabel;
        const char* cancelLabel;
    };
    // An empty cancel text selects the single-button layout and hides the cancel button, so those
    // rows have no cancel label to compare. An empty OK text falls back to "OK" in either layout.
    const Case cases[] = {
        {"", "", UIConfirmation::OK_BTN_POS_SINGLE_BTN, false, "OK", nullptr},
        {"Shop", "", UIConfirmation::OK_BTN_POS_SINGLE_BTN, false, "Shop", nullptr},
        {"Shop", "Dismiss", UIConfirmation::OK_BTN_POS_TWO_BTNS, true, "Shop", "Dismiss"},
        {"", "No", UIConfirmation::OK_BTN_POS_TWO_BTNS, true, "OK", "No"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("ok '") + c.ok + "', cancel '" + c.cancel + "'");
        UIConfirmation* dialog = Show("Not enough Golds. Visit the Shop to get some more!", c.ok, c.cancel);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->IsDisplaying());
        EXPECT_EQ(dialog->OKBtn()->GetTransform().LocalPosition(), c.okPos);
        EXPECT_EQ(dialog->OKBtnLbl()->Text(), c.okLabel);
        EXPECT_EQ(dialog->ConfirmationInfosLbl()->Text(),
                  "Not enough Golds. Visit the Shop to get some more!");
        // The unused cancel button must be both hidden and disabled, not just one of the two.
        EXPECT_EQ(dialog->CancelBtn()->Object().ActiveInHierarchy(), c.cancelShown);
        EXPECT_EQ(dialog->CancelBtn()->IsEnabled(), c.cancelShown);
        if (c.cancelLabel != nullptr) {
            EXPECT_EQ(dialog->CancelBtnLbl()->Text(), c.cancelLabel);
        }
        // Takes the dialog off the stack, so that the next case finds its own dialog on top.
        manager->DestroyOnTopWindow();
    }
    // The short form reads "Yes" and "No".
    manager->ShowConfirmationWnd("Quit the battle?", [] {});
    auto* dialog = dynamic_cast<UIConfirmation*>(manager->TopWindow());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->OKBtnLbl()->Text(), "Yes");
    EXPECT_EQ(dialog->CancelBtnLbl()->Text(), "No");
}

TEST_F(Dialog, EachButtonCallsItsHandlerOnceAndClosesTheDialog) {
    // A window underneath shows that closing the dialog uncovers what was there before.
    screens::UIBehaviour* below = manager->CreateAndShowWindow("Test/A");
    int oks = 0, cancels = 0;
    UIConfirmation* dialog = Show(
        "Sure?", "Yes", "No", [&] { ++oks; }, [&] { ++cancels; });
    // The position is kept because the first tap destroys the dialog and its button. The second
    // tap lands on the same spot and must not reach the handler again.
    const Vec2 ok = ButtonAt(dialog->OKBtn());
    Tap(ok);
    EXPECT_EQ(oks, 1);
    EXPECT_EQ(cancels, 0);
    EXPECT_EQ(manager->TopWindow(), below);
    EXPECT_TRUE(below->IsDisplaying());
    Tap(ok);
    EXPECT_EQ(oks, 1) << "the dialog is gone";

    dialog = Show(
        "Sure?", "Yes", "No", [&] { ++oks; }, [&] { ++cancels; });
    // The position is read from the new dialog's own button. The OK count staying at 1 shows that
    // cancelling leaves the other handler alone.
    Tap(ButtonAt(dialog->CancelBtn()));
    EXPECT_EQ(oks, 1);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(manager->TopWindow(), below);
}

TEST_F(Dialog, AHandlerMayOpenTheNextDialogOrClearEveryWindow) {
    int seconds = 0;
    // The handler puts the second dialog on top while the first is still open, so the first has to
    // remove itself from below the top instead of closing whatever is on top.
    UIConfirmation* first = Show(
        "First?", "", "No", [&] { manager->ShowConfirmationWnd("Second?", "", "", [&] { ++seconds; }, {}); });
    // The id is taken before the tap because the pointer is dead afterwards; looking the id up
    // shows whether the object is gone.
    const platform::ObjectId firstId = first->Object().Id();
    Tap(ButtonAt(first->OKBtn()));
    EXPECT_EQ(Scene().Find(firstId), nullptr) << "the first dialog closed from the middle of the stack";
    auto* second = dynamic_cast<UIConfirmation*>(manager->TopWindow());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(manager->WindowList().size, 1);
    EXPECT_TRUE(second->IsDisplaying());
    EXPECT_EQ(second->ConfirmationInfosLbl()->Text(), "Second?");
    // Closing the first dialog must not drop the handlers just given to the second.
    EXPECT_TRUE(second->HasHandlers());
    Tap(ButtonAt(second->OKBtn()));
    EXPECT_EQ(seconds, 1);
    EXPECT_EQ(manager->WindowList().size, 0);

    // A handler that destroys the dialog itself (a scene change clears the windows).
    bool cleared = false;
    // The flag is set after the windows are cleared, through the handler's own captures. That
    // works because the handler was moved out of the dialog: had it still been a member, it would
    // have been destroyed while running.
    UIConfirmation* third = Show("Leave?", "", "", [&] {
        manager->ClearAllUIWindows();
        cleared = true;
    });
    Tap(ButtonAt(third->OKBtn()));
    EXPECT_TRUE(cleared);
    EXPECT_EQ(manager->WindowList().size, 0);
}

TEST_F(Dialog, HandlersAreDroppedWhenTheDialogIsHidden) {
    int oks = 0;
    UIConfirmation* dialog = Show("Sure?", "", "No", [&] { ++oks; });
    // Covering the dialog hides it, and hiding drops its handlers. Uncovering it shows it again
    // but does not bring them back, so the later tap closes it with the count still at 0.
    manager->CreateAndShowWindow("Test/A");  // covers the dialog
    EXPECT_FALSE(dialog->HasHandlers());
    manager->DestroyOnTopWindow();
    engine->RunFrame();
    EXPECT_TRUE(dialog->IsDisplaying());
    Tap(ButtonAt(dialog->OKBtn()));
    EXPECT_EQ(oks, 0);
    EXPECT_EQ(manager->WindowList().size, 0) << "the button still closes the dialog";
}

}  // namespace
}  // namespace screens_test
