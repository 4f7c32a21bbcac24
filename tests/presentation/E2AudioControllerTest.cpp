// The audio controller on the null audio players: one effect at a time, mutes kept in the user
// record across a restart, music chosen by what runs, the template.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/ClientEventManager.h"
#include "platform/Audio.h"
#include "platform/AudioNullPlayer.h"
#include "platform/EngineRandom.h"
#include "platform/Storage.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/SceneManager.h"
#include "presentation/E2AudioController.h"
#include "progress/GameUser.h"
#include "progress/UserInfos.h"

namespace presentation {
namespace {

using MusicScene = E2AudioController::MusicScene;

// Drives the audio controller on null players, which record what was played instead of sounding
// it. SetUp starts an engine and opens the null audio backend, then Restart builds a store, a user
// record and a controller wired to short clip lists. The tests call the controller and read the
// play count, last path and loop flag from the two players. Those players are reached through the
// shared Audio instance, so their counts are reset before each test. Restart can be called again
// within a test, and then only what was written to the store file carries over.
class E2AudioControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps test processes that run at the same time out of each
        // other's folder.
        folder = std::filesystem::temp_directory_path() / ("audio-test-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        platform::EngineConfig config;
        config.backend = platform::BackendChoice::Null;
        // With 0.1 s a frame, tests can count frames to let a simulated sound end.
        config.fixedStep = 0.1f;
        engine = std::make_unique<platform::Engine>(config);
        // Music() and Effects() cast to the null player, so the test must not go on with any other
        // backend.
        ASSERT_EQ(platform::Audio::Instance().Open(platform::AudioBackend::Null),
                  platform::AudioBackend::Null);
        Music().ResetCounts();
        Effects().ResetCounts();
        Effects().Stop();
        Music().Stop();
        Restart();
    }
    void TearDown() override {
        // The probe is static and may capture a local variable of the finished test by reference,
        // so it is cleared first.
        E2AudioController::SetSceneProbe({});
        // The engine, whose scene holds the controller, goes before the user record the controller
        // was given; the storage is detached from GameUser before the store is destroyed.
        engine.reset();
        progress::GameUser::SetStorage(nullptr);
        user.reset();
        store.reset();
        std::filesystem::remove_all(folder);
    }
    // A new process: the store reopened, the user record read again, a new controller.
    void Restart() {
        // The old controller still refers to the old user record, so it is destroyed before that
        // record is replaced below. On the first call from SetUp there is none.
        if (ctrl != nullptr) engine->Scene().DestroyImmediate(ctrl->Object());
        progress::GameUser::SetStorage(nullptr);
        store = std::make_unique<platform::Storage>(folder / "store.sqlite3");
        progress::GameUser::SetStorage(store.get());
        user = std::make_unique<progress::UserInfos>(bus);
        // Loading comes after SetStorage, so that the record is read from the reopened store.
        user->LoadDatas();
        auto& scene = engine->Scene();
        scene.Build([&] {
            auto& object = scene.CreateObject("E2AudioSource");
            ctrl = &object.AddComponent<E2AudioController>();
            // The user record and the clips are set inside Build, so they are in place when the
            // frame below runs Start.
            ctrl->UseUserInfos(*user);
            ctrl->MainPageBgs = {"Audio/Menu"};
            ctrl->BattleBgs = {"Audio/Battle_1", "Audio/Battle_2"};
            ctrl->MeleeATKSounds = {"Audio/Melee_1", "Audio/Melee_2", "Audio/Melee_3"};
            ctrl->LRATKSound = "Audio/LongRange";
            ctrl->TapSound = "Audio/Tap";
        });
        engine->RunFrame();  // its Start
    }
    static platform::AudioNullPlayer& Music() {
        // A cast to a reference throws std::bad_cast if another kind of player is open, rather
        // than giving null.
        return dynamic_cast<platform::AudioNullPlayer&>(platform::Audio::Instance().Music());
    }
    static platform::AudioNullPlayer& Effects() {
        return dynamic_cast<platform::AudioNullPlayer&>(platform::Audio::Instance().Effects());
    }

    std::filesystem::path folder;
    std::unique_ptr<platform::Engine> engine;
    std::unique_ptr<platform::Storage> store;
    // Declared before the user record, which is built with it, so the bus is destroyed after the
    // record.
    core::ClientEventManager bus;
    std::unique_ptr<progress::UserInfos> user;
    // Not owned: the scene object holds the component. Set it to null after destroying that object
    // elsewhere, or Restart would use a dead pointer.
    E2AudioController* ctrl = nullptr;
};

TEST_F(E2AudioControllerTest, ManyAttacksInOneFrameMakeOneSoundUntilItEnds) {
    EXPECT_EQ(E2AudioController::Instance(), ctrl);
    // No frame runs between the calls, so the first sound is still playing for the other 19. Call
    // 0 is a melee attack, hence the melee clip below.
    for (int i = 0; i < 20; ++i) ctrl->PlayATKSound(i % 2 == 0);
    EXPECT_EQ(Effects().PlayCount(), 1);
    EXPECT_NE(Effects().LastPath().find("Audio/Melee_"), std::string::npos);
    EXPECT_FALSE(Effects().LastLoop());
    // Six frames of 0.1 s make 0.6 s, just past the end of the sound.
    for (int i = 0; i < 6; ++i) engine->RunFrame();  // the simulated 0.5 s sound ends
    ctrl->PlayATKSound(false);
    EXPECT_EQ(Effects().PlayCount(), 2);
    EXPECT_EQ(Effects().LastPath(), "Audio/LongRange");
    ctrl->PlayClickOrTapSound();
    EXPECT_EQ(Effects().PlayCount(), 2) << "a tap while the player is busy is dropped";

    platform::EngineRandom::General().Seed(3);
    std::set<std::string> melee;
    Effects().SetSimulatedLength(0.0f);
    for (int i = 0; i < 60; ++i) {
        // Stopping the player before each attack keeps the new sound from being dropped as the tap
        // was above.
        Effects().Stop();
        ctrl->PlayATKSound(true);
        melee.insert(Effects().LastPath());
    }
    // Comparing whole sets shows both that each of the three clips turns up in 60 draws and that
    // nothing else does.
    EXPECT_EQ(melee, (std::set<std::string>{"Audio/Melee_1", "Audio/Melee_2", "Audio/Melee_3"}));
    // The player outlives this test, so its usual length is put back for the tests that follow.
    Effects().SetSimulatedLength(platform::AudioNullPlayer::DEFAULT_SIMULATED_LENGTH);
}

TEST_F(E2AudioControllerTest, MutedEffectsPlayNothingAndUnmutingReplaysNothing) {
    ctrl->ToggleSoundMute();
    EXPECT_TRUE(ctrl->IsMuteSound());
    ctrl->PlayClickOrTapSound();
    ctrl->PlayATKSound(true);
    EXPECT_EQ(Effects().PlayCount(), 0);
    ctrl->ToggleSoundMute();
    EXPECT_FALSE(ctrl->IsMuteSound());
    // The two calls made while muted were dropped, not queued, so the count is still 0.
    EXPECT_EQ(Effects().PlayCount(), 0);
    ctrl->PlayClickOrTapSound();
    EXPECT_EQ(Effects().LastPath(), "Audio/Tap");
    // Muting stops the sound that plays.
    ctrl->MuteEffectSound();
    EXPECT_FALSE(Effects().IsPlaying());
}

TEST_F(E2AudioControllerTest, MusicFollowsWhatRunsAndStopsWhenNothingDoes) {
    MusicScene scene = MusicScene::NONE;
    // The lambda reads the local variable by reference, so assigning to it later changes what the
    // controller is told is running.
    E2AudioController::SetSceneProbe([&] { return scene; });
    Music().Play("Audio/Old", true);
    ctrl->ToggleBGMMute();
    ctrl->ToggleBGMMute();  // unmuted with nothing running: the music stops, nothing plays
    EXPECT_FALSE(Music().IsPlaying());
    // The one play counted is "Audio/Old" above; unmuting added none.
    EXPECT_EQ(Music().PlayCount(), 1);

    scene = MusicScene::MAIN_MENU;
    ctrl->PlayBgMusic();
    EXPECT_EQ(Music().LastPath(), "Audio/Menu");
    EXPECT_TRUE(Music().LastLoop());
    scene = MusicScene::BATTLE;
    ctrl->PlayBgMusic();
    // Either battle clip may be chosen, so only their common prefix is checked.
    EXPECT_NE(Music().LastPath().find("Audio/Battle_"), std::string::npos);
    EXPECT_TRUE(Music().IsPlaying());
    ctrl->StopBgMusic();
    EXPECT_FALSE(Music().IsPlaying());

    ctrl->MuteBGM();
    const int plays = Music().PlayCount();
    ctrl->PlayBgMusic();
    EXPECT_EQ(Music().PlayCount(), plays) << "muted music does not start";
}

TEST_F(E2AudioControllerTest, TheMuteSwitchesSurviveARestart) {
    E2AudioController::SetSceneProbe([] { return MusicScene::MAIN_MENU; });
    ctrl->ToggleBGMMute();
    // Three toggles leave the effects muted, while the single toggle above leaves the music muted.
    ctrl->ToggleSoundMute();
    ctrl->ToggleSoundMute();
    ctrl->ToggleSoundMute();
    // Checked before Restart, which drops the record in memory and with it any change not yet
    // saved.
    EXPECT_FALSE(user->IsDirty()) << "each toggle saves the record";
    Restart();
    EXPECT_TRUE(user->IsBGMMuted());
    EXPECT_TRUE(ctrl->IsMuteBGM());
    EXPECT_TRUE(ctrl->IsMuteSound());
    ctrl->PlayBgMusic();
    EXPECT_FALSE(Music().IsPlaying());
    // Only the music is unmuted this time, so the second restart shows that the two switches are
    // stored apart.
    ctrl->ToggleBGMMute();
    Restart();
    EXPECT_FALSE(ctrl->IsMuteBGM());
    EXPECT_TRUE(ctrl->IsMuteSound());
}

TEST_F(E2AudioControllerTest, TheTemplateNamesTheClipsAndTheInstanceGoesWithItsObject) {
    engine->Scene().DestroyImmediate(ctrl->Object());
    // Cleared because the object behind it has just been destroyed.
    ctrl = nullptr;
    EXPECT_EQ(E2AudioController::Instance(), nullptr);
    E2AudioController& made = E2AudioController::CreateE2AudioCtrlInstance();
    EXPECT_EQ(E2AudioController::Instance(), &made);
    EXPECT_FALSE(made.BattleBgs.empty());
    EXPECT_FALSE(made.MeleeATKSounds.empty());
    EXPECT_FALSE(made.TapSound.empty());
    EXPECT_TRUE(made.Object().SurvivesSceneLoad());
    // Every clip it names was built: the music rendered from its recipe, the effects copied.
    std::vector<std::string> clips = made.MainPageBgs;
    clips.insert(clips.end(), made.BattleBgs.begin(), made.BattleBgs.end());
    clips.insert(clips.end(), made.MeleeATKSounds.begin(), made.MeleeATKSounds.end());
    clips.push_back(made.LRATKSound);
    clips.push_back(made.TapSound);
    for (const std::string& clip : clips) EXPECT_TRUE(platform::Audio::FindSoundFile(clip)) << clip;
}

}  // namespace
}  // namespace presentation
