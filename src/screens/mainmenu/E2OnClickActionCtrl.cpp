/*
 * Turns a tap on the neighbouring button into one action. Configure reads the action and its text
 * from the template, OnCreate hooks OnClick to the button, and OnClick dispatches to the window
 * manager, the store, the battle, the audio or an outside page. Helpers above the class skip the
 * action when the manager, audio controller or battlefield it needs does not exist. Windows that
 * need an input are created, given it and only then shown.
 */
#include "screens/mainmenu/E2OnClickActionCtrl.h"

#include <charconv>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "battle/WarScene.h"
#include "battle/war/WarManager.h"
#include "platform/i18n/Localization.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIFields.h"
#include "presentation/E2AudioController.h"
#include "progress/AdsManager.h"
#include "progress/StoreUtils.h"
#include "progress/UGCInfos.h"
#include "progress/UserInfos.h"
#include "screens/UIBehaviour.h"
#include "screens/UIManager.h"
#include "screens/WindowInputs.h"
#include "screens/mainmenu/OutsideLinks.h"

namespace screens {
namespace {

// The window of `wndName` as `Input`, given `give` before it is shown; nothing when the
// template is missing (the window manager logs it).
template <class Input, class Give>
void OpenWindowWith(std::string_view wndName, Give give) {
    UIManager* manager = UIManager::Instance();
    if (manager == nullptr) return;
    UIBehaviour* wnd = manager->CreateWindow(wndName);
    if (wnd == nullptr) return;
    // The input interfaces are separate bases beside UIBehaviour, as ISlotWindow is for
    // UICMDSelect, so only a dynamic_cast can get from one to the other.
    auto* input = dynamic_cast<Input*>(wnd);
    if (input == nullptr)
        throw std::logic_error("window \"" + std::string(wndName) +
                               "\" does not take what its click action gives");
    // Must precede ShowWindow: UICMDDetails, for one, draws in OnEnable from the commander it was
    // given.
    give(*input);
    manager->ShowWindow(wnd);
}

void OpenWindow(std::string_view wndName) {
    if (UIManager* manager = UIManager::Instance()) manager->CreateAndShowWindow(wndName);
}

void OpenPage(OutsideLinks::Page page) {
    // The reason is logged where it happens; the player at least learns the tap was heard.
    if (OutsideLinks::OpenPage(page)) return;
    if (UIManager* manager = UIManager::Instance())
        manager->ShowWarning(
            platform::Localization::Instance().Get(E2OnClickActionCtrl::PAGE_NOT_OPENED_KEY));
}

template <class Call>
void WithAudio(Call call) {
    if (presentation::E2AudioController* audio = presentation::E2AudioController::Instance()) call(*audio);
}

template <class Call>
void WithBattlefield(Call call) {
    if (battle::WarScene* field = battle::WarScene::Current()) call(*field);
}

}  // namespace

// from_chars takes a leading minus but no plus sign or blanks. "12" gives 12; "12a" stops at the
// "a", so next is not the end and it throws; "99999999999" is out of range for int32_t and throws
// too.
int32_t E2OnClickActionCtrl::ParseSlotIndex(const std::string& text) {
    int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [next, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || next != end)
        throw std::invalid_argument("click action: slot parameter \"" + text + "\" is not a decimal integer");
    return value;
}

void E2OnClickActionCtrl::Configure(const nlohmann::json& fields) {
    for (const auto& [key, value] : fields.items()) {
        if (key == "type") continue;
        if (key == "ClickActionType") {
            // A number is not checked against the known actions: one without a case in OnClick
            // does nothing when tapped. An unknown name, by contrast, is refused here while the
            // template loads.
            if (value.is_number_integer()) {
                ClickActionType = static_cast<OnClickActionType>(value.get<int32_t>());
            } else {
                const auto action =
                    data::EnumFromName<OnClickActionType>(platform::uifields::String(key, value));
                if (!action) platform::uifields::Fail(key, "a click action name or number");
                ClickActionType = *action;
            }
        } else if (key == "Paras") {
            Paras = platform::uifields::String(key, value);
        } else {
            // Refusing unknown keys makes a misspelt field show up at loading instead of leaving a
            // button that does nothing.
            throw std::runtime_error("E2OnClickActionCtrl: unknown field \"" + key + "\"");
        }
    }
}

void E2OnClickActionCtrl::OnCreate() {
    auto* button = Object().GetComponent<platform::UIButton>();
    if (button == nullptr)
        throw std::runtime_error("E2OnClickActionCtrl on " + Object().Name() + " needs a button");
    // The button dies with this object, so the callback never outlives the control.
    button->AddOnClick([this] { OnClick(); });
}

// Shared by the normal and the campaign battle. The tutorial step is recorded before the scene
// opens, so it does not depend on how the battle ends.
void E2OnClickActionCtrl::StartBattle(int32_t battleType) {
    progress::UserInfos& user = progress::UserInfos::Instance();
    user.FinishTutorial(progress::TutorialStep::ENTER_BATTLE);
    (void)user.Save();  // a failed save is logged by the record and retried at the next one
    battle::WarManager::OpenWarScene(battleType);
}

// ClickActionType and Paras are read at each tap, not when the button is hooked up. That is why
// UICMDDetails can change Paras on its rename button for each commander.
void E2OnClickActionCtrl::OnClick() {
    using Type = OnClickActionType;
    using Page = OutsideLinks::Page;
    switch (ClickActionType) {
        case Type::OPEN_SETTINGS_WND:
            OpenWindow(SETTINGS_WND_NAME);
            break;
        case Type::OPEN_STORE_WND:
            progress::StoreUtils::OpenStoreWnd();
            break;
        case Type::OPEN_CMD_DETAILS_WND: {
            // Paras names a slot here, not a commander: "2" opens the details of whoever stands in
            // slot 2 at the moment of the tap.
            const data::TroopType cmdType =
                progress::UGCInfos::Instance().Dravel().GetSlotInfosByIndex(ParseSlotIndex(Paras));
            if (cmdType == data::TroopType::DEFAULT) break;  // an empty or locked slot
            OpenWindowWith<ICommanderWindow>(CMD_DETAILS_WND_NAME,
                                             [cmdType](ICommanderWindow& wnd) { wnd.SetCommander(cmdType); });
            break;
        }
        case Type::OPEN_CMD_SELECT_WND: {
            // Parsed before any window is created, so a bad parameter throws without leaving one
            // behind. Unlike the details action, an empty slot is fine here, since the window is
            // there to fill it.
            const int32_t slotIndex = ParseSlotIndex(Paras);
            OpenWindowWith<ISlotWindow>(CMD_SELECT_WND_NAME,
                                        [slotIndex](ISlotWindow& wnd) { wnd.SetSlotIndex(slotIndex); });
            break;
        }
        case Type::OPEN_PLAYER_NAME_SETTINGS_WND:
            // Paras is passed on as plain text without parsing; from the details window it is the
            // label of the commander to be renamed.
            OpenWindowWith<IParasWindow>(PLAYER_NAME_SETTINGS_WND_NAME,
                                         [this](IParasWindow& wnd) { wnd.SetParas(Paras); });
            break;
        case Type::RECRUIT:
            progress::StoreUtils::Recruit();
            break;
        case Type::FIGHT:
            StartBattle(battle::WarManager::WAR_BATTLE_TYPE_NORMAL);
            break;
        case Type::QUIT_WAR:
            if (battle::WarManager* war = battle::WarManager::Instance()) war->QuitWar();
            break;
        case Type::CLOSE_ON_TOP_WND:
            if (UIManager* manager = UIManager::Instance()) manager->DestroyOnTopWindow();
            break;
        case Type::TOGGLE_BGM:
            WithAudio([](auto& audio) { audio.ToggleBGMMute(); });
            break;
        case Type::TOGGLE_SOUND:
            WithAudio([](auto& audio) { audio.ToggleSoundMute(); });
            break;
        case Type::PLAY_ADS_AND_GET_GOLDS:
            // Only asks for the advert; no gold is credited at this point.
            progress::AdsManager::Instance().ShowRewardedAds(progress::AdsManager::GOLD_PLACEMENT_ID);
            break;
        case Type::ZOOM_IN:
            WithBattlefield([](battle::WarScene& field) { field.ZoomIn(); });
            break;
        case Type::ZOOM_OUT:
            WithBattlefield([](battle::WarScene& field) { field.ZoomOut(); });
            break;
        case Type::PLAY_ADS_AND_GET_GEMS:
            progress::AdsManager::Instance().ShowRewardedAds(progress::AdsManager::GEMS_PLACEMENT_ID);
            break;
        case Type::OPEN_CREDITS_PAGE:
            OpenWindow(CREDIT_WND_NAME);
            break;
        case Type::GOTO_PRIVACY_URL:
            OpenPage(Page::PRIVACY_POLICY);
            break;
        case Type::STORE_REVIEW:
            OpenPage(Page::STORE_PAGE);
            break;
        case Type::GOTO_FACEBOOK:
            OpenPage(Page::SOCIAL_PAGE);
            break;
        case Type::GOTO_YOUTUBE:
            OpenPage(Page::VIDEO_CHANNEL);
            break;
        case Type::CAMPAIGN_BATTLE:
            StartBattle(battle::WarManager::WAR_BATTLE_TYPE_CAMPAIGN);
            break;
        // These two, and any number that matches no case, make the tap do nothing.
        case Type::NONE:
        case Type::GET_TASK_REWARDS:
        default:
            break;
    }
}

}  // namespace screens
