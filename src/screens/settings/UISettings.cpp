/*
 * Shows the mute state of music and sound on two labels and keeps them current while the window is
 * enabled. OnEnable draws both labels and then registers the refresh methods on the event bus; a
 * mute event makes the matching method read the state again, and OnDisable or OnDestroy takes both
 * registrations back. The labels are found in OnInit, which has to come before the first refresh.
 */
#include "screens/settings/UISettings.h"

#include <nlohmann/json.hpp>

#include "core/ClientEventManager.h"
#include "platform/i18n/Localization.h"
#include "platform/ui/UIFields.h"
#include "platform/ui/UILabel.h"
#include "presentation/E2AudioController.h"
#include "progress/UserInfos.h"

namespace screens {
namespace {

// The switches as the audio controller holds them; before it exists (a window opened in a
// test or the sandbox) as the user record, which the controller follows when it starts.
bool MusicMuted() {
    if (const auto* audio = presentation::E2AudioController::Instance()) return audio->IsMuteBGM();
    return progress::UserInfos::Instance().IsBGMMuted();
}

bool SoundMuted() {
    if (const auto* audio = presentation::E2AudioController::Instance()) return audio->IsMuteSound();
    return progress::UserInfos::Instance().IsSoundMuted();
}

}  // namespace

// The flag says muted, so true picks the OFF text: MUSIC_KEY with true gives "Music: OFF" in
// English.
std::string UISettings::SwitchText(std::string_view nameKey, bool muted) {
    platform::Localization& texts = platform::Localization::Instance();
    return texts.Format(LABEL_FORMAT_KEY, texts.Get(nameKey), texts.Get(muted ? OFF_KEY : ON_KEY));
}

bool UISettings::ConfigureField(const std::string& key, const nlohmann::json& value) {
    if (key == "BGMLbl")
        bgmLblPath_ = platform::uifields::String(key, value);
    else if (key == "SoundLbl")
        soundLblPath_ = platform::uifields::String(key, value);
    else
        return UIBehaviour::ConfigureField(key, value);
    return true;
}

void UISettings::OnInit() {
    bgmLbl_ = &RequireChild<platform::UILabel>(bgmLblPath_);
    soundLbl_ = &RequireChild<platform::UILabel>(soundLblPath_);
}

void UISettings::OnEnable() {
    // Changes made while the window was disabled were not heard, so both states are read afresh
    // here.
    RefreshBGMLbl();
    RefreshSoundLbl();
    core::ClientEventManager& bus = core::ClientEventManager::Instance();
    bus.Register(core::ClientEvent::CE_BGM_MUTE_CHANGED,
                 core::ClientEventCallback(this, &UISettings::RefreshBGMLbl));
    bus.Register(core::ClientEvent::CE_SOUND_MUTE_CHANGED,
                 core::ClientEventCallback(this, &UISettings::RefreshSoundLbl));
}

void UISettings::OnDisable() {
    StopListening();
}

void UISettings::OnDestroy() {
    StopListening();
    UIBehaviour::OnDestroy();
}

void UISettings::StopListening() {
    core::ClientEventManager& bus = core::ClientEventManager::Instance();
    // The callback is built anew, so it must name the same object and method as in OnEnable to
    // match that registration.
    bus.Unregister(core::ClientEvent::CE_BGM_MUTE_CHANGED,
                   core::ClientEventCallback(this, &UISettings::RefreshBGMLbl));
    bus.Unregister(core::ClientEvent::CE_SOUND_MUTE_CHANGED,
                   core::ClientEventCallback(this, &UISettings::RefreshSoundLbl));
}

// The event's argument is ignored; the state comes from MusicMuted, so the same method serves the
// direct call in OnEnable.
void UISettings::RefreshBGMLbl(core::EventArg) {
    bgmLbl_->SetText(SwitchText(MUSIC_KEY, MusicMuted()));
}

void UISettings::RefreshSoundLbl(core::EventArg) {
    soundLbl_->SetText(SwitchText(SOUND_KEY, SoundMuted()));
}

}  // namespace screens
