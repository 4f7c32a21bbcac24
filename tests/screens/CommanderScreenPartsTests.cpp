// The commander screens' building blocks: the fixed attributes' figures as the details window
// shows them, and the paged container's pages, slots, buttons and moves.
#include "ScreensFixture.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "screens/BookContainerCtrl.h"
#include "screens/ScreenComponents.h"
#include "screens/cmd/FixedAttrFieldCtrl.h"

namespace screens_test {
namespace {

using screens::BookContainerCtrl;
using screens::FixedAttrFieldCtrl;

TEST(FixedAttrFigures, ChancesInTenthsOfAPerCentAndSpeedsAsHundredOverTheTicks) {
    struct Chance {
        int32_t tenths;
        const char* shown;
    };
    // A share in tenths of a per cent keeps one decimal where there is one: 955 reads 95.5%, 840
    // reads 84%. The figure is held between 0% and 100%, so 1182 and -40 end up at the two limits.
    for (const Chance& c : {Chance{955, "95.5%"}, Chance{840, "84%"}, Chance{411, "41.1%"},
                            Chance{1000, "100%"}, Chance{1182, "100%"}, Chance{0, "0%"}, Chance{-40, "0%"}})
        EXPECT_EQ(FixedAttrFieldCtrl::ChanceText(c.tenths), c.shown) << c.tenths;
    struct Speed {
        int32_t ticks;
        int32_t shown;
    };
    // Whole-number division drops the rest: 100 / 3 gives 33 and 100 / 7 gives 14. Zero ticks must
    // give 0 instead of dividing by zero.
    for (const Speed& c : {Speed{3, 33}, Speed{2, 50}, Speed{7, 14}, Speed{20, 5}, Speed{0, 0}})
        EXPECT_EQ(FixedAttrFieldCtrl::SpeedValue(c.ticks), c.shown) << c.ticks;
}

// Builds a book of seven items at three to a page from an inline template, so the pages are {0, 1,
// 2}, {3, 4, 5} and {6}. The scene holds the book; the fixture keeps a plain pointer to it.
class BookContainerTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        // The template names its components by string, so their types are registered before it is
        // instantiated.
        screens::RegisterScreenComponents();
        // The inside of a button object with its closing brace: the text below opens each object
        // and gives its name, then appends this.
        const std::string button =
            R"("components": [{"type": "UISprite", "size": [40, 40]}, {"type": "UIButton"}],
               "children": [{"name": "PageLbl", "components": [{"type": "UILabel"}]}]})";
        std::string items;
        for (int i = 0; i < 7; ++i)
            items += std::string(i == 0 ? "" : ",") + R"({"name": "Item_)" + std::to_string(i) + R"("})";
        const std::string text =
            R"({"name": "Book", "components": [{"type": "BookContainerCtrl", "itemsPerPage": 3,
            "itemSlotSize": [100, 0], "isHidePageBtnIfFit": true, "isCenterAlign": true}],
            "children": [{"name": "PrevBtn", )" +
            button + R"(, {"name": "NextBtn", )" + button + R"(, {"name": "ItemsRoot", "children": [)" +
            items + "]}]}";
        const auto recipe = platform::ObjectTemplate::FromJsonText(text, "test book");
        book = Scene().Instantiate(*recipe).GetComponent<BookContainerCtrl>();
        // The items come from the template's own children. They are taken over first, then the
        // page is reset so that it is laid out with them.
        book->AcceptCurChildren();
        book->ResetCurPage();
    }
    // The shown items' numbers and their slot positions across.
    std::vector<std::pair<int, float>> Page() const {
        std::vector<std::pair<int, float>> shown;
        // Inactive items are left out, so what remains is the page being shown. Dropping the five
        // characters of "Item_" leaves the number.
        for (platform::SceneObject* item : book->Items())
            if (item->ActiveSelf())
                shown.emplace_back(std::stoi(item->Name().substr(5)), item->GetTransform().LocalPosition().x);
        return shown;
    }
    BookContainerCtrl* book = nullptr;
};

TEST_F(BookContainerTest, PagesShowTheirItemsCentredWithButtonsEnabledTowardsOtherPages) {
    ASSERT_EQ(book->ItemsCount(), 7);
    // Pages count from 0, so seven items at three to a page end at page 2, while the label counts
    // from 1 and reads "1 / 3".
    EXPECT_EQ(book->LastPage(), 2);
    EXPECT_EQ(Page(), (std::vector<std::pair<int, float>>{{0, 0.0f}, {1, 100.0f}, {2, 200.0f}}));
    EXPECT_FALSE(book->PrevBtn()->IsEnabled());
    EXPECT_TRUE(book->NextBtn()->IsEnabled());
    EXPECT_EQ(book->PrevPageLbl()->Text(), "1 / 3");

    book->NextBtn()->OnClick();
    book->NextBtn()->OnClick();
    // The last page holds one item, centred in the middle slot.
    EXPECT_EQ(Page(), (std::vector<std::pair<int, float>>{{6, 100.0f}}));
    EXPECT_TRUE(book->CheckIfCurPageIsTheLastPage());
    EXPECT_FALSE(book->NextBtn()->IsEnabled());
    EXPECT_EQ(book->PrevPageLbl()->Text(), "3 / 3");
    book->GoToPage(9);
    EXPECT_EQ(book->CurPage(), 2) << "clamped to the last page";

    // Moving the first page's last item down takes it to the next page, which is then shown.
    book->GoToPage(0);
    // Item_2 changes places with Item_3, giving 0, 1, 3, 2, 4, 5, 6; page 1 covers indices 3 to 5
    // and so shows 2, 4, 5. Passing true makes the page follow the item.
    book->MoveDownItem(*book->Items()[2], true);
    EXPECT_EQ(book->CurPage(), 1);
    EXPECT_EQ(Page(), (std::vector<std::pair<int, float>>{{2, 0.0f}, {4, 100.0f}, {5, 200.0f}}));
    // Item_2 now sits at index 3 and goes back to index 2, which belongs to page 0. With false the
    // page shown stays at 1.
    book->MoveUpItem(*book->Items()[3], false);
    EXPECT_EQ(book->CurPage(), 1);
    EXPECT_EQ(book->GetItemIndex(*book->Items()[2]), 2);
    EXPECT_EQ(book->Items()[2]->Name(), "Item_2");
}

TEST_F(BookContainerTest, PageButtonsHideWhenEverythingFitsOrWhenAlwaysHidden) {
    EXPECT_TRUE(book->PrevBtnObj()->ActiveSelf());
    // Ten slots hold all seven items, so with the first flag set both buttons hide. Item 0 at x 0
    // also shows that the row is no longer centred: centred, it would start at (10 - 7) * 100 / 2
    // = 150.
    book->ResetDatas(true, false, 10, {100.0f, 0.0f});
    book->ResetCurPage();
    EXPECT_FALSE(book->PrevBtnObj()->ActiveSelf());
    EXPECT_FALSE(book->NextBtnObj()->ActiveSelf());
    EXPECT_EQ(Page().front(), (std::pair<int, float>{0, 0.0f}));
    // With the first flag off, the buttons show even though everything fits on one page.
    book->ResetDatas(false, false, 10, {100.0f, 0.0f});
    book->ResetCurPage();
    EXPECT_TRUE(book->NextBtnObj()->ActiveSelf());
    // This takes effect at once, with no page reset after it.
    book->ResetIfAlwaysHidePageBtns(true);
    EXPECT_FALSE(book->NextBtnObj()->ActiveSelf());

    book->ClearAllItemObjs();
    // An empty book still has page 0 as its last page, not -1.
    EXPECT_EQ(book->ItemsCount(), 0);
    EXPECT_EQ(book->LastPage(), 0);
}

}  // namespace
}  // namespace screens_test
