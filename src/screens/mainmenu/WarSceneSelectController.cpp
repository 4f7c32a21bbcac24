/*
 * Turns the field values set on the scene object into a block of unit animation controllers and
 * drives them from a private clock. Configure reads and checks the line and the squad shape; Start
 * then hands out the clock, creates the units and the window, and lifts the loading screen last.
 * From then on Update advances the clock and passes each unit its stored position. The
 * presentation singletons outlive this object, so OnDestroy has to release the units and withdraw
 * the time source, which reads a member through a captured this.
 */
#include "screens/mainmenu/WarSceneSelectController.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "core/grid/WarGrid.h"
#include "platform/EngineRandom.h"
#include "platform/runtime/Time.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/UIFields.h"
#include "presentation/E2AudioController.h"
#include "presentation/PresentationClock.h"
#include "presentation/UnitTexAnimManager.h"
#include "screens/LoadingController.h"
#include "screens/UIManager.h"
#include "screens/mainmenu/UIWarSceneSelect.h"

namespace screens {
namespace {

constexpr platform::Color WHITE{1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace

void WarSceneSelectController::Configure(const nlohmann::json& fields) {
    using platform::uifields::Integer;
    using platform::uifields::Number;
    // Keys that are left out keep the header's defaults, while a misspelt one falls through to the
    // last branch and throws.
    for (const auto& [key, value] : fields.items()) {
        if (key == "type") continue;
        if (key == "SquadTypeList") {
            if (!value.is_array()) platform::uifields::Fail(key, "a list of troop type names");
            SquadTypeList.clear();
            for (const auto& item : value) {
                // A name must pass two tests: it has to be a TroopType at all, and one that counts
                // as a troop kind.
                const auto troop = data::EnumFromName<data::TroopType>(platform::uifields::String(key, item));
                if (!troop || !data::IsTroopKind(*troop))
                    platform::uifields::Fail(key, "a list of troop type names");
                SquadTypeList.push_back(*troop);
            }
        } else if (key == "SquadRows") {
            SquadRows = Integer(key, value);
        } else if (key == "SquadCols") {
            SquadCols = Integer(key, value);
        } else if (key == "ColsInv") {
            ColsInv = Integer(key, value);
        } else if (key == "StartX") {
            StartX = Number(key, value);
        } else if (key == "EndX") {
            EndX = Number(key, value);
        } else if (key == "StartY_L") {
            StartY_L = Number(key, value);
        } else if (key == "StartY_R") {
            StartY_R = Number(key, value);
        } else if (key == "ZPos") {
            ZPos = Number(key, value);
        } else {
            throw std::runtime_error("WarSceneSelectController: unknown field \"" + key + "\"");
        }
    }
    // Zero is accepted for all three: it leads to a parade without units, not to an error.
    if (SquadRows < 0 || SquadCols < 0 || ColsInv < 0)
        throw std::runtime_error(
            "WarSceneSelectController: squad rows, columns and gaps must not be negative");
}

void WarSceneSelectController::OnCreate() {
    // The check comes before the assignment, so a second controller throws without displacing the
    // first.
    if (instance_ != nullptr) throw std::logic_error("a second main menu controller in the scene");
    instance_ = this;
}

void WarSceneSelectController::Start() {
    menuTime_ = 0.0f;
    presentation::PresentationClock::Instance().SetWarTimeSource([this] { return menuTime_; });
    if (presentation::E2AudioController* audio = presentation::E2AudioController::Instance())
        audio->PlayBgMusic();
    CreateUnits();
    // No manager and a window of another class both leave the pointer null, so the one test below
    // covers the two failures.
    if (UIManager* manager = UIManager::Instance())
        uiWarSceneSelectWnd =
            dynamic_cast<UIWarSceneSelect*>(manager->CreateWindow(UIWarSceneSelect::WND_NAME));
    if (uiWarSceneSelectWnd == nullptr)
        throw std::runtime_error("the main menu needs the window \"UIWarSceneSelect\"");
    if (LoadingController::IsActiving()) LoadingController::Revert();
    ShowMainUI();
}

void WarSceneSelectController::ShowMainUI() {
    if (UIManager* manager = UIManager::Instance(); manager != nullptr && uiWarSceneSelectWnd != nullptr)
        manager->ShowWindow(uiWarSceneSelectWnd);
}

void WarSceneSelectController::CreateUnits() {
    simpleUnitList.reserve(RESERVED_UNITS);
    // The direction is start minus end, so it points from the line's right end back to its left
    // one.
    const platform::Quat rot =
        core::WarGrid::GetQuaternionByDir(platform::Vec2{StartX - EndX, StartY_L - StartY_R});
    // Only whole columns count: a span of 25 units gives 25 / 1.2 = 20.8, so 20 columns.
    const auto columns = static_cast<int32_t>(std::floor(std::fabs(EndX - StartX) / UNIT_SPACING));
    const int32_t period = SquadCols + ColsInv;
    // A period is one squad and the gap after it. With 4 columns and a gap of 1, 23 columns hold
    // 23 / 5 = 4 squads and the last 3 stay empty. The test avoids a division by zero, and at
    // least one squad means columns is above zero for the division in the loop.
    const int32_t squads = period > 0 ? columns / period : 0;
    if (squads == 0 || SquadTypeList.empty()) return;
    presentation::UnitTexAnimManager& anims = presentation::UnitTexAnimManager::Instance();
    platform::RandomStream& random = platform::EngineRandom::General();
    for (int32_t s = 0; s < squads; ++s) {
        // Drawn once per squad, so its units match. A type listed twice in SquadTypeList is twice
        // as likely.
        const data::TroopType type =
            SquadTypeList[static_cast<size_t>(random.Range(0, static_cast<int32_t>(SquadTypeList.size())))];
        for (int32_t i = 0; i < SquadCols; ++i) {
            // The column along the whole line, gaps included: with a period of 5, column 3 of
            // squad 2 is 13.
            const int32_t t = period * s + i;
            const float y =
                StartY_L + (StartY_R - StartY_L) * (static_cast<float>(t) / static_cast<float>(columns));
            for (int32_t j = 0; j < SquadRows; ++j) {
                // Each further row sits 1.2 lower and 0.09 to the left, so row 3 is 3.6 down and
                // 0.27 left of row 0.
                const platform::Vec3 pos{static_cast<float>(t) * UNIT_SPACING + StartX - ROW_SHIFT_X * j,
                                         y - UNIT_SPACING * j, ZPos};
                simpleUnitList.push_back(
                    {anims.CreateUnitAnimCtrl(type, true, rot, pos, WHITE, PARADE_TICKS_PER_GRID), pos});
            }
        }
    }
}

void WarSceneSelectController::Update() {
    // The clock moves before the units do, so whatever reads it during their update sees this
    // frame's time.
    menuTime_ += platform::Time::DeltaTime();
    for (size_t i = simpleUnitList.size(); i-- > 0;)
        simpleUnitList[i].unitTexAnimCtrl->Update(simpleUnitList[i].curPos, WHITE);
    presentation::UnitTexAnimManager::Instance().Update_PerFrame();
}

void WarSceneSelectController::ReleaseUnits() {
    // The list holds plain pointers, so each controller is released while its pointer is still at
    // hand, before the list and the manager are emptied.
    for (SimpleUnit& unit : simpleUnitList) unit.unitTexAnimCtrl->Release();
    simpleUnitList.clear();
    presentation::UnitTexAnimManager::Instance().Clear();
}

void WarSceneSelectController::OnDestroy() {
    ReleaseUnits();
    if (presentation::E2AudioController* audio = presentation::E2AudioController::Instance())
        audio->StopBgMusic();
    // The empty function replaces the lambda made in Start, which would otherwise read menuTime_
    // of a destroyed object.
    presentation::PresentationClock::Instance().SetWarTimeSource({});
    // Compared first so that a controller turned away by OnCreate cannot unregister the one in
    // use.
    if (instance_ == this) instance_ = nullptr;
}

}  // namespace screens
