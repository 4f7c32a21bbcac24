#pragma once
// The settings window ("UISettings"): the music and sound switches (click actions TOGGLE_BGM
// and TOGGLE_SOUND on its buttons, which flip the audio controller and save the user record)
// and the buttons to the credits and the game's outside pages. Each time it comes up it shows
// both switches as they stand and follows their events until it goes down. Opened by the main
// menu's settings button; closed through the window stack.
//
// Template fields (child paths): "BGMLbl", "SoundLbl".
#include <string>
#include <string_view>

#include "core/EventArg.h"
#include "screens/UIBehaviour.h"

namespace platform {
class UILabel;
}

namespace screens {

class UISettings : public UIBehaviour {
public:
    static constexpr std::string_view WND_NAME = "UISettings";
    static constexpr std::string_view LABEL_FORMAT_KEY = "{0}: {1}";
    static constexpr std::string_view MUSIC_KEY = "Music";
    static constexpr std::string_view SOUND_KEY = "Sound";
    static constexpr std::string_view ON_KEY = "ON";
    static constexpr std::string_view OFF_KEY = "OFF";

    // "Music: ON" in the current language: the localised format filled with the localised
    // switch name and state.
    static std::string SwitchText(std::string_view nameKey, bool muted);

    platform::UILabel* BGMLbl() const { return bgmLbl_; }
    platform::UILabel* SoundLbl() const { return soundLbl_; }

protected:
    bool ConfigureField(const std::string& key, const nlohmann::json& value) override;
    void OnInit() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void RefreshBGMLbl(core::EventArg arg = {});
    void RefreshSoundLbl(core::EventArg arg = {});
    void StopListening();

    std::string bgmLblPath_ = "BGMLbl";
    std::string soundLblPath_ = "SoundLbl";
    platform::UILabel* bgmLbl_ = nullptr;
    platform::UILabel* soundLbl_ = nullptr;
};

}  // namespace screens
