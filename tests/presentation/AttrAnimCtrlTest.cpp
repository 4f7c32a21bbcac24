// The commander screens' counting animation: the start delay, one step per frame, the step
// sizes and the exact end, on a label and a slider made in code.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UISlider.h"
#include "presentation/AttrAnimCtrl.h"
#include "presentation/PresentationFixtures.h"

namespace presentation {
namespace {

class AttrAnimCtrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::EngineConfig config;
        config.backend = platform::BackendChoice::Null;
        engine = std::make_unique<platform::Engine>(config);
        platform::SceneManager& scene = engine->Scene();
        element = &scene.CreateObject("AttackAttr");
        label = &scene.CreateObject("Num", element).AddComponent<platform::UILabel>();
        slider = &scene.CreateObject("LiveBar", element).AddComponent<platform::UISlider>();
        ctrl = &element->AddComponent<AttrAnimCtrl>();
    }
    void TearDown() override { engine.reset(); }
    void Frame(float dt) {
        clock.deltaTime = dt;
        engine->RunFrame();
    }

    fixtures::ManualClock clock;
    std::unique_ptr<platform::Engine> engine;
    platform::SceneObject* element = nullptr;
    platform::UILabel* label = nullptr;
    platform::UISlider* slider = nullptr;
    AttrAnimCtrl* ctrl = nullptr;
};

TEST_F(AttrAnimCtrlTest, CountsInStepsOfATenthAfterTheDelayAndEndsOnTheExactValues) {
    struct Case {
        int32_t targetNum;
        float targetProgress;
        std::vector<std::string> texts;  // one per frame from the first step to the last
        std::vector<float> bars;
    };
    const Case cases[] = {
        // 25 / 10 rounds up to 3, so the last step is short.
        {25,
         0.5f,
         {"3", "6", "9", "12", "15", "18", "21", "24", "25", "25"},
         {0.05f, 0.1f, 0.15f, 0.2f, 0.25f, 0.3f, 0.35f, 0.4f, 0.45f, 0.5f}},
        {0, 0.0f, {"0"}, {0.0f}},
        // The number is there after 7 steps of 1; the bar still needs three more.
        {7,
         1.0f,
         {"1", "2", "3", "4", "5", "6", "7", "7", "7", "7"},
         {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f}},
        // A bar below the smallest step is reached at the first one.
        {5, 0.003f, {"1", "2", "3", "4", "5"}, {0.003f, 0.003f, 0.003f, 0.003f, 0.003f}},
        // Ten steps of 0.09 add up to just under 0.9 in floats: the end sets the value itself.
        {10,
         0.9f,
         {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"},
         {0.09f, 0.18f, 0.27f, 0.36f, 0.45f, 0.54f, 0.63f, 0.72f, 0.81f, 0.9f}},
        // Within 0.01 of the end counts as there: the ninth step of 0.01 finishes at 0.095.
        {0,
         0.095f,
         {"0", "0", "0", "0", "0", "0", "0", "0", "0"},
         {0.01f, 0.02f, 0.03f, 0.04f, 0.05f, 0.06f, 0.07f, 0.08f, 0.095f}},
        {1000,
         0.25f,
         {"100", "200", "300", "400", "500", "600", "700", "800", "900", "1000"},
         {0.025f, 0.05f, 0.075f, 0.1f, 0.125f, 0.15f, 0.175f, 0.2f, 0.225f, 0.25f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.targetNum);
        slider->SetValue(0.9f);
        label->SetText("99");
        ctrl->PlayAnim(c.targetNum, c.targetProgress);
        EXPECT_EQ(label->Text(), "0");
        EXPECT_EQ(slider->Value(), 0.0f);
        Frame(0.2f);
        EXPECT_EQ(label->Text(), "0") << "nothing moves before 0.4 s";
        EXPECT_EQ(slider->Value(), 0.0f);
        std::vector<std::string> texts;
        std::vector<float> bars;
        Frame(0.2f);  // 0.4 s: the first step
        for (int frame = 0; frame < 20 && ctrl->IsPlaying(); ++frame) {
            texts.push_back(label->Text());
            bars.push_back(slider->Value());
            Frame(1.0f / 60.0f);
        }
        texts.push_back(label->Text());  // the frame of the last step
        bars.push_back(slider->Value());
        EXPECT_FALSE(ctrl->IsPlaying());
        EXPECT_EQ(texts, c.texts);
        ASSERT_EQ(bars.size(), c.bars.size());
        for (size_t i = 0; i < c.bars.size(); ++i) EXPECT_NEAR(bars[i], c.bars[i], 1e-5f) << i;
        EXPECT_EQ(bars.back(), c.targetProgress) << "the bar ends on the value itself";
        Frame(1.0f / 60.0f);
        EXPECT_EQ(label->Text(), c.texts.back()) << "nothing moves after the end";
    }
}

TEST_F(AttrAnimCtrlTest, PlayingAgainRestartsFromZero) {
    ctrl->PlayAnim(40, 0.8f);
    Frame(0.4f);
    Frame(0.0f);
    EXPECT_EQ(label->Text(), "8");
    ctrl->PlayAnim(10, 0.1f);
    EXPECT_EQ(label->Text(), "0");
    Frame(0.2f);
    EXPECT_EQ(label->Text(), "0") << "the delay starts again";
    Frame(0.2f);
    EXPECT_EQ(label->Text(), "1");
    EXPECT_NEAR(slider->Value(), 0.01f, 1e-6f);
}

TEST_F(AttrAnimCtrlTest, AnElementWithoutItsChildrenIsRefusedByName) {
    platform::SceneObject& bare = engine->Scene().CreateObject("Bare");
    engine->Scene().CreateObject("Num", &bare).AddComponent<platform::UILabel>();
    auto& lonely = bare.AddComponent<AttrAnimCtrl>();
    try {
        lonely.PlayAnim(3, 0.3f);
        FAIL() << "no LiveBar";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("LiveBar"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("Bare"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace presentation
