/*
 * Splits a list of scene objects into pages and shows one page at a time. Changes to the list or
 * the settings mostly just store state; ResetCurPage then clamps the page, places and activates
 * its items, and refreshes the buttons. After ResetDatas, ResetItems, AddItem or
 * AcceptCurChildren, a caller therefore has to call ResetCurPage or GoToPage to see the result.
 * Methods that need the child objects call Init first, so they also work before OnCreate has run.
 */
#include "screens/BookContainerCtrl.h"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>

#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIFields.h"
#include "platform/ui/UILabel.h"
#include "screens/ChildLookup.h"

namespace screens {

void BookContainerCtrl::Configure(const nlohmann::json& fields) {
    namespace f = platform::uifields;
    for (const auto& [key, value] : fields.items()) {
        if (key == "type") continue;
        if (key == "itemsPerPage") {
            // A negative count becomes 0, which LastPage and ResetCurPage treat as a page with no
            // room.
            itemsPerPage = std::max(0, f::Integer(key, value));
        } else if (key == "itemSlotSize") {
            itemSlotSize = f::Vector2(key, value);
        } else if (key == "isHidePageBtnIfFit") {
            isHidePageBtnIfFit = f::Boolean(key, value);
        } else if (key == "isAlwaysHidePageBtn") {
            isAlwaysHidePageBtn = f::Boolean(key, value);
        } else if (key == "isCenterAlign") {
            isCenterAlign = f::Boolean(key, value);
        } else {
            throw std::runtime_error("BookContainerCtrl: unknown field \"" + key + "\"");
        }
    }
}

void BookContainerCtrl::OnCreate() {
    Init();
}

void BookContainerCtrl::Init() {
    // itemsRoot doubles as the mark that setup is done. A second pass would add the click handlers
    // again, and one click would then turn two pages.
    if (itemsRoot != nullptr) return;
    const platform::SceneObject& self = Object();
    prevBtnObj = &RequireChildAt(self, "PrevBtn");
    nextBtnObj = &RequireChildAt(self, "NextBtn");
    prevBtn = &RequireComponentAt<platform::UIButton>(self, "PrevBtn");
    nextBtn = &RequireComponentAt<platform::UIButton>(self, "NextBtn");
    prevPageLbl = &RequireComponentAt<platform::UILabel>(self, "PrevBtn/PageLbl");
    nextPageLbl = &RequireComponentAt<platform::UILabel>(self, "NextBtn/PageLbl");
    // The buttons are children of this object and die with it.
    prevBtn->AddOnClick([this] {
        GoToPrevPage();
        if (onClickPrevBtnHandler) onClickPrevBtnHandler();
    });
    nextBtn->AddOnClick([this] {
        GoToNextPage();
        if (onClickNextBtnHandler) onClickNextBtnHandler();
    });
    itemsRoot = &RequireChildAt(self, "ItemsRoot");
}

int32_t BookContainerCtrl::LastPage() const {
    // Also keeps the division below away from zero. With 3 per page, 6 items end at page 1 and 7
    // items at page 2, counted from 0.
    if (itemsPerPage <= 0 || itemObjList.empty()) return 0;
    return (ItemsCount() - 1) / itemsPerPage;
}

void BookContainerCtrl::ResetDatas(bool isHideBtnIfFit, bool centerAlign, int32_t perPage,
                                   platform::Vec2 slotSize) {
    isHidePageBtnIfFit = isHideBtnIfFit;
    isCenterAlign = centerAlign;
    itemsPerPage = std::max(0, perPage);
    itemSlotSize = slotSize;
}

// The new items must not be ones this container already holds, since those are destroyed before
// the list is walked.
void BookContainerCtrl::ResetItems(const std::vector<platform::SceneObject*>& items) {
    ClearAllItemObjs();
    for (platform::SceneObject* item : items) AddItem(*item);
}

void BookContainerCtrl::AcceptCurChildren() {
    Init();
    // Replaces the list without destroying what it held before.
    itemObjList = itemsRoot->Children();
}

void BookContainerCtrl::AddItem(platform::SceneObject& itemObj) {
    Init();
    itemObj.SetParent(itemsRoot, false);
    itemObj.GetTransform().SetLocalRotation(platform::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    itemObj.GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    itemObj.SetActive(false);
    itemObjList.push_back(&itemObj);
}

void BookContainerCtrl::ClearAllItemObjs() {
    // The list is emptied before anything is destroyed, so it never holds pointers to dead items
    // while the destruction runs.
    std::vector<platform::SceneObject*> old = std::move(itemObjList);
    itemObjList.clear();
    for (platform::SceneObject* item : old) Scene().DestroyImmediate(*item);
}

void BookContainerCtrl::GoToPage(int32_t page) {
    // Any number is accepted here, because ResetCurPage clamps it: going back from page 0 asks for
    // -1 and stays at 0.
    curPage = page;
    ResetCurPage();
}

void BookContainerCtrl::GoToPrevPage() {
    GoToPage(curPage - 1);
}

void BookContainerCtrl::GoToNextPage() {
    GoToPage(curPage + 1);
}

void BookContainerCtrl::ResetCurPage() {
    Init();
    const int32_t last = LastPage();
    // Items may have been removed since the page was chosen, so the stored page can lie past the
    // end.
    curPage = std::clamp(curPage, 0, last);
    const int32_t count = ItemsCount();
    const int32_t first = curPage * itemsPerPage;
    const int32_t end = std::min(first + itemsPerPage, count);  // one past the last shown
    const int32_t shown = std::max(0, end - first);
    // Centring shifts a short page by half its free slots, rounded down. With 7 items and 3 per
    // page, page 2 has first 6, end 7 and one item shown, so the offset is 1 and the item stands
    // in the middle slot.
    const int32_t offset = isCenterAlign ? (itemsPerPage - shown) / 2 : 0;
    for (int32_t i = 0; i < count; ++i) {
        platform::SceneObject& item = *itemObjList[static_cast<size_t>(i)];
        const bool onPage = i >= first && i < end;
        if (onPage) {
            const auto slot = static_cast<float>(offset + i - first);
            item.GetTransform().SetLocalPosition({slot * itemSlotSize.x, -slot * itemSlotSize.y, 0.0f});
        }
        item.SetActive(onPage);
    }
    RefreshPageBtns();
}

void BookContainerCtrl::RefreshPageBtns() {
    const int32_t last = LastPage();
    // isAlwaysHidePageBtn wins over the other setting; isHidePageBtnIfFit hides the buttons only
    // when everything fits on one page.
    const bool shown = !isAlwaysHidePageBtn && (!isHidePageBtnIfFit || last > 0);
    prevBtnObj->SetActive(shown);
    nextBtnObj->SetActive(shown);
    prevBtn->SetIsEnabled(curPage > 0);
    nextBtn->SetIsEnabled(curPage < last);
    // Pages count from 0 inside and from 1 on the label: page 0 with last page 2 reads "1 / 3".
    const std::string page = fmt::format("{0} / {1}", curPage + 1, last + 1);
    prevPageLbl->SetText(page);
    nextPageLbl->SetText(page);
}

int32_t BookContainerCtrl::GetItemIndex(const platform::SceneObject& item) const {
    const auto it = std::find(itemObjList.begin(), itemObjList.end(), &item);
    return it == itemObjList.end() ? -1 : static_cast<int32_t>(it - itemObjList.begin());
}

void BookContainerCtrl::Swap(int32_t index, int32_t other, bool keepFocusOnItem) {
    // Moving the first item up gives other -1, and moving the last one down gives other equal to
    // the count; both leave the list alone. index needs no upper test because it comes from
    // GetItemIndex.
    if (index < 0 || other < 0 || other >= ItemsCount()) return;
    std::swap(itemObjList[static_cast<size_t>(index)], itemObjList[static_cast<size_t>(other)]);
    // With 3 per page, moving item 2 down puts it at index 3, so the container turns to page 1.
    if (keepFocusOnItem && itemsPerPage > 0) curPage = other / itemsPerPage;
    ResetCurPage();
}

void BookContainerCtrl::MoveUpItem(platform::SceneObject& item, bool keepFocusOnItem) {
    const int32_t index = GetItemIndex(item);
    Swap(index, index - 1, keepFocusOnItem);
}

void BookContainerCtrl::MoveDownItem(platform::SceneObject& item, bool keepFocusOnItem) {
    const int32_t index = GetItemIndex(item);
    Swap(index, index < 0 ? -1 : index + 1, keepFocusOnItem);
}

void BookContainerCtrl::ResetIfAlwaysHidePageBtns(bool isHidden) {
    // RefreshPageBtns uses the buttons and labels without a check, so they must have been found
    // first.
    Init();
    isAlwaysHidePageBtn = isHidden;
    RefreshPageBtns();
}

void BookContainerCtrl::ResetOnClickPageBtnHandlers(PageHandler prev, PageHandler next) {
    onClickPrevBtnHandler = std::move(prev);
    onClickNextBtnHandler = std::move(next);
}

}  // namespace screens
