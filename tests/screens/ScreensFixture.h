#pragma once
// Shared set-up of the screens tests: an engine on the null backend (1280 x 720, one UI unit a
// pixel, fixed frames of 1/60 s), the UI root with its window manager, plain test windows
// ("UI/Test/A" .. "UI/Test/C", one without a window component), taps at UI positions, and a
// record store of its own so that nothing a test saves reaches the player's data.
#include <gtest/gtest.h>
#include <unistd.h>
#include <functional>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ai/AINameManager.h"
#include "ai/E2WarCampaignManger.h"
#include "platform/AdvertService.h"
#include "platform/Resources.h"
#include "platform/Storage.h"
#include "platform/i18n/Localization.h"
#include "platform/input/Input.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Screen.h"
#include "platform/scene/ComponentTypes.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/UIEventSystem.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIRoot.h"
#include "presentation/CMDModelsManager.h"
#include "progress/GameUser.h"
#include "progress/ProgressUi.h"
#include "screens/UIBehaviour.h"
#include "screens/UIManager.h"
#include "support/BattleDriver.h"
#include "support/PresentationTables.h"

namespace screens_test {

using platform::Vec2;

// A window that counts how often it was activated and deactivated.
class TestWnd : public screens::UIBehaviour {
public:
    int enabled = 0;
    int disabled = 0;

protected:
    void OnEnable() override { ++enabled; }
    void OnDisable() override { ++disabled; }
};

inline void RegisterTestWindows() {
    platform::ComponentTypes::Instance().Register<TestWnd>("TestWnd");
    auto& resources = platform::Resources::Instance();
    for (const char* name : {"A", "B", "C"}) {
        const std::string text = std::string(R"({"name": ")") + name +
                                 R"(", "active": false, "components": [{"type": "TestWnd"}],
            "children": [{"name": "Body", "components": [{"type": "UIWidget", "size": [100, 100]}]}]})";
        resources.RegisterTemplate(
            std::string("UI/Test/") + name,
            platform::ObjectTemplate::FromJsonText(text, std::string("test window ") + name));
    }
    resources.RegisterTemplate("UI/Test/NoWindow", platform::ObjectTemplate::FromJsonText(
                                                       R"({"name": "NoWindow"})", "test template"));
}

class ScreensTest : public ::testing::Test {
protected:
    // The tables a real war reads, from the opening of its scene to the result.
    static void LoadWarTables() {
        testsupport::BattleDriver::LoadTables();
        testsupport::LoadPresentationTables();
        presentation::CMDModelsManager::Instance().LoadData();
        ai::E2WarCampaignManger::Instance().LoadData();
        ai::AINameManager::Instance().LoadData();
    }
    void SetUp() override {
        platform::Input::Instance().Reset();
        platform::UIEventSystem::Instance().Reset();
        platform::Localization::Instance().SetLanguage(platform::Localization::ENGLISH);
        folder_ = std::filesystem::temp_directory_path() /
                  ("screens-test-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        store_ = std::make_unique<platform::Storage>(folder_ / "store.sqlite3");
        progress::GameUser::SetStorage(store_.get());

        platform::EngineConfig config;
        config.backend = Backend();
        config.screenWidth = 1280;
        config.screenHeight = 720;
        config.fixedStep = 1.0f / 60.0f;
        engine = std::make_unique<platform::Engine>(config);
        manager = &screens::UIManager::Create(engine->Scene());
        RegisterTestWindows();
        engine->RunFrame();
    }
    void TearDown() override {
        engine.reset();
        platform::UIEventSystem::Instance().Reset();
        platform::Input::Instance().Reset();
        progress::ProgressUi::SetCurrent(nullptr);
        progress::GameUser::SetStorage(nullptr);
        store_.reset();
        std::filesystem::remove_all(folder_);
    }
    virtual platform::BackendChoice Backend() const { return platform::BackendChoice::Null; }

    platform::SceneManager& Scene() { return engine->Scene(); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine->RunFrame();
    }
    // Frames until `done` holds; fails the test after `maxFrames`.
    void RunUntil(const std::function<bool()>& done, int maxFrames, const char* what) {
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (done()) return;
            engine->RunFrame();
        }
        FAIL() << "never reached: " << what;
    }
    // UI units (from the screen centre) to screen pixels (from the bottom-left).
    Vec2 ScreenPoint(Vec2 ui) const {
        return {ui.x + platform::Screen::Width() / 2.0f, ui.y + platform::Screen::Height() / 2.0f};
    }
    void Touch(platform::InputEventType type, Vec2 ui) {
        platform::InputEvent e;
        e.type = type;
        e.id = 1;
        e.position = ScreenPoint(ui);
        platform::Input::Instance().Queue(e);
    }
    void Tap(Vec2 ui) {
        Touch(platform::InputEventType::TouchDown, ui);
        Touch(platform::InputEventType::TouchUp, ui);
        engine->RunFrame();
    }
    // The Esc key pressed and let go, and a frame for the window manager to see it.
    void Escape() {
        platform::InputEvent e;
        e.type = platform::InputEventType::KeyDown;
        e.key = 27;  // the key code of Esc
        platform::Input::Instance().Queue(e);
        e.type = platform::InputEventType::KeyUp;
        platform::Input::Instance().Queue(e);
        engine->RunFrame();
    }
    // Where a child of a window stands on screen, in UI units from the centre.
    static Vec2 UiPosition(const platform::SceneObject& object) {
        const platform::Vec3 p = object.GetTransform().Position();
        return {p.x, p.y};
    }
    static const std::string& LabelText(const platform::SceneObject& window, const char* path) {
        const platform::SceneObject* child = window.FindChild(path);
        if (child == nullptr) throw std::runtime_error(std::string("no child ") + path);
        return child->GetComponent<platform::UILabel>()->Text();
    }
    std::vector<const char*> Displayed(const core::MFList<screens::UIBehaviour*>& list) const {
        std::vector<const char*> names;
        for (screens::UIBehaviour* wnd : list) names.push_back(wnd->IsDisplaying() ? "shown" : "hidden");
        return names;
    }

    std::unique_ptr<platform::Engine> engine;
    screens::UIManager* manager = nullptr;

private:
    std::filesystem::path folder_;
    std::unique_ptr<platform::Storage> store_;
};

}  // namespace screens_test
