#pragma once
// The generic click control: placed beside a button on a window template, it runs one plain
// action when the button is tapped (open a window, recruit, fight, toggle the sound, zoom, open
// an outside page, watch an advert), chosen by "ClickActionType" with the text parameter
// "Paras". Lives and dies with its button's object; main thread only.
//
// Template fields: "ClickActionType": a name of OnClickActionType or its number, "Paras": text.
#include <string>

#include "platform/scene/Component.h"
#include "screens/mainmenu/OnClickActionType.h"

namespace screens {

class E2OnClickActionCtrl : public platform::Component {
public:
    static constexpr std::string_view SETTINGS_WND_NAME = "UISettings";
    static constexpr std::string_view CMD_DETAILS_WND_NAME = "UICMDDetails";
    static constexpr std::string_view CMD_SELECT_WND_NAME = "UICMDSelect";
    static constexpr std::string_view PLAYER_NAME_SETTINGS_WND_NAME = "UIPlayerNameSettings";
    static constexpr std::string_view CREDIT_WND_NAME = "UICredit";
    // Shown when an outside page (privacy policy, store, community, videos) cannot be opened.
    static constexpr std::string_view PAGE_NOT_OPENED_KEY = "The page could not be opened.";

    OnClickActionType ClickActionType = OnClickActionType::NONE;
    std::string Paras;

    // The action; also what a tap on the button runs. A slot parameter that is not a decimal
    // integer throws std::invalid_argument naming it.
    void OnClick();

    // The decimal integer in `text` ("-3", "12"); anything else throws std::invalid_argument.
    static int32_t ParseSlotIndex(const std::string& text);

protected:
    void Configure(const nlohmann::json& fields) override;
    // Joins the button on the same object; there must be one.
    void OnCreate() override;

private:
    static void StartBattle(int32_t battleType);
};

}  // namespace screens
