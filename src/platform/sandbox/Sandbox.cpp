/*
 * Builds a demonstration scene from code and runs an engine on it. Run makes the engine, registers
 * the scene, loads it by name, runs the frames and then reads statistics and, if asked, the
 * screen, all while that engine still lives. The scene is split by layers: the battle camera draws
 * layer 0, the model camera draws layer 6 into a render target, and the optional overlay camera
 * draws layer 5, where a quad shows that target. Movement comes from the game clock, so a fixed
 * step gives the same positions at the same frame.
 */
#include "platform/sandbox/Sandbox.h"

#include <cmath>
#include <fstream>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "platform/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"
#include "platform/runtime/Screen.h"
#include "platform/runtime/Time.h"
#include "platform/scene/SceneManager.h"

namespace platform {
namespace {

constexpr int UI_LAYER = 5;
constexpr int MODEL_LAYER = 6;
constexpr int UNITS = 2000;
constexpr int SPARKS = 300;

// A soft disc on transparent black: the sandbox's only picture.
std::shared_ptr<Texture> DiscTexture(Color32 tint) {
    auto texture = std::make_shared<Texture>(32, 32, "sandbox disc");
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Maps pixel centres to -1..1 across the picture: x = 0 gives 0.5 / 16 - 1 = -0.96875,
            // and x = 31 gives +0.96875.
            const float dx = (x + 0.5f) / 16.0f - 1.0f, dy = (y + 0.5f) / 16.0f - 1.0f;
            // Alpha is full up to 5/6 of the radius, then falls evenly to 0 at the rim: a distance
            // of 0.9 gives (1 - 0.9) * 6 = 0.6.
            const float edge = std::clamp((1.0f - std::sqrt(dx * dx + dy * dy)) * 6.0f, 0.0f, 1.0f);
            texture->SetPixel(x, y, {tint.r, tint.g, tint.b, static_cast<uint8_t>(edge * tint.a)});
        }
    texture->Apply();
    return texture;
}

// Each corner is turned about the origin before the centre is added, so the square spins in place
// instead of circling the world's origin. The turn is in radians.
void AddSquare(Mesh& mesh, Vec3 centre, float half, float turn, Color32 color) {
    const glm::mat3 r = glm::mat3_cast(glm::angleAxis(turn, Vec3(0, 0, 1)));
    auto corner = [&](float x, float y) { return r * Vec3(x * half, y * half, 0) + centre; };
    mesh.AddQuad({corner(-1, -1), {0, 0}, color}, {corner(1, 1), {1, 1}, color},
                 {corner(1, -1), {1, 0}, color}, {corner(-1, 1), {0, 1}, color});
}

// Rebuilds its own mesh every frame: marching units, or drifting translucent sparks.
class Swarm : public Component {
public:
    Swarm(int count, bool sparks) : count_(count), sparks_(sparks) {}

protected:
    void OnCreate() override {
        mesh_ = std::make_shared<Mesh>();
        mesh_->MarkDynamic();
        // Sparks are translucent and lie at different depths, so their quads need ordering; the
        // units all share depth 57.7 and have none to sort by.
        mesh_->SetSortQuadsByDepth(sparks_);
        auto material = std::make_shared<Material>(Shader::SPRITE);
        material->SetMainTexture(
            DiscTexture(sparks_ ? Color32{255, 200, 80, 160} : Color32{255, 255, 255, 255}));
        MeshRenderer& renderer = Object().AddComponent<MeshRenderer>();
        renderer.SetMesh(mesh_);
        renderer.SetMaterial(material);
    }
    void Update() override {
        // Positions are worked out afresh from the game time and the index, with no state kept
        // between frames, so a time scale of 0 holds the swarm still.
        const float t = Time::GameTime();
        // Without this, every frame would add another count_ squares to those already in the mesh.
        mesh_->Clear();
        for (int i = 0; i < count_; ++i) {
            // Rows of 50: i = 123 lands in row 2, column 23, and 2000 units fill 40 rows. The
            // division has to stay an integer one.
            const float row = static_cast<float>(i / 50), column = static_cast<float>(i % 50);
            if (sparks_) {
                // The index sets the starting angle, the two radii (5 to 21 across, 4 to 14 up)
                // and the depth (57.0 to 58.9), so sparks follow different ellipses at one angular
                // speed.
                const float a = i * 2.399f + t * 0.3f;
                const Vec3 p(std::cos(a) * (5.0f + i % 17), std::sin(a) * (4.0f + i % 11),
                             57.0f + (i % 20) * 0.1f);
                AddSquare(*mesh_, p, 0.8f, 0.0f, {255, 255, 255, 255});
            } else {
                const Vec3 p(column * 0.8f - 20.0f + std::sin(t + row) * 2.0f, row * 0.8f - 16.0f, 57.7f);
                const Color32 side = i % 2 == 0 ? Color32{95, 143, 226, 255} : Color32{226, 95, 95, 255};
                AddSquare(*mesh_, p, 0.3f, t + i * 0.1f, side);
            }
        }
    }

private:
    int count_;
    bool sparks_;
    std::shared_ptr<Mesh> mesh_;
};

// Turns its object about the world's up axis.
class Spin : public Component {
protected:
    // One radian per second of scaled time, so the model stops turning while the time scale is 0.
    void Update() override {
        GetTransform().Rotate(glm::angleAxis(Time::DeltaTime(), Vec3(0, 1, 0)), Space::World);
    }
};

// The mesh is centred on its own origin and the place is given by the transform, so a component
// such as Spin turns the quad about its middle. The renderer is returned so that callers can set a
// sorting order or reach the object.
MeshRenderer& Quad(SceneManager& scene, const char* name, Vec3 centre, Vec2 size,
                   std::shared_ptr<Material> material, int layer = 0) {
    SceneObject& object = scene.CreateObject(name);
    object.SetLayer(layer);
    object.GetTransform().SetPosition(centre);
    auto mesh = std::make_shared<Mesh>();
    const Color32 white{255, 255, 255, 255};
    mesh->AddQuad({{-size.x / 2, -size.y / 2, 0}, {0, 0}, white},
                  {{size.x / 2, size.y / 2, 0}, {1, 1}, white}, {{size.x / 2, -size.y / 2, 0}, {1, 0}, white},
                  {{-size.x / 2, size.y / 2, 0}, {0, 1}, white});
    MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
    renderer.SetMesh(mesh);
    renderer.SetMaterial(std::move(material));
    return renderer;
}

std::shared_ptr<Material> Solid(std::string_view shader, Color color) {
    auto material = std::make_shared<Material>(shader);
    material->SetColor(Material::COLOR, color);
    return material;
}

std::shared_ptr<RenderTarget> BuildSandboxScene(SceneManager& scene, bool withOverlay) {
    Camera& battle = scene.CreateObject("BattleCamera").AddComponent<Camera>();
    battle.SetOrthographicSize(24.0f);
    battle.SetBackgroundColor({0.05f, 0.05f, 0.08f, 1});
    // Layer 0 alone: the spinning model (6) and the overlay quads (5) must not show up in the
    // battle view.
    battle.SetCullingMask(1u << 0);
    Quad(scene, "Ground", {0, 0, 60}, {70, 40}, Solid(Shader::UNLIT_TEXTURE, {0.25f, 0.4f, 0.2f, 1}));
    scene.CreateObject("Units").AddComponent<Swarm>(UNITS, false);
    scene.CreateObject("Sparks").AddComponent<Swarm>(SPARKS, true);

    // A perspective model view drawn into a target, shown on the overlay.
    auto target = std::make_shared<RenderTarget>(256, 256);
    SceneObject& modelCamera = scene.CreateObject("ModelCamera");
    modelCamera.GetTransform().SetPosition({0, 1, -6});
    Camera& model = modelCamera.AddComponent<Camera>();
    model.SetOrthographic(false);
    model.SetFieldOfView(40);
    // Below the overlay's depth of 10, because the overlay shows the picture this camera makes.
    model.SetDepth(-1);
    model.SetCullingMask(1u << MODEL_LAYER);
    model.SetTargetTexture(target);
    model.SetBackgroundColor({0.1f, 0.1f, 0.2f, 1});
    // Aimed after the position is set, since the direction to the origin depends on where the
    // camera stands.
    modelCamera.GetTransform().LookAt({0, 0, 0});
    Quad(scene, "Model", {0, 0, 0}, {2, 2}, Solid(Shader::UNLIT_TEXTURE, {0.9f, 0.6f, 0.1f, 1}), MODEL_LAYER)
        .Object()
        .AddComponent<Spin>();

    // Without the overlay the target is still drawn into, but showing it is up to the caller.
    if (!withOverlay) return target;
    SceneObject& uiObject = scene.CreateObject("UICamera");
    uiObject.SetLayer(UI_LAYER);
    Camera& ui = uiObject.AddComponent<Camera>();
    ui.SetOrthographicSize(360);
    ui.SetDepth(10);
    // Keeps the colours of the battle view, over which the panel is laid.
    ui.SetClear(ClearMode::DepthOnly);
    ui.SetCullingMask(1u << UI_LAYER);
    // Half the view's width in overlay units, taken from the screen size at build time. At 1280 x
    // 720 it is 640, so the 280-wide panel centred at 490 spans 350 to 630, 10 units from the
    // right edge.
    const float right = 360.0f * Screen::Width() / Screen::Height();
    Quad(scene, "Panel", {right - 150, 210, 1}, {280, 280}, Solid(Shader::UI, {0, 0, 0, 0.6f}), UI_LAYER)
        .SetSortingOrder(0);
    auto view = std::make_shared<Material>(Shader::UI);
    view->SetMainTexture(target->ColorTexture());
    // Shares the panel's place and depth, so sorting order 1 against 0 is what puts the picture on
    // top.
    Quad(scene, "ModelView", {right - 150, 210, 1}, {256, 256}, view, UI_LAYER).SetSortingOrder(1);
    return target;
}

}  // namespace

void Sandbox::RegisterScene(Engine& engine) {
    engine.Scene().RegisterScene(SCENE_NAME, [](SceneManager& scene) { BuildSandboxScene(scene, true); });
}

std::shared_ptr<RenderTarget> Sandbox::BuildScene(SceneManager& scene, bool withOverlay) {
    return BuildSandboxScene(scene, withOverlay);
}

int Sandbox::Run(const SandboxOptions& options) {
    EngineConfig config;
    config.backend = options.backend;
    config.title = "Formations - engine sandbox";
    Engine engine(config);
    const bool windowed = engine.Kind() == BackendKind::Window;
    // With no window, frames are not tied to measured time: the default 600 frames at 1/60 s make
    // 10 seconds of game time on any machine.
    if (!windowed) engine.Clock().SetFixedStep(1.0f / 60.0f);
    RegisterScene(engine);
    engine.Scene().LoadScene(SCENE_NAME);
    // A positive count wins on either kind of backend; 0 or less means no limit with a window and
    // 600 frames without one.
    const int64_t frames = engine.Run(options.frames > 0 ? std::optional<int64_t>(options.frames)
                                      : windowed         ? std::nullopt
                                                         : std::optional<int64_t>(600));
    const RenderStats& stats = engine.GetRenderer().LastFrameStats();
    Log(LogCategory::Load,
        "Sandbox - {} frames on the {} backend; last frame: {} cameras, {} draw calls, {} triangles", frames,
        BackendKindName(engine.Kind()), stats.cameras, stats.drawCalls, stats.triangles);
    if (!options.screenshot.empty()) {
        auto png = ImageCodec::EncodePng(engine.GetRenderer().ReadScreen());
        std::ofstream out(options.screenshot, std::ios::binary);
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        // The stream keeps its error state, so this one test covers a file that did not open as
        // well as a write that failed.
        if (!out) {
            Log(LogCategory::Load, "Sandbox - cannot write {}", options.screenshot);
            return 1;
        }
    }
    return 0;
}

}  // namespace platform
