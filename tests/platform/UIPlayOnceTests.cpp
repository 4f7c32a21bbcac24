// The one-shot UI effect: scale and alpha over its duration in unscaled time, the ease-out,
// the removal of its object when done, and its template fields.
#include <gtest/gtest.h>

#include <memory>

#include "platform/runtime/Engine.h"
#include "platform/runtime/Time.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/UIComponents.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISprite.h"

namespace platform {
namespace {

// With a fixed step of 0.1 s each RunFrame moves the effect by a known amount, which makes the
// expected values below exact fractions of the duration.
class UIPlayOnceTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterUIComponents();
        EngineConfig config;
        config.backend = BackendChoice::Null;
        config.fixedStep = 0.1f;
        engine = std::make_unique<Engine>(config);
        root = &UIRoot::Create(engine->Scene());
    }
    void TearDown() override { engine.reset(); }
    // The fields are spliced in right after a comma, so they must be non-empty and carry no
    // trailing comma of their own. Errors from parsing or instantiating pass through to the
    // caller.
    SceneObject& Make(const char* fields) {
        auto made = ObjectTemplate::FromJsonText(
            std::string(R"({"name": "Ring", "components": [{"type": "UISprite", "size": [10, 10]},
                                                          {"type": "UIPlayOnce", )") +
                fields + "}]}",
            "test/Ring");
        return engine->Scene().Instantiate(*made, &root->Object());
    }

    std::unique_ptr<Engine> engine;
    UIRoot* root = nullptr;
};

TEST_F(UIPlayOnceTest, GrowsAndFadesOverItsDurationThenRemovesItsObject) {
    struct Case {
        const char* fields;
        float scales[4];  // at creation, then after 0.1, 0.2, 0.3 s
        float alphas[4];
    };
    // After one frame t = 0.1 / 0.4 = 0.25. The linear scale is then 1 + 2 x 0.25 = 1.5, and the
    // eased one 16 x (1 - 0.75 x 0.75) = 7.
    const Case cases[] = {
        {R"("duration": 0.4, "fromScale": 1, "toScale": 3, "fromAlpha": 1, "toAlpha": 0)",
         {1.0f, 1.5f, 2.0f, 2.5f},
         {1.0f, 0.75f, 0.5f, 0.25f}},
        // Ease-out: the scale covers 1 - (1 - t)^2 of its way; the alpha stays linear.
        {R"("duration": 0.4, "fromScale": 0, "toScale": 16, "fromAlpha": 0.8, "toAlpha": 0, "easeOut": true)",
         {0.0f, 7.0f, 12.0f, 15.0f},
         {0.8f, 0.6f, 0.4f, 0.2f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        SceneObject& ring = Make(c.fields);
        // The object is looked up by id because the reference dangles once the effect has removed
        // it. The sprite pointer is likewise used only after the lookup has succeeded.
        const ObjectId id = ring.Id();
        UISprite* sprite = ring.GetComponent<UISprite>();
        // The check comes before the frame runs, so round 0 sees the state at creation, and the
        // fourth RunFrame reaches 0.4 s and ends the effect.
        for (int frame = 0; frame < 4; ++frame) {
            SceneObject* alive = engine->Scene().Find(id);
            ASSERT_NE(alive, nullptr) << frame;
            EXPECT_NEAR(alive->GetTransform().LocalScale().x, c.scales[frame], 1e-4f) << frame;
            EXPECT_NEAR(alive->GetTransform().LocalScale().y, c.scales[frame], 1e-4f) << frame;
            EXPECT_NEAR(sprite->Alpha(), c.alphas[frame], 1e-4f) << frame;
            engine->RunFrame();
        }
        EXPECT_EQ(engine->Scene().Find(id), nullptr) << "gone at the end of the frame it finished in";
    }
}

TEST_F(UIPlayOnceTest, PlaysOnWhileTheGameIsPaused) {
    // The time scale is global, so it is set back before the check and does not leak into other
    // tests. Two frames of 0.1 s use up the duration although scaled time stands still.
    Time::SetTimeScale(0.0f);
    const ObjectId id = Make(R"("duration": 0.2)").Id();
    engine->RunFrame();
    engine->RunFrame();
    Time::SetTimeScale(1.0f);
    EXPECT_EQ(engine->Scene().Find(id), nullptr);
}

TEST_F(UIPlayOnceTest, ADurationOfNothingOrAnUnknownFieldIsRefused) {
    // The throw may come from either step inside Make. Refusing unknown fields means a misspelt
    // one is reported instead of being silently left at its default.
    EXPECT_THROW(Make(R"("duration": 0)"), std::runtime_error);
    EXPECT_THROW(Make(R"("duration": 1, "loop": true)"), std::runtime_error);
}

}  // namespace
}  // namespace platform
