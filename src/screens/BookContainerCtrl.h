#pragma once
// A paged row of items: shows `itemsPerPage` of its items at a time, laid out slot by slot from
// "ItemsRoot", with previous and next buttons ("PrevBtn", "NextBtn", each with a page label
// "PageLbl" reading "2 / 3"). Items outside the page are deactivated. It owns the item objects
// it was given (ResetItems and ClearAllItemObjs destroy them). Usable before its object was
// ever active (a window sets it up before it is shown). Main thread only; the handlers may not
// destroy the container.
//
// Template fields: "itemsPerPage", "itemSlotSize": [across, down] (the k-th shown item stands at
// k x across and -k x down), "isHidePageBtnIfFit", "isAlwaysHidePageBtn", "isCenterAlign".
#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "platform/Math.h"
#include "platform/scene/Component.h"

namespace platform {
class SceneObject;
class UIButton;
class UILabel;
}  // namespace platform

namespace screens {

class BookContainerCtrl : public platform::Component {
public:
    using PageHandler = std::function<void()>;

    int32_t ItemsCount() const { return static_cast<int32_t>(itemObjList.size()); }
    const std::vector<platform::SceneObject*>& Items() const { return itemObjList; }
    int32_t CurPage() const { return curPage; }
    // (count - 1) / per page; 0 with no items or no room on a page.
    int32_t LastPage() const;

    void ResetDatas(bool isHideBtnIfFit, bool isCenterAlign, int32_t itemsPerPage,
                    platform::Vec2 itemSlotSize);
    // Destroys the old items and takes `items`, parented under ItemsRoot.
    void ResetItems(const std::vector<platform::SceneObject*>& items);
    // The items become ItemsRoot's children as they stand.
    void AcceptCurChildren();
    // Parents the item under ItemsRoot (no rotation, unit scale), deactivated, at the end.
    void AddItem(platform::SceneObject& itemObj);
    void ClearAllItemObjs();
    void GoToPage(int32_t page);
    void GoToPrevPage();
    void GoToNextPage();
    // Clamps the page, shows its items in their slots and refreshes the page buttons.
    void ResetCurPage();
    // -1 when the item is not one of this container's.
    int32_t GetItemIndex(const platform::SceneObject& item) const;
    // Swap with the neighbour before (Up) or after (Down); with `keepFocusOnItem` the container
    // turns to the page that now holds the item.
    void MoveUpItem(platform::SceneObject& item, bool keepFocusOnItem);
    void MoveDownItem(platform::SceneObject& item, bool keepFocusOnItem);
    bool CheckIfCurPageIsTheFirstPage() const { return curPage <= 0; }
    bool CheckIfCurPageIsTheLastPage() const { return curPage >= LastPage(); }
    void ResetIfAlwaysHidePageBtns(bool isHidden);
    void ResetOnClickPageBtnHandlers(PageHandler prev, PageHandler next);

    platform::SceneObject* PrevBtnObj() const { return prevBtnObj; }
    platform::SceneObject* NextBtnObj() const { return nextBtnObj; }
    platform::UIButton* PrevBtn() const { return prevBtn; }
    platform::UIButton* NextBtn() const { return nextBtn; }
    platform::UILabel* PrevPageLbl() const { return prevPageLbl; }
    platform::SceneObject* ItemsRoot() const { return itemsRoot; }

protected:
    void Configure(const nlohmann::json& fields) override;
    void OnCreate() override;

private:
    // Finds the buttons, labels and ItemsRoot once.
    void Init();
    void Swap(int32_t index, int32_t other, bool keepFocusOnItem);
    void RefreshPageBtns();

    std::vector<platform::SceneObject*> itemObjList;
    int32_t itemsPerPage = 1;
    int32_t curPage = 0;
    platform::Vec2 itemSlotSize{0.0f, 0.0f};
    bool isHidePageBtnIfFit = false;
    bool isAlwaysHidePageBtn = false;
    bool isCenterAlign = false;
    platform::SceneObject* prevBtnObj = nullptr;
    platform::SceneObject* nextBtnObj = nullptr;
    platform::UIButton* prevBtn = nullptr;
    platform::UIButton* nextBtn = nullptr;
    platform::UILabel* prevPageLbl = nullptr;
    platform::UILabel* nextPageLbl = nullptr;
    platform::SceneObject* itemsRoot = nullptr;
    PageHandler onClickPrevBtnHandler;
    PageHandler onClickNextBtnHandler;
};

}  // namespace screens
