/*
 * Runs the launch as a coroutine that Update resumes once per frame until it ends. LauchingGame
 * passes each piece of work to RunStep, which times it and turns an exception into failure, and
 * then yields so that a frame can be drawn. A failed step returns from the coroutine with
 * isFinishLaunching still false, so Update has nothing further to do. After a full launch Update
 * calls GoToGame every frame, which holds back while a dialog is open and then picks the replay,
 * the main menu or the first battle.
 */
#include "app/GameLoader.h"

#include <fmt/format.h>

#include <chrono>
#include <exception>

#include "ai/AINameManager.h"
#include "ai/E2WarCampaignManger.h"
#include "ai/FormationAIDataManager.h"
#include "app/GameScenes.h"
#include "battle/BulletsManager.h"
#include "battle/war/WarManager.h"
#include "core/MyRandom.h"
#include "data/FormationManager.h"
#include "data/TroopsManager.h"
#include "data/WarBaseManager.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/runtime/Time.h"
#include "platform/scene/SceneManager.h"
#include "presentation/CMDModelsManager.h"
#include "presentation/E2AudioController.h"
#include "presentation/IconManager.h"
#include "presentation/UnitTexAnimManager.h"
#include "presentation/WarParticleManager.h"
#include "progress/AdsManager.h"
#include "progress/GameUser.h"
#include "progress/UGCInfos.h"
#include "progress/UserInfos.h"
#include "screens/LocalizationLoader.h"
#include "screens/UIConfirmation.h"
#include "screens/UIGameLoader.h"
#include "screens/UIManager.h"

namespace app {
namespace {

void LogLoaded(const char* line) {
    platform::Log(platform::LogCategory::Load, "{}", line);
}

// Looks at the top window only: a confirmation lying under another window does not count. Without
// a UIManager the answer is no.
bool DialogOpen() {
    const screens::UIManager* manager = screens::UIManager::Instance();
    return manager != nullptr &&
           dynamic_cast<const screens::UIConfirmation*>(manager->TopWindow()) != nullptr;
}

}  // namespace

GameLoader* GameLoader::instance = nullptr;

void GameLoader::Start() {
    instance = this;
    launching = std::make_shared<core::MyCoroutine>(LauchingGame());
}

// The frame in which the coroutine ends still returns early, so GoToGame is first called in the
// next one.
void GameLoader::Update() {
    if (launching && !launching->IsFinish()) {
        launching->Update(platform::Time::DeltaTime());
        return;
    }
    if (isFinishLaunching) GoToGame();
}

void GameLoader::OnDestroy() {
    // Cleared only if it still points here, so that a launcher started in the meantime keeps its
    // place.
    if (instance == this) instance = nullptr;
    // The coroutine works on this object's members, so it must not be resumed once the component
    // is gone.
    if (launching) launching->Stop();
}

// Does not end the launch by itself: on false the coroutine has to co_return. A step that threw
// keeps 0 in stepMs, since the time is stored only after success.
template <typename Work>
bool GameLoader::RunStep(int32_t step, Work&& work) {
    const auto start = std::chrono::steady_clock::now();
    try {
        work();
    } catch (const std::exception& e) {
        failure = fmt::format("Launch failed at step {} of {}: {}", step, TOTAL_STEPS, e.what());
        platform::Log(platform::LogCategory::Load, "{}", failure);
        // In step 0 there may be no window yet, and then the failure is only logged.
        if (screens::UIGameLoader* wnd = LoaderWindow()) wnd->ShowLoadFailure(failure);
        return false;
    }
    stepMs[static_cast<size_t>(step)] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return true;
}

// Looks the window up afresh each time; callers must expect null before step 0 has created it and
// after it has been destroyed.
screens::UIGameLoader* GameLoader::LoaderWindow() const {
    platform::SceneObject* wnd = uiGameLoader != 0 ? Scene().Find(uiGameLoader) : nullptr;
    return wnd != nullptr ? wnd->GetComponent<screens::UIGameLoader>() : nullptr;
}

void GameLoader::SetProgress() {
    // Both counts are cast first, because integer division would give 0 until the very last step.
    // After step 9 the bar stands at 9/27, a third.
    if (screens::UIGameLoader* wnd = LoaderWindow())
        wnd->UpdateLoadingProgress(static_cast<float>(curStep) / static_cast<float>(totalSteps));
}

// Ends early through co_return at the first failed step. Steps 0, 1 and 27 call RunStep directly;
// those between go through the step helper, which keeps curStep in line with the order they are
// written in.
core::Routine GameLoader::LauchingGame() {
    auto& userInfos = progress::UserInfos::Instance();
    auto& ugcInfos = progress::UGCInfos::Instance();

    if (!RunStep(0, [this] {
            auto* wnd = screens::UIManager::Instance()->CreateAndShowWindow<screens::UIGameLoader>(
                screens::UIGameLoader::WND_NAME);
            // Thrown inside the work, so it becomes "Launch failed at step 0 of 27: no start-up
            // window ..." like any other failure.
            if (wnd == nullptr) throw std::runtime_error("no start-up window \"UIGameLoader\"");
            uiGameLoader = wnd->Object().Id();
        }))
        co_return;
    // Gives the frame back, so the start-up window can be drawn before the loading begins.
    co_yield nullptr;

    if (!RunStep(1, [this] {
            totalSteps = TOTAL_STEPS;
            curStep = 1;
            screens::LocalizationLoader::Init();
            progress::AdsManager::Instance().Init();
        }))
        co_return;
    SetProgress();
    co_yield nullptr;

    // Steps 2 to 26: the step number first, then the work, then the bar.
    auto step = [this](auto&& work) {
        // Raised before the work runs, because the work of the loops below derives its group from
        // curStep. Adding or removing a step above them shifts those groups, and TOTAL_STEPS has
        // to change with it.
        ++curStep;
        if (!RunStep(curStep, work)) return false;
        SetProgress();
        return true;
    };

    if (!step([] {
            data::TroopsManager::Instance().LoadDatas();
            data::WarBaseManager::Instance().LoadDatas();
            LogLoaded("Loaded - Units Data");
        }))
        co_return;
    co_yield nullptr;
    if (!step([] {
            data::FormationManager::Instance().LoadDatas();
            ai::FormationAIDataManager::Instance().LoadData();
            LogLoaded("Loaded - Form Data");
        }))
        co_return;
    co_yield nullptr;
    if (!step([] {
            core::MyRandom::LoadSeeds();
            presentation::WarParticleManager::Instance().LoadDatas();
            LogLoaded("Loaded - WP Data");
        }))
        co_return;
    co_yield nullptr;
    if (!step([] { battle::BulletsManager::Instance().LoadDatas(); })) co_return;
    co_yield nullptr;

    auto& anims = presentation::UnitTexAnimManager::Instance();
    // The loop variable only counts; the group is curStep - 5, so step 6 loads group 1 and step 11
    // loads group 6.
    for (int32_t k = 1; k <= 6; ++k) {  // steps 6 to 11
        if (!step([&anims, this] {
                anims.LoadAnimData(curStep - 5);
                if (curStep == 11) LogLoaded("Loaded - Anim Data(T)");
            }))
            co_return;
        co_yield nullptr;
    }
    for (int32_t k = 0; k < 6; ++k) {  // steps 12 to 17, groups 7 and 8 ... 17 and 18
        if (!step([&anims, this] {
                // Two groups per step: at step 14 this gives 7 + 2 * 2 = 11, so groups 11 and 12
                // are loaded.
                const int32_t first = 7 + 2 * (curStep - 12);
                anims.LoadAnimData(first);
                anims.LoadAnimData(first + 1);
                if (curStep == 17) LogLoaded("Loaded - Anim Data(C)");
            }))
            co_return;
        co_yield nullptr;
    }
    for (int32_t k = 1; k <= 3; ++k) {  // steps 18 to 20
        if (!step([this] {
                // Steps 18, 19 and 20 load icon sets 1, 2 and 3.
                presentation::IconManager::Instance().LoadUnitIcons(curStep - 17);
                if (curStep == 20) LogLoaded("Loaded - Icons(U)");
            }))
            co_return;
        co_yield nullptr;
    }
    if (!step([] {
            presentation::CMDModelsManager::Instance().LoadData();
            LogLoaded("Loaded - CMDModels");
        }))
        co_return;
    co_yield nullptr;
    if (!step([] {
            presentation::IconManager::Instance().LoadFormationIcons();
            LogLoaded("Loaded - Icon(F)");
        }))
        co_return;
    co_yield nullptr;
    if (!step([] {
            ai::E2WarCampaignManger::Instance().LoadData();
            LogLoaded("Loaded - Camp");
        }))
        co_return;
    co_yield nullptr;
    // The records are read here and written back in step 27, so a launch that fails at this step
    // or later leaves them unsaved.
    if (!step([&userInfos, &ugcInfos] {
            userInfos.LoadDatas();
            ugcInfos.LoadDatas();
            LogLoaded("Loaded - UGC");
        }))
        co_return;
    co_yield nullptr;
    if (!step([] {
            presentation::E2AudioController::CreateE2AudioCtrlInstance();
            LogLoaded("Loaded - E2Audio");
        }))
        co_return;
    co_yield nullptr;
    if (!step([] {
            ai::AINameManager::Instance().LoadData();
            LogLoaded("Loaded - AINa");
        }))
        co_return;
    co_yield nullptr;

    ++curStep;
    if (!RunStep(curStep, [this, &userInfos, &ugcInfos] {
            // Nothing is collected by hand here: dropping the unused cached assets is the whole of it.
            platform::Resources::Instance().UnloadUnusedAssets();
            // With curStep at 27 the bar is already full while the records are being saved, which
            // is why this step does not use the helper.
            SetProgress();
            // A failed save has told the player already and is retried at the next save.
            (void)userInfos.Save();
            (void)ugcInfos.Save();
        }))
        co_return;
    // Reached only when every step has succeeded; this is what opens the way to GoToGame.
    isFinishLaunching = true;
}

// False after a failed launch as well, since isFinishLaunching is never set then.
bool GameLoader::WaitsOnADialog() const {
    return isFinishLaunching && !handedOver && DialogOpen();
}

void GameLoader::GoToGame() {
    // Repeated each frame until no dialog is open. The report comes before the check, so a dialog
    // it puts up holds the player back in the same frame.
    if (!handedOver) {
        // A store file set aside at open was replaced by a new one: the player must hear of it.
        progress::GameUser::ReportStoreSetAside();
        if (DialogOpen()) return;
        handedOver = true;
    }
    // The path is static and outlives the launcher, so it is cleared after one try; otherwise the
    // next Update would open the replay again. A file that cannot be played sets failure, so
    // LaunchFailed() can turn true even after the loading has finished.
    if (!replayToWatch.empty()) {
        std::string error;
        if (!battle::WarManager::WatchReplayFile(replayToWatch, &error)) {
            failure = error;
            platform::Log(platform::LogCategory::Load, "{}", failure);
        }
        replayToWatch.clear();
        return;
    }
    // A status above 0 leads to the main menu; anything else leads to the first battle.
    if (progress::UserInfos::Instance().GetTutorialStatus(progress::TutorialStep::WAR_TUTORIAL) > 0)
        GoToWarSceneSelect();
    else
        DirectToWar();
}

// Static, so it reaches the scene through instance, which must be set; Start has done that before
// Update can lead here.
void GameLoader::GoToWarSceneSelect() {
    platform::SceneManager& scene = instance->Scene();
    // GoToGame comes by every frame while the start-up scene lasts, so a load already on its way
    // must not be asked for again.
    if (!scene.IsSceneLoadPending()) scene.LoadScene(GameScenes::MAIN_MENU_SCENE);
}

void GameLoader::DirectToWar() {
    battle::WarManager::OpenWarScene(battle::WarManager::WAR_BATTLE_TYPE_NORMAL);
}

}  // namespace app
