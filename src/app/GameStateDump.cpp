/*
 * Gathers a snapshot of the running game into one JSON object by asking the engine and the game's
 * singletons in turn. The window manager, the launcher and the war manager may be absent, and then
 * their keys are left out rather than filled with defaults. The same order of preference, topping
 * before window, picks both the screen's short name and the window whose objects are walked.
 * Nothing is kept between calls, so each snapshot reflects the moment it is taken.
 */
#include "app/GameStateDump.h"

#include <nlohmann/json.hpp>

#include "app/GameLoader.h"
#include "battle/Formation.h"
#include "battle/PlayerItemManager.h"
#include "battle/PlayerItem_Formation.h"
#include "battle/TickManager.h"
#include "battle/WarBase.h"
#include "battle/war/WarManager.h"
#include "platform/i18n/Localization.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWidget.h"
#include "progress/UGCInfos.h"
#include "progress/UserInfos.h"
#include "screens/UIBehaviour.h"
#include "screens/UIManager.h"

namespace app {
namespace {

// Keeps the list's own order. Starting from array() makes an empty list come out as [] where a
// default json value would be null.
nlohmann::json Names(const core::MFList<screens::UIBehaviour*>& list) {
    nlohmann::json names = nlohmann::json::array();
    for (screens::UIBehaviour* wnd : list) names.push_back(wnd->Object().Name());
    return names;
}

// The shown objects under `object`, keyed by their path below the window.
void AddShown(const platform::SceneObject& object, const std::string& path, nlohmann::json& shown) {
    // Depth first, a parent before its children. An inactive child is skipped with everything
    // under it.
    for (const platform::SceneObject* child : object.Children()) {
        if (!child->ActiveInHierarchy()) continue;
        // The window's own name is not part of the key: a "Title" inside a "Panel" directly under
        // the window becomes "Panel/Title".
        const std::string childPath = path.empty() ? child->Name() : path + "/" + child->Name();
        nlohmann::json what = nlohmann::json::object();
        if (const auto* label = child->GetComponent<platform::UILabel>()) {
            what["text"] = label->Text();
            if (label->Gradient()) what["gradient"] = true;
        }
        // A fully opaque widget gets no alpha key, so a reader takes a missing key as 1; a widget
        // at 0.5 is written with "alpha": 0.5.
        if (const auto* widget = child->GetComponent<platform::UIWidget>();
            widget != nullptr && widget->Alpha() < 1.0f)
            what["alpha"] = widget->Alpha();
        // An object with neither label nor widget is still entered, as {}, since being shown is
        // itself the information. Siblings of the same name share one key, and the last one walked
        // fills it.
        shown[childPath] = std::move(what);
        AddShown(*child, childPath, shown);
    }
}

// The battle's formations by command item: what a script taps them by, and where they stand.
nlohmann::json Formations() {
    nlohmann::json list = nlohmann::json::array();
    for (const battle::PlayerItem_Formation* item : battle::PlayerItemManager::Instance().PlayerItemList()) {
        const battle::Formation* form = item->Form();
        // An item without a formation has no cell to report. A fallen formation does stay in the
        // list, marked by its "fallen" flag.
        if (form == nullptr) continue;
        const core::WarPos at = form->WB()->CurWarPos();
        // The library turns a braced list of pairs that each start with a string into an object,
        // so every formation is one object in the array.
        list.push_back({{"id", item->ItemId()},
                        {"player", form->IsPlayer()},
                        {"fallen", form->IsEnd()},
                        {"shape", form->CurFormationIndex()},
                        {"row", at.Row},
                        {"col", at.Col}});
    }
    return list;
}

}  // namespace

// There is no default case, so a compiler that checks enum switches can point out a result added
// later. NONE and any value outside the enum both end at "NONE".
std::string GameStateDump::PlayerResultName(battle::PlayerWarResultType result) {
    switch (result) {
        case battle::PlayerWarResultType::WIN:
            return "WIN";
        case battle::PlayerWarResultType::LOSE:
            return "LOSE";
        case battle::PlayerWarResultType::DRAW:
            return "DRAW";
        case battle::PlayerWarResultType::NONE:
            break;
    }
    return "NONE";
}

// Toppings are asked first because they lie over the windows; a window is named only when no
// topping is up.
std::string GameStateDump::TopWindowName() {
    const screens::UIManager* ui = screens::UIManager::Instance();
    if (ui == nullptr) return {};
    if (const screens::UIBehaviour* top = ui->TopTopping()) return top->Object().Name();
    if (const screens::UIBehaviour* top = ui->TopWindow()) return top->Object().Name();
    return {};
}

// Falls back to the scene's name when both stacks are empty or there is no window manager yet.
std::string GameStateDump::ScreenName(platform::Engine& engine) {
    std::string name = TopWindowName();
    return name.empty() ? engine.Scene().ActiveSceneName() : name;
}

nlohmann::json GameStateDump::Take(platform::Engine& engine) {
    nlohmann::json out;
    out["frame"] = engine.Clock().FrameCount();
    out["scene"] = engine.Scene().ActiveSceneName();
    out["language"] = platform::Localization::Instance().Language();
    if (const screens::UIManager* ui = screens::UIManager::Instance()) {
        out["windows"] = Names(ui->WindowList());
        out["toppings"] = Names(ui->ToppingList());
        // Made an object up front so that "shown" is {} and not null when no window is open.
        nlohmann::json shown = nlohmann::json::object();
        if (const screens::UIBehaviour* top =
                ui->TopTopping() != nullptr ? ui->TopTopping() : ui->TopWindow())
            AddShown(top->Object(), "", shown);
        out["shown"] = shown;
    }
    if (const GameLoader* loader = GameLoader::Instance())
        out["launch"] = {{"step", loader->CurStep()},
                         {"finished", loader->IsFinishLaunching()},
                         {"failure", loader->Failure()}};
    if (const battle::WarManager* war = battle::WarManager::Instance()) {
        out["war"] = {{"state", core::FSMStateName(war->State())},
                      {"battleType", war->BattleType()},
                      {"result", PlayerResultName(war->PlayerWarResult())},
                      {"paused", war->IsWarPaused()},
                      {"timeScale", war->WarTimeScale()},
                      {"playFrames", war->PlayFrames()}};
        // The war manager can exist without a loaded battle scene; the tick and the formations are
        // read only once there is one.
        if (war->CurWarScene() != nullptr) {
            out["war"]["tick"] = battle::TickManager::Instance().CurTick();
            out["war"]["formations"] = Formations();
        }
    }

    const auto& ugc = progress::UGCInfos::Instance();
    const auto& user = progress::UserInfos::Instance();
    nlohmann::json records;
    // True only when both record sets are loaded. The plain values below are read either way, so
    // check this flag before relying on them.
    records["loaded"] = ugc.IsLoaded() && user.IsLoaded();
    records["gold"] = ugc.GetGold();
    records["gems"] = ugc.GetGem();
    records["trophies"] = ugc.GetTrophies();
    records["playerName"] = user.PlayerName();
    nlohmann::json slots = nlohmann::json::array();
    // The army is touched only after its records are loaded; until then the slots are [] and the
    // unlocked count is 0.
    if (ugc.IsLoaded())
        for (int32_t i = 0; i < progress::UGCInfos::DRAVEL_SLOT_COUNT; ++i)
            slots.push_back(data::EnumLabel(ugc.Dravel().GetSlotInfosByIndex(i)));
    records["slots"] = slots;
    records["unlockedSlots"] = ugc.IsLoaded() ? ugc.Dravel().GetUnlockedSlotCount() : 0;
    records["tutorialSteps"] = user.TutorialStatus();
    out["records"] = records;
    return out;
}

}  // namespace app
