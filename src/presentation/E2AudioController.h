#pragma once
// Plays the background music and the effect sounds on the engine's two players: music picked at
// random for the main menu or for battles, the tap sound on every UI click and the attack sounds
// (the battle's IBattleSounds hook). Music and effects can each be muted; the switches live in
// the user record and survive restarts. A behaviour on the object made once at start-up from
// "Prefabs/E2AudioSource" (which names the clips), kept across scenes; Instance() is null before
// it exists and after it is destroyed, and it is the battle's sound hook for as long as it lives. Random
// picks use the engine's general generator, never the battle sequence. The effect player plays one sound at a
// time: a request while it is busy is dropped. Main thread only.
#include <functional>
#include <string>
#include <vector>

#include "battle/hooks/IBattleSounds.h"
#include "platform/AudioPlayer.h"
#include "platform/scene/Component.h"
#include "progress/UserInfos.h"

namespace presentation {

class E2AudioController final : public platform::Component, public battle::IBattleSounds {
public:
    static constexpr const char* PREF_PATH = "Prefabs/E2AudioSource";
    static constexpr const char* COMPONENT_TYPE = "E2AudioController";

    // Which music fits what is running: the main menu, a battle or neither.
    enum class MusicScene { NONE, MAIN_MENU, BATTLE };
    using SceneProbe = std::function<MusicScene()>;

    // Sound resource paths, set on the template.
    std::vector<std::string> MainPageBgs;
    std::vector<std::string> BattleBgs;
    std::vector<std::string> MeleeATKSounds;
    std::string LRATKSound;
    std::string TapSound;
    bool LoopBgMusic = true;

    E2AudioController() = default;

    // Instantiates the template in the running engine's scene; a missing template is a
    // DataError naming it.
    static E2AudioController& CreateE2AudioCtrlInstance();
    static E2AudioController* Instance() { return instance; }
    // The main menu and the war lifecycle tell what runs through this (none by default).
    static void SetSceneProbe(SceneProbe probe) { sceneProbe = std::move(probe); }
    // The user record to keep the switches in; before the object is created (tests). The
    // game's own record otherwise.
    void UseUserInfos(progress::UserInfos& user) { userInfos = &user; }

    void PlayBgMusic();
    // Restarts the music with a clip for what runs now, or stops it when nothing fitting runs.
    void ResumeBgMusic();
    void StopBgMusic();
    void MuteBGM();
    void UnmuteBGM();
    void MuteEffectSound();
    void UnmuteEffectSound();
    // Flip the switch, store it in the user record and save the record.
    void ToggleBGMMute();
    void ToggleSoundMute();
    void PlayClickOrTapSound();
    void PlayATKSound(bool isMeleeATK) override;

    bool IsMuteBGM() const { return isMuteBGM; }
    bool IsMuteSound() const { return isMuteSound; }
    platform::AudioPlayer& BgAudioSource() const;
    platform::AudioPlayer& EffectAudioSource() const;

protected:
    void Configure(const nlohmann::json& fields) override;
    void OnCreate() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void PlayEffect(const std::string& path);
    void SaveUserInfos();

    static inline E2AudioController* instance = nullptr;
    static inline SceneProbe sceneProbe;

    bool isMuteBGM = false;
    bool isMuteSound = false;
    progress::UserInfos* userInfos = nullptr;
    int clickToken_ = 0;
};

}  // namespace presentation
