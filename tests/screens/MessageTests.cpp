// The floating-message strip: a new message takes the origin after the older ones moved up, so
// three quick messages stand at 96, 48 and 0; each fades linearly over 4.8 s of frame time and
// is destroyed once ended; warnings are red, highlights white, rewards use their formats.
#include "ScreensFixture.h"
#include "screens/MsgItemCtrl.h"
#include "screens/SysMsgRoot.h"

namespace screens_test {
namespace {

using screens::MsgItemCtrl;
using screens::SysMsgRoot;

class Messages : public ScreensTest {
protected:
    const core::MFList<MsgItemCtrl*>& Items() { return manager->MsgRoot()->ActiveMsgItems(); }
    float Height(int i) { return Items()[i]->GetTransform().LocalPosition().y; }
};

TEST_F(Messages, ThreeQuickMessagesStandOldestHighest) {
    manager->ShowWarning("first");
    Frames(2);
    manager->ShowHighlightMsg("second");
    manager->ShowReceivedGoldsMsg(400);
    ASSERT_EQ(Items().size, 3);
    EXPECT_FLOAT_EQ(Height(0), 2 * SysMsgRoot::MSG_HEIGHT);
    EXPECT_FLOAT_EQ(Height(1), SysMsgRoot::MSG_HEIGHT);
    EXPECT_FLOAT_EQ(Height(2), 0.0f);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Items()[i]->Object().Parent(), &manager->MsgRoot()->Object());

    EXPECT_EQ(Items()[0]->Label()->Text(), "first");
    EXPECT_EQ(Items()[2]->Label()->Text(), "You have received 400 golds!");
    const platform::Color red = Items()[0]->Label()->GetColor();
    const platform::Color white = Items()[1]->Label()->GetColor();
    EXPECT_GT(red.r, 0.9f);
    EXPECT_LT(red.g, 0.5f);
    EXPECT_FLOAT_EQ(white.g, 1.0f);
    EXPECT_FLOAT_EQ(white.b, 1.0f);

    platform::Localization::Instance().SetLanguage(platform::Localization::CHINESE_SIMPLIFIED);
    manager->ShowReceivedGemsMsg(10);
    EXPECT_EQ(Items()[3]->Label()->Text(),
              platform::Localization::Instance().Format("You have received {0} gems!", 10));
    EXPECT_NE(Items()[3]->Label()->Text(), "You have received 10 gems!")
        << "the Chinese table has the format";
}

TEST_F(Messages, AMessageFadesOverItsDurationAndIsDestroyedOnceEnded) {
    manager->ShowHighlightMsg("fading");
    MsgItemCtrl* item = Items()[0];
    const platform::ObjectId id = item->Object().Id();
    Frames(144);  // 2.4 s at 60 frames a second
    EXPECT_NEAR(item->Duration(), 2.4f, 1e-3f);
    EXPECT_NEAR(item->Label()->GetColor().a, 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(item->Label()->GetColor().r, 1.0f) << "the colour stays, only the alpha fades";
    EXPECT_FALSE(item->IsEnd());

    Frames(138);  // 4.7 s: nearly transparent, still there
    ASSERT_EQ(Items().size, 1);
    EXPECT_NEAR(item->Label()->GetColor().a, 0.1f / 4.8f, 1e-3f);
    Frames(12);  // 4.9 s: ended and destroyed
    EXPECT_EQ(Items().size, 0);
    EXPECT_EQ(Scene().Find(id), nullptr);

    // A newer message no longer has a neighbour to push.
    manager->ShowWarning("alone");
    EXPECT_FLOAT_EQ(Height(0), 0.0f);
}

}  // namespace
}  // namespace screens_test
