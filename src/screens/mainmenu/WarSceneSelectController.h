#pragma once
// The main menu scene's controller ("WarSceneSelect"): plays the menu music, builds the parade
// of idle troops along the line set on the scene object and animates it every frame on a clock
// of its own, and brings up the main window (taking the loading screen away). Lives on the
// scene's object from the scene's load until the next scene replaces it; Instance() is null
// outside that time. When it goes, its parade units are released and the unit animation
// manager cleared. The launch and the war lifecycle enter it by the scene name. Main thread only.
//
// Template fields: "SquadTypeList" (troop type names), "SquadRows", "SquadCols", "ColsInv",
// "StartX", "EndX", "StartY_L", "StartY_R", "ZPos" (world units).
#include <cstdint>
#include <string_view>
#include <vector>

#include "data/TroopType.h"
#include "platform/Math.h"
#include "platform/scene/Component.h"

namespace presentation {
class UnitTexAnimController;
}

namespace screens {

class UIWarSceneSelect;

class WarSceneSelectController : public platform::Component {
public:
    static constexpr std::string_view SCENE_NAME = "WarSceneSelect";
    static constexpr int32_t RESERVED_UNITS = 450;
    static constexpr float UNIT_SPACING = 1.2f;
    static constexpr float ROW_SHIFT_X = 0.09f;
    static constexpr int32_t PARADE_TICKS_PER_GRID = 5;

    struct SimpleUnit {
        presentation::UnitTexAnimController* unitTexAnimCtrl = nullptr;
        platform::Vec3 curPos{0.0f};
    };

    static WarSceneSelectController* Instance() { return instance_; }

    std::vector<data::TroopType> SquadTypeList;
    int32_t SquadRows = 0;
    int32_t SquadCols = 0;
    int32_t ColsInv = 0;
    float StartX = 0.0f;
    float EndX = 0.0f;
    float StartY_L = 0.0f;
    float StartY_R = 0.0f;
    float ZPos = 0.0f;

    // The parade along the line: squads of one troop type each, drawn uniformly from
    // SquadTypeList with the engine's general generator. Every type drawn must have a player-side
    // atlas. Called once by the scene start.
    void CreateUnits();
    void ShowMainUI();

    const std::vector<SimpleUnit>& SimpleUnitList() const { return simpleUnitList; }
    UIWarSceneSelect* MainWnd() const { return uiWarSceneSelectWnd; }
    // Seconds since the scene started, the clock the parade animates by.
    float MenuTime() const { return menuTime_; }

protected:
    void Configure(const nlohmann::json& fields) override;
    void OnCreate() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ReleaseUnits();

    static inline WarSceneSelectController* instance_ = nullptr;
    UIWarSceneSelect* uiWarSceneSelectWnd = nullptr;
    std::vector<SimpleUnit> simpleUnitList;
    float menuTime_ = 0.0f;
};

}  // namespace screens
