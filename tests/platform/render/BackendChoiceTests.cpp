// Which backend start-up picks, and that the null and offscreen backends run one code path.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/backend/BackendFactory.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/SceneManager.h"

namespace platform {
namespace {

// Sets environment variables for one test and puts the old values back.
class Environment {
public:
    void Set(const char* name, std::optional<std::string> value) {
        // Only the first Set of a name records the old value. SetUp removes DISPLAY and a test may
        // then set it to ":987"; the saved value stays the one from before the test, not the
        // removed state in between.
        if (saved_.count(name) == 0) {
            const char* old = std::getenv(name);
            // The text is copied because the pointer from getenv may go stale once the variable is
            // changed. A variable that did not exist is kept as nullopt.
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    // Runs when the fixture is destroyed, so the next test sees the original environment even if
    // this one failed. Names that were unset before are unset again, not left as empty strings.
    ~Environment() {
        for (const auto& [name, value] : saved_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

class BackendChoiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both variables must go: a leftover one from the developer's desktop would make a display
        // look available.
        env.Set("DISPLAY", std::nullopt);
        env.Set("WAYLAND_DISPLAY", std::nullopt);
        env.Set("SDL_VIDEODRIVER", std::string("x11"));  // no other driver may open a window behind our back
    }
    Environment env;
};

TEST_F(BackendChoiceTest, WithoutADisplayAutoAndHeadlessGoOffscreen) {
    EXPECT_FALSE(BackendFactory::DisplayAvailable());
    struct Case {
        BackendChoice choice;
        BackendKind expected;
    };
    for (Case c : {Case{BackendChoice::Auto, BackendKind::Headless},
                   Case{BackendChoice::Headless, BackendKind::Headless},
                   Case{BackendChoice::Null, BackendKind::Null}}) {
        auto backend = BackendFactory::Create(c.choice, 64, 32, "test");
        ASSERT_NE(backend, nullptr);
        EXPECT_EQ(backend->Kind(), c.expected);
        EXPECT_EQ(backend->ScreenWidth(), 64);
        EXPECT_EQ(backend->ScreenHeight(), 32);
    }
    // A window asked for by name is an error when there is no display; only Auto may settle for
    // offscreen.
    EXPECT_THROW(BackendFactory::Create(BackendChoice::Window, 64, 32, "test"), std::runtime_error);
}

TEST_F(BackendChoiceTest, ADisplayThatCannotBeOpenedFallsBackToOffscreen) {
    // Setting the variable is enough for DisplayAvailable to say yes, though no server is expected
    // at that number. Create has to find out by trying, and then fall back.
    env.Set("DISPLAY", std::string(":987"));
    EXPECT_TRUE(BackendFactory::DisplayAvailable());
    auto backend = BackendFactory::Create(BackendChoice::Auto, 64, 32, "test");
    EXPECT_EQ(backend->Kind(), BackendKind::Headless);
}

// The same scene on both headless backends: the same draws counted, pixels only offscreen.
TEST_F(BackendChoiceTest, NullAndOffscreenDrawTheSameSceneAlike) {
    // Index 0 holds the null backend's results and index 1 the offscreen one's. They are copied
    // out because each pass destroys its engine before the comparison.
    RenderStats counted[2];
    Image pictures[2];
    const BackendChoice choices[2] = {BackendChoice::Null, BackendChoice::Headless};
    for (int i = 0; i < 2; ++i) {
        EngineConfig config;
        config.backend = choices[i];
        config.screenWidth = 64;
        config.screenHeight = 64;
        config.fixedStep = 0.02f;
        Engine engine(config);
        Camera& camera = engine.Scene().CreateObject("Camera").AddComponent<Camera>();
        camera.SetBackgroundColor({0, 1, 0, 1});
        auto mesh = std::make_shared<Mesh>();
        const Color32 white{255, 255, 255, 255};
        mesh->AddQuad({{-1, -1, 10}, {0, 0}, white}, {{1, 1, 10}, {1, 1}, white},
                      {{1, -1, 10}, {1, 0}, white}, {{-1, 1, 10}, {0, 1}, white});
        // Two objects share one mesh but have a material each, which is why two draw calls are
        // expected below.
        for (const char* name : {"a", "b"}) {
            MeshRenderer& renderer = engine.Scene().CreateObject(name).AddComponent<MeshRenderer>();
            renderer.SetMesh(mesh);
            renderer.SetMaterial(std::make_shared<Material>(Shader::SPRITE));
        }
        engine.Run(2);
        counted[i] = engine.GetRenderer().LastFrameStats();
        pictures[i] = engine.GetRenderer().ReadScreen();
    }
    EXPECT_EQ(counted[0].drawCalls, 2);
    EXPECT_EQ(counted[1].drawCalls, counted[0].drawCalls);
    EXPECT_EQ(counted[1].triangles, counted[0].triangles);
    EXPECT_EQ(counted[1].meshUploads, counted[0].meshUploads);
    // The null backend still returns a picture of full size, so reading a pixel from it is valid;
    // a wrong size ends the test before that.
    ASSERT_EQ(pictures[0].width, 64);
    EXPECT_EQ(pictures[0].At(32, 32), (Color32{0, 0, 0, 0}));  // the null device draws nothing
    EXPECT_EQ(pictures[1].At(32, 32), (Color32{255, 255, 255, 255}));
    EXPECT_EQ(pictures[1].At(1, 1), (Color32{0, 255, 0, 255}));
}

}  // namespace
}  // namespace platform
