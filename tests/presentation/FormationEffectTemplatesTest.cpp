// The eight authored formation-change effects as the particle manager shows them: each loads,
// shows its own badge over the units at the formation's place, grows and fades, and is gone a
// little after 0.8 s of game time; upright from either side; held while the game is paused.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "battle/WarUtils.h"
#include "platform/Resources.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PlayOnce.h"
#include "platform/render/Texture.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Time.h"
#include "platform/scene/SceneManager.h"
#include "presentation/WarParticleManager.h"

namespace presentation {
namespace {

using platform::SceneObject;
using platform::Vec3;

// Plays the formation effects frame by frame on the null backend and watches their badge's place,
// size, tint and lifetime. The manager loads its templates in SetUp; a test then calls
// ApplyWarDatas to choose the viewing side and ShowFormParticle to put an instance in the scene.
// The manager hands back no handle, so Shown finds the instance by its name among the scene roots.
// Time moves only through RunFrame at a fixed step, which turns frame counts into exact spans of
// game time.
constexpr int kEffects = 8;
// At this step 20 frames are a third of a second, 60 are one second and 120 are two.
constexpr float kFrame = 1.0f / 60.0f;
const Vec3 kPlace{12.5f, -7.5f, battle::WarUtils::FORM_PARTICLE_POS_Z};

class FormationEffectTemplatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::EngineConfig config;
        config.backend = platform::BackendChoice::Null;
        config.fixedStep = kFrame;
        engine = std::make_unique<platform::Engine>(config);
        particles = std::make_unique<WarParticleManager>();
        // The templates must be loaded before ShowFormParticle, which the tests call without
        // loading anything themselves.
        particles->LoadFormParticleTemplates();
    }
    void TearDown() override {
        // The time scale is static, so a test that ends while paused would otherwise freeze the
        // next one.
        platform::Time::SetTimeScale(1.0f);
        // The manager is released while the engine it worked with still exists.
        particles.reset();
        engine.reset();
    }
    // The instance the manager made for effect `index` (it keeps no handle of its own).
    SceneObject* Shown(int index) const {
        // Destroyed objects are skipped, and the first match wins, so a test should have just one
        // live instance of an index at a time.
        for (SceneObject* root : engine->Scene().Roots())
            if (root->Name() == "F_" + std::to_string(index) && !root->IsDestroyed()) return root;
        return nullptr;
    }
    static platform::MeshRenderer& Badge(SceneObject& root) {
        auto* renderer = root.GetComponentInChildren<platform::MeshRenderer>();
        EXPECT_NE(renderer, nullptr);
        return *renderer;
    }
    static platform::Material& BadgeMaterial(SceneObject& root) { return *Badge(root).OwnMaterial(); }

    std::unique_ptr<platform::Engine> engine;
    std::unique_ptr<WarParticleManager> particles;
};

TEST_F(FormationEffectTemplatesTest, EachShapeShowsItsBadgeOverTheUnitsThenGoesAfterItsFade) {
    particles->ApplyWarDatas(true);
    for (int index = 0; index < kEffects; ++index) {
        SCOPED_TRACE("F_" + std::to_string(index));
        particles->ShowFormParticle(index, kPlace);
        SceneObject* root = Shown(index);
        ASSERT_NE(root, nullptr) << "the template is missing or did not load";
        ASSERT_NE(root->GetComponent<platform::PlayOnce>(), nullptr);
        // The id is kept because the root pointer must not be used once the effect has removed
        // itself; looking up an id that is gone gives null.
        const platform::ObjectId id = root->Id();
        platform::MeshRenderer& badge = Badge(*root);
        // The badge number has to match the effect number, so two templates with swapped pictures
        // fail here.
        EXPECT_EQ(badge.Materials().at(0)->MainTexture(),
                  platform::Resources::Instance().LoadTexture("Particles/Form_" + std::to_string(index)));

        const Vec3 at = badge.Object().GetTransform().Position();
        EXPECT_NEAR(at.x, kPlace.x, 1e-4f);
        EXPECT_NEAR(at.y, kPlace.y, 1e-4f);
        EXPECT_GT(at.z, 57.2f) << "in front of the ceiling effects' far edge";
        EXPECT_LT(at.z, 57.7f) << "in front of the units";
        EXPECT_NEAR(badge.Object().GetTransform().LossyScale().x, 4.0f, 0.5f) << "about four cells at first";

        platform::Material& material = BadgeMaterial(*root);
        const platform::Color tint = material.GetColor(platform::Material::COLOR);
        EXPECT_GT(tint.a, 0.9f);
        EXPECT_TRUE(tint.r >= tint.g && tint.g >= tint.b && tint.b > 0.6f) << "warm white";

        // Starting the size at 0 lets the first pass through the loop succeed whatever the first
        // size is.
        float lastAlpha = tint.a, lastSize = 0.0f;
        int frames = 0;
        // The badge and material are read only while the object is still found. The limit of 120
        // frames ends the loop for an effect that never goes, and the one second check below then
        // fails.
        while (engine->Scene().Find(id) != nullptr && frames < 120) {
            const float size = badge.Object().GetTransform().LossyScale().x;
            const float alpha = material.GetColor(platform::Material::COLOR).a;
            EXPECT_GE(size, lastSize) << frames;
            EXPECT_LE(alpha, lastAlpha) << frames;
            lastSize = size;
            lastAlpha = alpha;
            // The frame runs after the readings, so when the object disappears the last size and
            // alpha are those of its final visible frame.
            engine->RunFrame();
            ++frames;
        }
        EXPECT_NEAR(lastSize, 7.0f, 0.5f) << "about seven cells at the end";
        EXPECT_LT(lastAlpha, 0.05f) << "faded out before it goes";
        // Together the two bounds allow about 36 to 60 frames.
        EXPECT_GE(frames * kFrame, 0.6f);
        EXPECT_LE(frames * kFrame, 1.0f) << "it removes itself within a second";
        EXPECT_EQ(Shown(index), nullptr);
    }
}

TEST_F(FormationEffectTemplatesTest, InstancesShownTogetherFadeApartAndStayUprightFromTheOtherSide) {
    particles->ApplyWarDatas(false);  // the local player commands the opponent's side
    particles->ShowFormParticle(3, kPlace);
    // The first effect gets a third of a second's lead, long enough for its fade to show.
    for (int i = 0; i < 20; ++i) engine->RunFrame();
    particles->ShowFormParticle(6, kPlace + Vec3(7, 0, 0));
    SceneObject* older = Shown(3);
    SceneObject* newer = Shown(6);
    ASSERT_TRUE(older && newer);
    // With one shared material, fading the older effect would fade the newer one as well.
    EXPECT_NE(&BadgeMaterial(*older), &BadgeMaterial(*newer));
    // The older badge must be more than 0.2 lower in alpha, not merely a little lower.
    EXPECT_LT(BadgeMaterial(*older).GetColor(platform::Material::COLOR).a,
              BadgeMaterial(*newer).GetColor(platform::Material::COLOR).a - 0.2f);
    // Turned half round with the view: local +x points to world -x, the depth unchanged.
    const SceneObject& badge = Badge(*newer).Object();
    // A w of 0 makes this a direction, so the object's position does not enter the result.
    const Vec3 right = badge.GetTransform().LocalToWorld() * platform::Vec4(1, 0, 0, 0);
    EXPECT_LT(right.x, 0.0f);
    // The vector still carries the badge's scale, so the tolerance is taken relative to its length
    // along x.
    EXPECT_NEAR(right.y, 0.0f, 1e-3f * std::abs(right.x));
    EXPECT_NEAR(badge.GetTransform().Position().z, Badge(*older).Object().GetTransform().Position().z, 1e-4f);
}

TEST_F(FormationEffectTemplatesTest, APausedGameHoldsTheEffect) {
    particles->ApplyWarDatas(true);
    particles->ShowFormParticle(0, kPlace);
    // Paused only after the effect is shown, so its clock is held at the very start.
    platform::Time::SetTimeScale(0.0f);
    // Two seconds of frames are more than twice the effect's normal life, so it is still there
    // only if it follows game time.
    for (int i = 0; i < 120; ++i) engine->RunFrame();
    SceneObject* root = Shown(0);
    ASSERT_NE(root, nullptr);
    EXPECT_GT(BadgeMaterial(*root).GetColor(platform::Material::COLOR).a, 0.9f);
    platform::Time::SetTimeScale(1.0f);
    // One second at normal speed is enough for the whole effect to play from where it was held.
    for (int i = 0; i < 60; ++i) engine->RunFrame();
    EXPECT_EQ(Shown(0), nullptr);
}

}  // namespace
}  // namespace presentation
