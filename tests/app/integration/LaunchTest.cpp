// The launch as the game runs it, in this process on the null backend: one launch for the whole
// suite (the tables load once per process), a new player with a store of its own, and what each
// frame showed recorded for the tests to look at.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "app/GameLoader.h"
#include "app/GameScenes.h"
#include "app/Launch.h"
#include "data/TroopsManager.h"
#include "data/WarBaseManager.h"
#include "platform/Storage.h"
#include "platform/model/Model.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIProgressBar.h"
#include "presentation/CMDModelsManager.h"
#include "presentation/IconManager.h"
#include "presentation/UnitTexAnimManager.h"
#include "progress/GameUser.h"
#include "screens/LoadingController.h"
#include "screens/UIGameLoader.h"
#include "screens/UILoading.h"
#include "screens/UIManager.h"

namespace {

// One sample taken after a RunFrame. The defaults stand for "nothing to read": curStep stays 0
// when the loader is gone, and bar is filled only while the loader has a window, so a bar of 0
// means something only together with hasWindow.
struct Frame {
    int32_t curStep = 0;
    bool hasWindow = false;
    float bar = 0.0f;
    bool loadingOpen = false;
};

class LaunchTest : public ::testing::Test {
protected:
    // The store is given to GameUser before the engine exists, so the game is installed and
    // launched with the test's own store already in place. The folder is emptied first, because a
    // leftover store under the same process id would make the player an old one.
    static void SetUpTestSuite() {
        folder = std::filesystem::temp_directory_path() / ("launch-test-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        store = std::make_unique<platform::Storage>(folder / "store.sqlite3");
        progress::GameUser::SetStorage(store.get());
        platform::EngineConfig config;
        config.backend = platform::BackendChoice::Null;
        config.fixedStep = 1.0f / 60.0f;
        engine = std::make_unique<platform::Engine>(config);
        app::InstallGame(*engine);
        engine->Scene().LoadSceneNow(app::GameScenes::START_SCENE);
        // The condition is checked before each frame, so the last sample is the frame in which the
        // launch handed over. A launch that fails or stalls stops at 60 frames instead of hanging,
        // and the tests then report Failure().
        for (int i = 0; i < 60 && !(loader() && loader()->HandedOver()); ++i) {
            engine->RunFrame();
            Frame f;
            if (app::GameLoader* l = loader()) {
                f.curStep = l->CurStep();
                f.hasWindow = l->LoaderWindow() != nullptr;
                if (f.hasWindow) f.bar = l->LoaderWindow()->LoadingProgressBar()->Value();
            }
            // Read outside the null check, so the sample is also right for a frame that has no
            // loader.
            f.loadingOpen = screens::LoadingController::IsActiving();
            frames.push_back(f);
        }
    }
    // The engine goes first, while the store it may still use is alive. GameUser then lets go of
    // the pointer before the store is freed, and the folder is removed once the store is gone.
    static void TearDownTestSuite() {
        engine.reset();
        progress::GameUser::SetStorage(nullptr);
        store.reset();
        std::filesystem::remove_all(folder);
    }
    // Asked for anew on every use and never cached: the instance becomes null once the war scene
    // has replaced the start scene.
    static app::GameLoader* loader() { return app::GameLoader::Instance(); }

    // Shared by the whole suite, so a test sees what the earlier ones did to the engine. The last
    // test runs the game on until the loader is gone, while the others need a loader, so it has to
    // stay last.
    static inline std::filesystem::path folder;
    static inline std::unique_ptr<platform::Storage> store;
    static inline std::unique_ptr<platform::Engine> engine;
    static inline std::vector<Frame> frames;
};

TEST_F(LaunchTest, TheBarAdvancesOneStepPerFrameFromOneTwentySeventhToExactlyOne) {
    ASSERT_NE(loader(), nullptr);
    ASSERT_FALSE(loader()->LaunchFailed()) << loader()->Failure();
    // Samples are indexed by step, from frames[0] for step 0 to frames[27] for step 27, hence at
    // least 28 of them.
    ASSERT_GE(frames.size(), 28u);
    // Frame 1 runs step 0: the window is up and its bar untouched.
    EXPECT_TRUE(frames[0].hasWindow);
    EXPECT_EQ(frames[0].curStep, 0);
    EXPECT_EQ(frames[0].bar, 0.0f);
    for (int32_t step = 1; step <= app::GameLoader::TOTAL_STEPS; ++step) {
        const Frame& f = frames[static_cast<size_t>(step)];
        EXPECT_EQ(f.curStep, step);
        // Step 9, for example, must show 9 / 27, about 0.333. Rounding is tolerated here, but the
        // full bar is compared exactly below.
        EXPECT_FLOAT_EQ(f.bar, static_cast<float>(step) / 27.0f) << "step " << step;
    }
    EXPECT_EQ(frames[27].bar, 1.0f);
    EXPECT_TRUE(loader()->IsFinishLaunching());
}

TEST_F(LaunchTest, EveryKindHasItsAtlasesIconAndModelAndTheRecordsAreSaved) {
    ASSERT_TRUE(loader()->IsFinishLaunching()) << loader()->Failure();
    auto& anims = presentation::UnitTexAnimManager::Instance();
    auto& icons = presentation::IconManager::Instance();
    for (data::TroopType type : data::TroopsManager::Instance().TroopTypeList()) {
        EXPECT_TRUE(anims.HasUnitTexAnim(type, true) && anims.HasUnitTexAnim(type, false))
            << data::EnumLabel(type);
        EXPECT_NE(icons.GetUnitIconByType(type), nullptr) << data::EnumLabel(type);
    }
    // A temporary parent for the models made below; destroying it afterwards keeps them out of the
    // scene that the next test goes on running.
    platform::SceneObject& root = engine->Scene().CreateObject("ModelRoot");
    for (data::TroopType type : data::WarBaseManager::Instance().CommanderTypeList()) {
        EXPECT_TRUE(anims.HasUnitTexAnim(type, true)) << data::EnumLabel(type);
        // A commander's model is the built glTF model of its kind, with its stun clip.
        platform::SceneObject& model = presentation::CMDModelsManager::Instance().GetCMDInstance(type, root);
        EXPECT_EQ(model.Parent(), &root);
        EXPECT_EQ(model.Name(), data::EnumLabel(type));
        const auto* shape = model.GetComponent<platform::Model>();
        ASSERT_NE(shape, nullptr) << data::EnumLabel(type);
        // The clip name is the kind's label plus a suffix: the label CMD_ARCHER_1 would need
        // CMD_ARCHER_1_STUN.
        EXPECT_TRUE(shape->HasClip(std::string(data::EnumLabel(type)) + "_STUN")) << data::EnumLabel(type);
        EXPECT_NE(icons.GetUnitIconByType(type), nullptr);
    }
    engine->Scene().DestroyImmediate(root);
    for (int32_t i = 0; i < presentation::IconManager::FORMATION_ICON_COUNT; ++i)
        EXPECT_NE(icons.GetFormationIcon(i), nullptr) << i;
    EXPECT_FALSE(progress::GameUser::GetUserBaseInfos().empty());
    EXPECT_FALSE(progress::GameUser::GetUserUGC().empty());
}

TEST_F(LaunchTest, ANewPlayerIsSentToTheFirstBattleThroughTheLoadingWindow) {
    ASSERT_TRUE(loader()->HandedOver()) << loader()->Failure();
    // The loading window opens only once the launch is over.
    for (size_t i = 0; i + 1 < frames.size(); ++i) EXPECT_FALSE(frames[i].loadingOpen) << "frame " << i + 1;
    ASSERT_TRUE(screens::LoadingController::IsActiving());
    EXPECT_EQ(screens::LoadingController::Current()->DescLbl()->Text(), "SEARCHING OPPONENT ...");
    // The handover only opens the loading window; the scene change needs further frames, and 30
    // must be enough for it.
    for (int i = 0; i < 30; ++i) engine->RunFrame();
    EXPECT_EQ(engine->Scene().ActiveSceneName(), app::GameScenes::WAR_SCENE);
    EXPECT_EQ(app::GameLoader::Instance(), nullptr);
}

}  // namespace
