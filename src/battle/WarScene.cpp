/*
 * Keeps the battle grid: which units of each side are in which cell, where a cell lies in the
 * world and on screen, and which command item a tap means. InitScenePosInfos must build the cells
 * before units are added, moved or looked up, and ClearScenePosInfos ends that. Input comes in
 * through registered handlers, is turned into a cell with the camera's help, and then into an item
 * through the directory. Camera and directory are plain pointers that may be null; the code using
 * them then does nothing or returns an empty result.
 */
#include "battle/WarScene.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "battle/WarUtils.h"
#include "core/MyRandom.h"

namespace battle {

using core::WarPos;

WarScene* WarScene::curWarScene = nullptr;

namespace {

// Half the field's size in world units; starting at minus these values puts the centre of the grid
// on the world origin.
constexpr float HALF_WORLD_WIDTH = WarScene::DEFAULT_SCENE_COLS * WarScene::WORLD_INTERVAL * 0.5f;
constexpr float HALF_WORLD_HEIGHT = WarScene::DEFAULT_SCENE_ROWS * WarScene::WORLD_INTERVAL * 0.5f;

// Player-side starting cells by slot; the opponent's are these mirrored through the field's centre.
constexpr WarPos PLAYER_SLOT_ORIGINS[] = {{17, 43}, {17, 36}, {10, 36}, {24, 36}, {10, 43},
                                          {24, 43}, {17, 50}, {10, 50}, {24, 50}};
// Each pair of entries adds up to row 34 and column 55: slot 2 is {10, 36} for the player and {24,
// 19} here. Moving one side's slot means moving its partner too.
constexpr WarPos OPPONENT_SLOT_ORIGINS[] = {{17, 12}, {17, 19}, {24, 19}, {10, 19}, {24, 12},
                                            {10, 12}, {17, 5},  {24, 5},  {10, 5}};

}  // namespace

WarScene* WarScene::Current() {
    return curWarScene;
}

WarScene::WarScene()
    : minWorldPos(-HALF_WORLD_WIDTH, -HALF_WORLD_HEIGHT),
      maxWorldPos(-HALF_WORLD_WIDTH + DEFAULT_SCENE_COLS * WORLD_INTERVAL,
                  -HALF_WORLD_HEIGHT + DEFAULT_SCENE_ROWS * WORLD_INTERVAL) {}

// The registered handlers hold this object's address, so they must go before it does. The registry
// is called here, so it has to be alive still unless the handlers were removed earlier.
WarScene::~WarScene() {
    UnregisterInputHandlers();
    Unactive();
}

// ---- lifecycle ----

void WarScene::InitScenePosInfos() {
    // Add appends, so filling starts from a new list to keep each row at the position equal to its
    // row number.
    scenePosInfosMap = core::MFList<core::MFList<ScenePosInfo>>();
    scenePosInfosMap.Allocate(sceneRows);
    for (int32_t row = 0; row < sceneRows; ++row) {
        core::MFList<ScenePosInfo> cells;
        cells.Allocate(sceneCols);
        for (int32_t col = 0; col < sceneCols; ++col) cells.Add(ScenePosInfo(row, col));
        scenePosInfosMap.Add(std::move(cells));
    }
    // Each side's list gets its storage now, in place (a copied cell would copy its lists), so
    // a unit entering a cell for the first time in the battle does not allocate. Only a cell
    // holding more than CELL_UNITS_RESERVED units of one side grows its list.
    for (int32_t row = 0; row < sceneRows; ++row) {
        for (int32_t col = 0; col < sceneCols; ++col) {
            ScenePosInfo& cell = scenePosInfosMap[row][col];
            cell.PlayerAttackableItems.Allocate(CELL_UNITS_RESERVED);
            cell.OpponentAttackableItems.Allocate(CELL_UNITS_RESERVED);
        }
    }
}

void WarScene::ClearScenePosInfos() {
    // The rows are released first, as they can no longer be reached once the outer list is gone.
    for (int32_t row = 0; row < scenePosInfosMap.size; ++row) scenePosInfosMap[row].Release();
    scenePosInfosMap.Release();
}

void WarScene::SetActive() {
    curWarScene = this;
}

void WarScene::Unactive() {
    // Another scene may have become current in the meantime; that one is left in place.
    if (curWarScene == this) curWarScene = nullptr;
}

void WarScene::RegisterInputHandlers(IInputHandlerRegistry& inputCtrl_) {
    // Just one registry is remembered, so the handlers are taken off the old one before its
    // pointer is overwritten.
    if (inputCtrl != nullptr && inputCtrl != &inputCtrl_) UnregisterInputHandlers();
    inputCtrl = &inputCtrl_;
    inputCtrl->RegisterClickHandler(InputHandler(this, &WarScene::ProcessClick));
    inputCtrl->RegisterDragHandler(InputHandler(this, &WarScene::ProcessDrag));
    inputCtrl->RegisterZoomHandler(ZoomHandler(this, &WarScene::ProcessZoom));
}

void WarScene::UnregisterInputHandlers() {
    if (inputCtrl == nullptr) return;
    // Handlers are built anew from the same object and method, so they must stay the same pairs
    // that RegisterInputHandlers passes.
    inputCtrl->UnregisterClickHandler(InputHandler(this, &WarScene::ProcessClick));
    inputCtrl->UnregisterDragHandler(InputHandler(this, &WarScene::ProcessDrag));
    inputCtrl->UnregisterZoomHandler(ZoomHandler(this, &WarScene::ProcessZoom));
    inputCtrl = nullptr;
}

void WarScene::Clear() {
    ClearScenePosInfos();
    UnregisterInputHandlers();
}

// ---- occupancy ----

ScenePosInfo& WarScene::GetScenePosInfo(int32_t row, int32_t col) {
    // Guards against use before the cells are built or after they are cleared. It does not test
    // row and col, so a position that may lie outside the grid has to be checked or clamped by the
    // caller first.
    if (!scenePosInfosMap.HasBuffer())
        throw std::logic_error("WarScene: the cells are not built (or already cleared)");
    return scenePosInfosMap[row][col];
}

const ScenePosInfo& WarScene::GetScenePosInfo(int32_t row, int32_t col) const {
    return const_cast<WarScene*>(this)->GetScenePosInfo(row, col);
}

void WarScene::AddAttackableItemToScenePos(IAttackableItem* attackableItem, int32_t curRow, int32_t curCol) {
    GetScenePosInfo(curRow, curCol).ItemsOfSide(attackableItem->IsPlayer()).Add(attackableItem);
}

void WarScene::RemoveAttackableItemFromScenePos(IAttackableItem* attackableItem, int32_t curRow,
                                                int32_t curCol) {
    GetScenePosInfo(curRow, curCol).ItemsOfSide(attackableItem->IsPlayer()).FastRemove(attackableItem);
}

// The previous cell must be the one the unit was last added to. Re-adding puts the unit behind
// those already in the new cell, and CheckIfItemCanStandInPos depends on that order.
void WarScene::MoveAttackableItemStep(IAttackableItem* attackableItem, int32_t prevRow, int32_t prevCol,
                                      int32_t curRow, int32_t curCol) {
    RemoveAttackableItemFromScenePos(attackableItem, prevRow, prevCol);
    AddAttackableItemToScenePos(attackableItem, curRow, curCol);
}

// Returns the cell's own list, not a copy, so a unit that enters, leaves or dies while a caller
// loops over it changes what the loop sees.
core::MFList<IAttackableItem*>& WarScene::GetAttackableEnemyItemListInPos(WarPos pos, bool isPlayer) {
    return GetScenePosInfo(pos.Row, pos.Col).ItemsOfSide(!isPlayer);
}

bool WarScene::CheckHasAnyEnemyInPos(bool isPlayer, int32_t row, int32_t col) const {
    return GetEnemyCountInPos(isPlayer, row, col) > 0;
}

int32_t WarScene::GetEnemyCountInPos(bool isPlayer, int32_t row, int32_t col) const {
    return GetScenePosInfo(row, col).ItemsOfSide(!isPlayer).size;
}

// The checks run from strongest to weakest: any enemy gives the other-formation code, then two or
// more friends give the multi-friend code without a look at their formations. Only a lone friend
// is examined for its formation and whether it stands. The asking unit is not left out if it is
// already in the cell.
int32_t WarScene::CheckIfPosIsBlocked(int32_t targetRow, int32_t targetCol, bool isPlayer,
                                      const Formation* bindingForm) const {
    const ScenePosInfo& cell = GetScenePosInfo(targetRow, targetCol);
    if (cell.ItemsOfSide(!isPlayer).size > 0) return WarUtils::BLOCKED_MARK_CODE_BY_OTHER_FORM;
    const core::MFList<IAttackableItem*>& friends = cell.ItemsOfSide(isPlayer);
    if (friends.size == 0) return WarUtils::BLOCKED_MARK_CODE_NOTHING;
    if (friends.size >= 2) return WarUtils::BLOCKED_MARK_CODE_BY_MULTI_FRIENDS;
    const IAttackableItem* other = friends.buffer[0];
    if (other->BindingForm() != bindingForm) return WarUtils::BLOCKED_MARK_CODE_BY_OTHER_FORM;
    return other->IsStanding() ? WarUtils::BLOCKED_MARK_CODE_BY_STANDING_FRIEND
                               : WarUtils::BLOCKED_MARK_CODE_BY_MOVING_FRIEND;
}

// The first unit in its side's list may always stand, and the second may if the first is not
// standing. A third or later unit, or one not listed in an occupied cell, is refused. Enemies in
// the cell play no part.
bool WarScene::CheckIfItemCanStandInPos(int32_t row, int32_t col, const IAttackableItem* item) const {
    const core::MFList<IAttackableItem*>& units = GetScenePosInfo(row, col).ItemsOfSide(item->IsPlayer());
    if (units.size == 0 || units.buffer[0] == item) return true;
    if (units.size >= 2 && units.buffer[1] == item) return !units.buffer[0]->IsStanding();
    return false;
}

// ---- coordinates ----

bool WarScene::CheckIfScenePosIsValid(int32_t row, int32_t col) const {
    // Both limits are inclusive, matching the clamp in AdjustPosToSceneMapPos.
    return row >= minSceneRow && row <= maxSceneRow && col >= minSceneCol && col <= maxSceneCol;
}

WarPos WarScene::AdjustPosToSceneMapPos(WarPos pos) const {
    return {std::clamp(pos.Row, minSceneRow, maxSceneRow), std::clamp(pos.Col, minSceneCol, maxSceneCol)};
}

// Gives the centre of the cell, hence the 0.5. Row 0 is at the top edge, so y falls as the row
// grows, while x rises with the column.
platform::Vec3 WarScene::ConvertScenePosToWorldPos(int32_t row, int32_t col, float z) const {
    return {minWorldPos.x + (static_cast<float>(col) + 0.5f) * WORLD_INTERVAL,
            maxWorldPos.y - (static_cast<float>(row) + 0.5f) * WORLD_INTERVAL, z};
}

platform::Vec3 WarScene::ConvertScenePosToWorldPosForTroopOrCMD(WarPos targetPos, float z) const {
    platform::Vec3 pos = ConvertScenePosToWorldPos(targetPos.Row, targetPos.Col, z);
    // Drawn in two separate statements to fix the order, x before y. Dropping, adding or swapping
    // a draw changes what later draws return or which axis they move. A value of 500 leaves the
    // cell centre, 0 shifts by minus quarterGridSize and 1000 by plus that amount.
    const int32_t p = core::MyRandom::GetValue();
    const int32_t q = core::MyRandom::GetValue();
    pos.x += quarterGridSize * static_cast<float>(p - 500) / 500.0f;
    pos.y += quarterGridSize * static_cast<float>(q - 500) / 500.0f;
    return pos;
}

platform::Vec3 WarScene::ConvertScenePosToScreenPos(WarPos scenePos) const {
    if (warCameraCtrl == nullptr) return platform::Vec3(0.0f);
    return warCameraCtrl->WorldToScreenPoint(
        ConvertScenePosToWorldPos(scenePos.Row, scenePos.Col, WarUtils::WARSCENE_BASE_POS_Z));
}

// Does not check the grid, so the cell may lie outside it. Without a camera it returns false and
// leaves scenePos as it was.
bool WarScene::ForceToConvertScreenPosToScenePos(float x, float y, WarPos& scenePos) const {
    if (warCameraCtrl == nullptr) return false;
    const platform::Vec3 world = warCameraCtrl->ScreenToWorldPoint(x, y);
    // Floor rather than a plain cast, which rounds towards zero: a point half a cell left of the
    // field gives -0.5 and must become column -1, not the valid column 0.
    scenePos = WarPos(static_cast<int32_t>(std::floor((maxWorldPos.y - world.y) / WORLD_INTERVAL)),
                      static_cast<int32_t>(std::floor((world.x - minWorldPos.x) / WORLD_INTERVAL)));
    return true;
}

bool WarScene::ConvertScreenPosToScenePos(float x, float y, WarPos& scenePos) const {
    WarPos cell;
    if (!ForceToConvertScreenPosToScenePos(x, y, cell) || !CheckIfScenePosIsValid(cell)) return false;
    scenePos = cell;
    return true;
}

// The larger of the row and column differences, so a diagonal step counts as one: {17, 43} to {10,
// 45} is 7.
int32_t WarScene::CalSceneDistance(int32_t row1, int32_t col1, int32_t row2, int32_t col2) {
    return std::max(std::abs(row1 - row2), std::abs(col1 - col2));
}

int32_t WarScene::CalSceneDistance(WarPos pos1, WarPos pos2) {
    return CalSceneDistance(pos1.Row, pos1.Col, pos2.Row, pos2.Col);
}

// Limits each axis by itself, so the result is at most expectedDist away by CalSceneDistance but
// need not lie on the straight line. From {17, 43} to {10, 45} with 3, the step {-7, 2} becomes
// {-3, 2} and the result {14, 45}. expectedDist must not be negative, as std::clamp needs its low
// bound not above its high one.
WarPos WarScene::CutPathByExpectedDist(WarPos from, WarPos to, int32_t expectedDist) {
    const WarPos step = to - from;
    return from + WarPos(std::clamp(step.Row, -expectedDist, expectedDist),
                         std::clamp(step.Col, -expectedDist, expectedDist));
}

WarPos WarScene::GetDefaultFormationOriginPos(bool isPlayer, int32_t slotIndex, int32_t /*requestCols*/) {
    const WarPos* origins = isPlayer ? PLAYER_SLOT_ORIGINS : OPPONENT_SLOT_ORIGINS;
    // Slot 8 and every value outside 0..7 share the last entry.
    const int32_t index = slotIndex >= 0 && slotIndex < 8 ? slotIndex : 8;
    return origins[index];
}

// ---- picking ----

PlayerItem_Formation* WarScene::GetFormItemByPos(WarPos /*checkPos*/,
                                                 const core::MFList<IAttackableItem*>& itemList,
                                                 bool isWBOnly) const {
    if (itemList.size == 0 || formItemDirectory == nullptr) return nullptr;
    // A commander anywhere in the list takes precedence over the troops before it. Without one,
    // the first unit's formation is chosen, unless only commanders count.
    for (int32_t i = 0; i < itemList.size; ++i) {
        const IAttackableItem* unit = itemList.buffer[i];
        if (unit->IsWarBase()) return formItemDirectory->GetPlayerItem(unit->BindingForm());
    }
    if (isWBOnly) return nullptr;
    return formItemDirectory->GetPlayerItem(itemList.buffer[0]->BindingForm());
}

PlayerItem_Formation* WarScene::GetMyFormItemByPos(WarPos checkPos) const {
    if (!CheckIfScenePosIsValid(checkPos) || formItemDirectory == nullptr) return nullptr;
    const bool mySide = formItemDirectory->IsMyInfosPlayer();
    return GetFormItemByPos(checkPos, GetScenePosInfo(checkPos.Row, checkPos.Col).ItemsOfSide(mySide), false);
}

// Unlike the lookup for the player's own side, this one accepts only a cell holding a commander;
// enemy troops alone give null.
PlayerItem_Formation* WarScene::GetEnemyFormItemByPos(WarPos checkPos) const {
    if (!CheckIfScenePosIsValid(checkPos) || formItemDirectory == nullptr) return nullptr;
    const bool enemySide = !formItemDirectory->IsMyInfosPlayer();
    return GetFormItemByPos(checkPos, GetScenePosInfo(checkPos.Row, checkPos.Col).ItemsOfSide(enemySide),
                            true);
}

// The tapped cell comes first, then its neighbours row by row from the upper left, so the first
// commander found wins when several are adjacent. Cells off the grid yield null, which lets the
// loop run over the edges.
PlayerItem_Formation* WarScene::GetEnemyItemByTappedPos(WarPos targetPos) const {
    if (PlayerItem_Formation* item = GetEnemyFormItemByPos(targetPos)) return item;
    for (int32_t dr = -1; dr <= 1; ++dr)
        for (int32_t dc = -1; dc <= 1; ++dc)
            if (PlayerItem_Formation* item = GetEnemyFormItemByPos(targetPos + WarPos(dr, dc))) return item;
    return nullptr;
}

// ---- input ----

bool WarScene::ProcessClick(platform::Vec3 screenPos) {
    WarPos cell;
    if (!ConvertScreenPosToScenePos(screenPos.x, screenPos.y, cell)) return false;
    PlayerItem_Formation* item = GetMyFormItemByPos(cell);
    // Widens the tap to the surrounding cells, stopping at the first hit; own troops count here as
    // well as commanders.
    for (int32_t dr = -1; dr <= 1 && item == nullptr; ++dr)
        for (int32_t dc = -1; dc <= 1 && item == nullptr; ++dc)
            item = GetMyFormItemByPos(cell + WarPos(dr, dc));
    if (item == nullptr) return false;
    // An item can only have been found through the directory, so the pointer is not null here.
    formItemDirectory->OnSelectedPlayerFormationItem(item);
    return true;
}

bool WarScene::ProcessDrag(platform::Vec3 screenOffset) {
    if (warCameraCtrl != nullptr && inputCtrl != nullptr) {
        // The handler receives just the offset, so the starting point is worked out from the
        // current touch: a touch at x 110 with an offset of 10 moves the camera from 100 to 110.
        const platform::Vec3 touch = inputCtrl->CurrentTouchPosition();
        warCameraCtrl->Move(touch - screenOffset, touch);
    }
    return true;
}

bool WarScene::ProcessZoom(float delta) {
    if (warCameraCtrl != nullptr) warCameraCtrl->Zoom(delta);
    return true;
}

void WarScene::ZoomIn() {
    // A negative delta zooms in and a positive one zooms out, by equal amounts, on the same path
    // as the zoom gesture.
    ProcessZoom(-3.0f);
}

void WarScene::ZoomOut() {
    ProcessZoom(3.0f);
}

// ---- camera ----

void WarScene::ResetWarCamera(IWarCameraCtrl* warCam) {
    // Null detaches the camera, after which the camera calls here do nothing and screen positions
    // no longer convert to cells.
    warCameraCtrl = warCam;
    MAX_DIFF_CAM_ORTH_SIZE = 24.0f;
    if (warCameraCtrl == nullptr) return;
    // The first two values are half the grid plus a margin of CAMERA_MOVE_SPACE cells, in world
    // units, measured from the centre of the field, which is also the point focused next.
    warCameraCtrl->Reset((static_cast<float>(sceneCols) * 0.5f + CAMERA_MOVE_SPACE) * WORLD_INTERVAL,
                         (static_cast<float>(sceneRows) * 0.5f + CAMERA_MOVE_SPACE) * WORLD_INTERVAL, 9.0f,
                         33.0f, 24.0f);
    warCameraCtrl->FocusOnTargetPos(platform::Vec3(0.0f, 0.0f, WarUtils::WARSCENE_BASE_POS_Z));
}

void WarScene::PlayGameStartAnim() {
    if (warCameraCtrl != nullptr) warCameraCtrl->PlayGameStartAnim();
}

void WarScene::PlayGameOverAnim() {
    if (warCameraCtrl != nullptr) warCameraCtrl->PlayGameOverAnim();
}

void WarScene::ShakeCamera() {
    if (warCameraCtrl != nullptr) warCameraCtrl->Shake();
}

}  // namespace battle
