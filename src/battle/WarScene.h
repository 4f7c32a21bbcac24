#pragma once
// The battlefield of one battle: a fixed 35 x 56 grid recording, per cell and side, the units
// standing there; the movement rules' occupancy questions; cell/world/screen conversions; the
// formation slots' starting cells; tap picking; and camera forwarding. Created by the war
// lifecycle per battle and made Current; the units it lists are owned by their formations and
// must stay alive until ClearScenePosInfos. Occupancy calls take valid cells (no range test).
// Main thread only.
#include <cstdint>

#include "battle/IAttackableItem.h"
#include "battle/IFormItemDirectory.h"
#include "battle/ScenePosInfo.h"
#include "battle/hooks/IWarCameraCtrl.h"
#include "battle/input/IInputHandlerRegistry.h"
#include "core/MFList.h"
#include "core/grid/WarPos.h"
#include "core/grid/WarRect.h"
#include "platform/Math.h"

namespace battle {

class WarScene {
public:
    static constexpr int32_t DEFAULT_SCENE_ROWS = 35;
    static constexpr int32_t DEFAULT_SCENE_COLS = 56;
    static constexpr float WORLD_INTERVAL = 1.2f;
    static constexpr int32_t CAMERA_MOVE_SPACE = 8;
    static constexpr int32_t MAX_DEPLOYED_FORM_COLS = 9;
    // Room per cell and side made when the cells are built: the movement rules let two units of
    // a side share a cell (one of them passing through); the rest is headroom.
    static constexpr int32_t CELL_UNITS_RESERVED = 4;
    // The zoom a full screen-height pinch or one scroll unit amounts to; set by ResetWarCamera.
    static inline float MAX_DIFF_CAM_ORTH_SIZE = 24.0f;

    // The battlefield in use, or null.
    static WarScene* Current();

    WarScene();
    // Stops being Current if it still is.
    ~WarScene();
    WarScene(const WarScene&) = delete;
    WarScene& operator=(const WarScene&) = delete;

    const int32_t sceneRows = DEFAULT_SCENE_ROWS;
    const int32_t sceneCols = DEFAULT_SCENE_COLS;
    const int32_t minSceneRow = 0;
    const int32_t maxSceneRow = DEFAULT_SCENE_ROWS - 1;
    const int32_t minSceneCol = 0;
    const int32_t maxSceneCol = DEFAULT_SCENE_COLS - 1;
    // World (x, y) of the grid's lower-left and upper-right corners.
    const platform::Vec2 minWorldPos;
    const platform::Vec2 maxWorldPos;
    const float quarterGridSize = WORLD_INTERVAL * 0.25f;

    core::WarRect SceneRect() const { return {minSceneRow, minSceneCol, maxSceneRow, maxSceneCol}; }
    // The centre of SceneRect: (17, 27).
    core::WarPos SceneCenterPos() const { return SceneRect().GetCenter(); }

    // ---- lifecycle ----
    // Builds every cell, rows outer and columns inner, with room for CELL_UNITS_RESERVED units
    // per side; a second call rebuilds them empty.
    void InitScenePosInfos();
    // Releases every row and the map; the occupancy calls are then programming errors.
    void ClearScenePosInfos();
    bool HasScenePosInfos() const { return scenePosInfosMap.HasBuffer(); }
    void SetActive();
    void Unactive();
    // Joins the click, drag and zoom stacks of `inputCtrl`, which must outlive the registration.
    void RegisterInputHandlers(IInputHandlerRegistry& inputCtrl);
    void UnregisterInputHandlers();
    // ClearScenePosInfos and UnregisterInputHandlers.
    void Clear();
    // The command items tap picking resolves to; null picks nothing.
    void SetFormItemDirectory(IFormItemDirectory* directory) { formItemDirectory = directory; }

    // ---- occupancy ----
    ScenePosInfo& GetScenePosInfo(int32_t row, int32_t col);
    const ScenePosInfo& GetScenePosInfo(int32_t row, int32_t col) const;
    void AddAttackableItemToScenePos(IAttackableItem* attackableItem, int32_t curRow, int32_t curCol);
    // Swap-with-last: the order of the rest of the cell's list may change.
    void RemoveAttackableItemFromScenePos(IAttackableItem* attackableItem, int32_t curRow, int32_t curCol);
    void MoveAttackableItemStep(IAttackableItem* attackableItem, int32_t prevRow, int32_t prevCol,
                                int32_t curRow, int32_t curCol);
    // The live list of the other side's units in the cell.
    core::MFList<IAttackableItem*>& GetAttackableEnemyItemListInPos(core::WarPos pos, bool isPlayer);
    bool CheckHasAnyEnemyInPos(bool isPlayer, int32_t row, int32_t col) const;
    int32_t GetEnemyCountInPos(bool isPlayer, int32_t row, int32_t col) const;
    // A BLOCKED_MARK_CODE_* of WarUtils for a mover of side `isPlayer` and formation `bindingForm`.
    int32_t CheckIfPosIsBlocked(int32_t targetRow, int32_t targetCol, bool isPlayer,
                                const Formation* bindingForm) const;
    // At most two units of a side share a cell, the second only while the first is moving.
    bool CheckIfItemCanStandInPos(int32_t row, int32_t col, const IAttackableItem* item) const;

    // ---- coordinates ----
    bool CheckIfScenePosIsValid(int32_t row, int32_t col) const;
    bool CheckIfScenePosIsValid(core::WarPos pos) const { return CheckIfScenePosIsValid(pos.Row, pos.Col); }
    core::WarPos AdjustPosToSceneMapPos(core::WarPos pos) const;
    // The cell's centre at depth z; row 0 is at the top.
    platform::Vec3 ConvertScenePosToWorldPos(int32_t row, int32_t col, float z) const;
    // The cell's centre moved by up to a quarter cell on each axis: two battle draws, x first.
    platform::Vec3 ConvertScenePosToWorldPosForTroopOrCMD(core::WarPos targetPos, float z) const;
    // The cell's centre at the ground depth as the camera shows it; the zero vector without a camera.
    platform::Vec3 ConvertScenePosToScreenPos(core::WarPos scenePos) const;
    // False, leaving `scenePos` alone, off the grid or without a camera.
    bool ConvertScreenPosToScenePos(float x, float y, core::WarPos& scenePos) const;
    // The same without the range test; false only without a camera.
    bool ForceToConvertScreenPosToScenePos(float x, float y, core::WarPos& scenePos) const;
    static int32_t CalSceneDistance(int32_t row1, int32_t col1, int32_t row2, int32_t col2);
    static int32_t CalSceneDistance(core::WarPos pos1, core::WarPos pos2);
    // `from` plus the step toward `to` clamped to expectedDist on each axis.
    static core::WarPos CutPathByExpectedDist(core::WarPos from, core::WarPos to, int32_t expectedDist);

    // The starting cell of a formation slot; `requestCols` does not change it.
    static core::WarPos GetDefaultFormationOriginPos(bool isPlayer, int32_t slotIndex, int32_t requestCols);

    // ---- picking ----
    PlayerItem_Formation* GetFormItemByPos(core::WarPos checkPos,
                                           const core::MFList<IAttackableItem*>& itemList,
                                           bool isWBOnly) const;
    PlayerItem_Formation* GetMyFormItemByPos(core::WarPos checkPos) const;
    // An enemy formation is found only through its commander's cell.
    PlayerItem_Formation* GetEnemyFormItemByPos(core::WarPos checkPos) const;
    // The cell itself, then the nine around it (row offset outer, column inner); first hit wins.
    PlayerItem_Formation* GetEnemyItemByTappedPos(core::WarPos targetPos) const;

    // ---- input ----
    // Selects one of the local player's formations at or next to the tapped cell.
    bool ProcessClick(platform::Vec3 screenPos);
    bool ProcessDrag(platform::Vec3 screenOffset);
    bool ProcessZoom(float delta);
    void ZoomIn();
    void ZoomOut();

    // ---- camera ----
    // Takes the battle camera for this battle (non-owning; null forgets it) and sets its bounds.
    void ResetWarCamera(IWarCameraCtrl* warCam);
    void PlayGameStartAnim();
    void PlayGameOverAnim();
    void ShakeCamera();
    IWarCameraCtrl* WarCameraCtrl() const { return warCameraCtrl; }

private:
    static WarScene* curWarScene;

    core::MFList<core::MFList<ScenePosInfo>> scenePosInfosMap;
    IWarCameraCtrl* warCameraCtrl = nullptr;
    IInputHandlerRegistry* inputCtrl = nullptr;
    IFormItemDirectory* formItemDirectory = nullptr;
};

}  // namespace battle
