/*
 * Plays music and effects through the engine's two shared players and keeps the mute switches in
 * step with the user's saved settings. The template's fields arrive through Configure, OnCreate
 * hooks the controller up to battle sounds and UI clicks, and Start applies the saved mutes. Music
 * is chosen from what sceneProbe reports at the moment of the call, so a change of scene needs
 * another call to PlayBgMusic. Effects go through PlayEffect, which lets one sound play at a time.
 */
#include "presentation/E2AudioController.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <stdexcept>

#include "battle/hooks/BattleHooks.h"
#include "core/DataError.h"
#include "platform/Audio.h"
#include "platform/EngineRandom.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Time.h"
#include "platform/scene/ComponentTypes.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/UIEventSystem.h"

namespace presentation {

namespace {

// An empty list is accepted and later means that nothing plays.
std::vector<std::string> Paths(const std::string& key, const nlohmann::json& value) {
    if (!value.is_array()) throw std::runtime_error("\"" + key + "\" must be a list of sound paths");
    std::vector<std::string> paths;
    for (const auto& item : value) {
        if (!item.is_string()) throw std::runtime_error("\"" + key + "\" must be a list of sound paths");
        paths.push_back(item.get<std::string>());
    }
    return paths;
}

std::string Path(const std::string& key, const nlohmann::json& value) {
    if (!value.is_string()) throw std::runtime_error("\"" + key + "\" must be a sound path");
    return value.get<std::string>();
}

// The list must not be empty, as there would be no valid index; callers test that first. The
// result refers into the list itself.
const std::string& Pick(const std::vector<std::string>& clips) {
    return clips[static_cast<size_t>(
        platform::EngineRandom::General().Range(0, static_cast<int32_t>(clips.size())))];
}

}  // namespace

E2AudioController& E2AudioController::CreateE2AudioCtrlInstance() {
    auto& types = platform::ComponentTypes::Instance();
    // The type has to be registered before the template is instantiated, because the template
    // names its component by it. The test lets this method run more than once.
    if (!types.Has(COMPONENT_TYPE)) types.Register<E2AudioController>(COMPONENT_TYPE);
    auto prefab = platform::Resources::Instance().LoadTemplate(PREF_PATH);
    if (!prefab) throw core::DataError(fmt::format("{}: audio template not found", PREF_PATH));
    platform::SceneObject& object = platform::Engine::Instance().Scene().Instantiate(*prefab);
    auto* ctrl = object.GetComponent<E2AudioController>();
    if (ctrl == nullptr)
        throw core::DataError(fmt::format("{}: the template has no {} component", PREF_PATH, COMPONENT_TYPE));
    return *ctrl;
}

// Fields that are absent keep their values, while an unknown name throws, so a misspelt key does
// not pass unnoticed.
void E2AudioController::Configure(const nlohmann::json& fields) {
    for (const auto& [key, value] : fields.items()) {
        if (key == "type") continue;
        if (key == "mainPageBgs")
            MainPageBgs = Paths(key, value);
        else if (key == "battleBgs")
            BattleBgs = Paths(key, value);
        else if (key == "meleeAtkSounds")
            MeleeATKSounds = Paths(key, value);
        else if (key == "lrAtkSound")
            LRATKSound = Path(key, value);
        else if (key == "tapSound")
            TapSound = Path(key, value);
        else if (key == "loopBgMusic") {
            if (!value.is_boolean()) throw std::runtime_error("\"loopBgMusic\" must be true or false");
            LoopBgMusic = value.get<bool>();
        } else
            throw std::runtime_error("unknown field \"" + key + "\"");
    }
}

platform::AudioPlayer& E2AudioController::BgAudioSource() const {
    return platform::Audio::Instance().Music();
}
platform::AudioPlayer& E2AudioController::EffectAudioSource() const {
    return platform::Audio::Instance().Effects();
}

void E2AudioController::OnCreate() {
    instance = this;
    battle::BattleHooks::InstallSounds(this);
    Scene().KeepOnSceneLoad(Object());
    // User data set beforehand is kept; the shared instance is only the fallback. Start reads the
    // switches through this pointer, so it has to be set by then.
    if (userInfos == nullptr) userInfos = &progress::UserInfos::Instance();
    // The listener captures this object, so the token is kept for OnDestroy to remove it before
    // the object goes.
    clickToken_ = platform::UIEventSystem::Instance().AddClickListener(
        [this](platform::SceneObject*) { PlayClickOrTapSound(); });
}

// Calls the mute methods and not the toggles, so that applying the saved switches neither changes
// nor saves the record.
void E2AudioController::Start() {
    isMuteBGM = userInfos->IsBGMMuted();
    if (isMuteBGM) MuteBGM();
    isMuteSound = userInfos->IsSoundMuted();
    if (isMuteSound) MuteEffectSound();
}

void E2AudioController::Update() {
    // The players' own clocks (a simulated player ends its sound by them).
    platform::Audio::Instance().Update(platform::Time::UnscaledDeltaTime());
}

void E2AudioController::OnDestroy() {
    platform::UIEventSystem::Instance().RemoveClickListener(clickToken_);
    // A newer controller may have installed itself already, so the hook and the instance pointer
    // are cleared only while they still refer to this one.
    if (&battle::BattleHooks::Sounds() == this) battle::BattleHooks::InstallSounds(nullptr);
    if (instance == this) instance = nullptr;
}

void E2AudioController::PlayBgMusic() {
    if (!isMuteBGM) ResumeBgMusic();
}

// Does not look at the mute switch: PlayBgMusic tests it before calling, and UnmuteBGM clears it
// first. A new caller has to do the same.
void E2AudioController::ResumeBgMusic() {
    if (BgAudioSource().IsPlaying()) BgAudioSource().Stop();
    // Without a probe the scene counts as NONE, which has no clips.
    const MusicScene scene = sceneProbe ? sceneProbe() : MusicScene::NONE;
    const std::vector<std::string>* clips = nullptr;
    if (scene == MusicScene::MAIN_MENU)
        clips = &MainPageBgs;
    else if (scene == MusicScene::BATTLE)
        clips = &BattleBgs;
    // The old track has been stopped by now, so a scene without clips falls silent.
    if (clips == nullptr || clips->empty()) return;
    BgAudioSource().Play(Pick(*clips), LoopBgMusic);
}

void E2AudioController::StopBgMusic() {
    BgAudioSource().Stop();
}

void E2AudioController::MuteBGM() {
    if (BgAudioSource().IsPlaying()) BgAudioSource().Stop();
    isMuteBGM = true;
}

// Picks a track afresh and does not continue the one that muting stopped.
void E2AudioController::UnmuteBGM() {
    isMuteBGM = false;
    ResumeBgMusic();
}

void E2AudioController::MuteEffectSound() {
    if (EffectAudioSource().IsPlaying()) EffectAudioSource().Stop();
    isMuteSound = true;
}

// Starts nothing, since a muted effect was dropped and not held back; the next one plays.
void E2AudioController::UnmuteEffectSound() {
    isMuteSound = false;
}

// The mute methods change only the player and the local flag, so the toggle writes the user record
// itself and then saves it.
void E2AudioController::ToggleBGMMute() {
    if (isMuteBGM) {
        UnmuteBGM();
        userInfos->SetIsBGMMuted(false);
    } else {
        MuteBGM();
        userInfos->SetIsBGMMuted(true);
    }
    SaveUserInfos();
}

void E2AudioController::ToggleSoundMute() {
    if (isMuteSound) {
        UnmuteEffectSound();
        userInfos->SetIsSoundMuted(false);
    } else {
        MuteEffectSound();
        userInfos->SetIsSoundMuted(true);
    }
    SaveUserInfos();
}

void E2AudioController::SaveUserInfos() {
    // The record stays dirty after a failed write, so the next save tries again.
    if (platform::Status saved = userInfos->Save(); !saved)
        platform::Log(platform::LogCategory::Save, "saving the sound switches failed: {}", saved.Message());
}

// A sound that arrives while another plays is dropped, not queued: a hit during a tap sound stays
// silent. An empty path means that no sound is configured.
void E2AudioController::PlayEffect(const std::string& path) {
    if (isMuteSound || EffectAudioSource().IsPlaying() || path.empty()) return;
    EffectAudioSource().Play(path, false);
}

void E2AudioController::PlayClickOrTapSound() {
    PlayEffect(TapSound);
}

void E2AudioController::PlayATKSound(bool isMeleeATK) {
    if (isMeleeATK) {
        // Repeats the tests of PlayEffect ahead of Pick, so that an empty list never reaches Pick
        // and a sound that would be dropped draws no random number.
        if (isMuteSound || EffectAudioSource().IsPlaying() || MeleeATKSounds.empty()) return;
        PlayEffect(Pick(MeleeATKSounds));
    } else {
        PlayEffect(LRATKSound);
    }
}

}  // namespace presentation
