/*
 * Runs one sandbox session from set-up to exit status. Run checks the demonstration's name, sets
 * clock and language, creates the window manager, loads the records and the scene, and lays the
 * HUD over it. It then runs the engine in two stretches with ShowDemo between them, and ends by
 * logging, saving the records and writing the screenshot if one is wanted. The order matters: the
 * HUD reads the language and the records as it is created, and its render target exists only once
 * the scene is loaded.
 */
#include "screens/sandbox/GameSandbox.h"

#include <algorithm>
#include <exception>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "data/TroopsManager.h"
#include "data/WarBaseManager.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/System.h"
#include "platform/i18n/Localization.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/RenderStats.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"
#include "platform/scene/ComponentTypes.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneManager.h"
#include "progress/AdsManager.h"
#include "progress/StoreUtils.h"
#include "progress/UGCInfos.h"
#include "progress/UserInfos.h"
#include "screens/LoadingController.h"
#include "screens/UIGameLoader.h"
#include "screens/UIManager.h"
#include "screens/sandbox/SandboxHud.h"
#include "screens/settings/UICredit.h"
#include "screens/settings/UIPlayerNameSettings.h"
#include "screens/settings/UISettings.h"

namespace screens {
namespace {

// A failed load is turned into false instead of ending the session. Run passes the result to the
// HUD, which keeps the recruit and upgrade buttons disabled without the tables.
bool LoadCommanders() {
    try {
        data::TroopsManager::Instance().LoadDatas();
        data::WarBaseManager::Instance().LoadDatas();
        return true;
    } catch (const std::exception& e) {
        platform::Log(platform::LogCategory::Load, "Sandbox - no commander table ({}): spending is off",
                      e.what());
        return false;
    }
}

// A new name needs an entry here, a branch in ShowDemo and a mention in the message of CheckShow,
// which spells the list out by hand.
constexpr const char* SHOWS[] = {"dialog",   "store",   "advert", "loading", "loader",
                                 "settings", "credits", "name",   "none"};

// Expects a name that CheckShow has let through and a window manager that exists, since several
// branches use the pointer untested. "none" matches no branch and so opens nothing.
void ShowDemo(const std::string& show, SandboxHud& hud) {
    UIManager* manager = UIManager::Instance();
    if (show == "dialog") {
        hud.ShowDemoDialog();
        hud.ShowMessagesInThreeLanguages();
    } else if (show == "store") {
        progress::StoreUtils::OpenStoreWnd();
    } else if (show == "advert") {
        progress::AdsManager::Instance().ShowRewardedAds(progress::AdsManager::GOLD_PLACEMENT_ID);
    } else if (show == "loading") {
        LoadingController::Play("SEARCHING OPPONENT ...", {});
    } else if (show == "loader") {
        // Shows the bar partly filled, at 17 / 27 or about 63%.
        if (auto* loader = manager->CreateAndShowWindow<UIGameLoader>(UIGameLoader::WND_NAME))
            loader->UpdateLoadingProgress(17.0f / 27.0f);
    } else if (show == "settings") {
        manager->CreateAndShowWindow(UISettings::WND_NAME);
    } else if (show == "credits") {
        manager->CreateAndShowWindow(UICredit::WND_NAME);
    } else if (show == "name") {
        manager->CreateAndShowWindow(UIPlayerNameSettings::WND_NAME);
    }
}

}  // namespace

// The comparison is by content and case-sensitive, so "Store" is refused.
void GameSandbox::CheckShow(const std::string& show) {
    for (const char* known : SHOWS)
        if (show == known) return;
    throw std::invalid_argument("unknown sandbox window '" + show +
                                "' (dialog, store, advert, loading, loader, settings, credits, name, none)");
}

int GameSandbox::Run(platform::Engine& engine, const GameSandboxOptions& sandbox) {
    // Checked before anything is set up, so a mistyped name fails at once and not after the scene
    // has loaded.
    CheckShow(sandbox.show);
    const platform::SandboxOptions& options = sandbox.run;
    const bool windowed = engine.Kind() == platform::BackendKind::Window;
    // Without a window each frame counts as 1/60 s however fast it is computed, so 600 frames are
    // always 10 seconds of game time.
    if (!windowed) engine.Clock().SetFixedStep(1.0f / 60.0f);
    platform::Localization& texts = platform::Localization::Instance();
    texts.SetLanguage(platform::Localization::LanguageForSystem(platform::System::SystemLanguage()));

    // The window manager first: its root hands out each frame's input before anything else runs.
    UIManager& manager = UIManager::Create(engine.Scene());
    // The type has to be known before the HUD template is instantiated, as the template refers to
    // it by this name.
    platform::ComponentTypes::Instance().Register<SandboxHud>("SandboxHud");
    const bool commanders = LoadCommanders();
    progress::UserInfos::Instance().LoadDatas();
    progress::UGCInfos::Instance().LoadDatas();
    progress::AdsManager::Instance().Init();

    // A shared slot for a pointer that does not exist yet: the scene function fills it when
    // LoadSceneNow runs. The lambda holds its own share of the slot, so the registered function
    // stays valid after Run returns.
    auto target = std::make_shared<std::shared_ptr<platform::RenderTarget>>();
    engine.Scene().RegisterScene(SCENE_NAME, [target](platform::SceneManager& scene) {
        *target = platform::Sandbox::BuildScene(scene, false);
    });
    engine.Scene().LoadSceneNow(SCENE_NAME);

    auto hudTemplate = platform::Resources::Instance().LoadTemplate(SandboxHud::TEMPLATE);
    if (!hudTemplate)
        throw std::runtime_error("no sandbox screen template " + std::string(SandboxHud::TEMPLATE));
    platform::SceneObject& hudObject = engine.Scene().Instantiate(*hudTemplate, manager.ContentRoot());
    SandboxHud* hud = hudObject.GetComponent<SandboxHud>();
    if (hud == nullptr) throw std::runtime_error("the sandbox screen template has no SandboxHud");
    // Read only now that the scene is loaded; before that the slot holds null and the view would
    // stay blank.
    hud->SetRenderTarget(*target);
    hud->SetCommandersLoaded(commanders);

    int64_t frames = 0;
    if (windowed && options.frames <= 0) {
        // A player at the window: show the dialog and the messages once, shortly after start.
        frames = engine.Run(90);
        ShowDemo(sandbox.show, *hud);
        frames += engine.Run();
    } else {
        // With no count given, 600 frames are split into 555 before the demonstration and 45 after
        // it. The min keeps the first stretch from going negative when fewer than 45 are asked
        // for.
        const int64_t total = options.frames > 0 ? options.frames : 600;
        const int64_t before = std::min(total, DEMO_FRAMES_BEFORE_END);
        frames = engine.Run(total - before);
        ShowDemo(sandbox.show, *hud);
        frames += engine.Run(before);
    }

    // These figures describe the final frame alone, whereas the logged frame count adds up both
    // stretches.
    const platform::RenderStats& stats = engine.GetRenderer().LastFrameStats();
    platform::Log(
        platform::LogCategory::Load,
        "Sandbox - {} frames on the {} backend; last frame: {} cameras, {} draw calls, {} triangles", frames,
        platform::BackendKindName(engine.Kind()), stats.cameras, stats.drawCalls, stats.triangles);
    (void)progress::UGCInfos::Instance().Save();
    if (!options.screenshot.empty()) {
        auto png = platform::ImageCodec::EncodePng(engine.GetRenderer().ReadScreen());
        std::ofstream out(options.screenshot, std::ios::binary);
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        // A stream that failed to open stays failed through the write, so this one test reports
        // both cases, and the process exits with 1.
        if (!out) {
            platform::Log(platform::LogCategory::Load, "Sandbox - cannot write {}", options.screenshot);
            return 1;
        }
    }
    return 0;
}

}  // namespace screens
