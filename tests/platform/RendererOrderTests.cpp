/*
 * Checks which draws the renderer sends to the device and in what order. A fixture fills a scene
 * with cameras and quads, renders a frame into a device that records passes and draws, and
 * translates the recorded meshes back into object names. Cameras keep their default pose, from
 * which a larger z is farther away. The tests cover sorting by queue, material, depth and sorting
 * order, then filtering, submesh merging, camera passes and mesh uploads.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/backend/NullRenderDevice.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "platform/runtime/Screen.h"
#include "platform/scene/SceneManager.h"

namespace platform {
namespace {

// Keeps what the renderer asked for, in order, and counts like the null device.
class RecordingDevice : public NullRenderDevice {
public:
    // The pointers serve to compare identity, so what they point to must stay alive until the
    // checks are done. The indices are copied because the draw call lends them only as a view.
    struct Seen {
        const Mesh* mesh;
        const Material* material;
        uint32_t start, count;
        std::vector<uint32_t> indices;
        const RenderTarget* target;
    };
    void BeginPass(const PassDesc& pass) override {
        passes.push_back(pass);
        NullRenderDevice::BeginPass(pass);
    }
    void Draw(const DrawCall& draw) override {
        // The target is taken from the most recent pass, so a Draw is valid only after a
        // BeginPass. With no pass recorded, back() would be undefined.
        draws.push_back({draw.mesh, draw.material, draw.indexStart, draw.indexCount,
                         std::vector<uint32_t>(draw.indices.begin(), draw.indices.end()),
                         passes.back().target});
        NullRenderDevice::Draw(draw);
    }
    std::vector<PassDesc> passes;
    std::vector<Seen> draws;
};

// A quad of side 1 at z = 0 in its own frame.
std::shared_ptr<Mesh> Quad() {
    auto mesh = std::make_shared<Mesh>();
    const Color32 white{255, 255, 255, 255};
    // The corners are given as bottom left, top right, bottom right, top left. With the index
    // pattern 0, 1, 2, 1, 0, 3 the two triangles share the diagonal between the first two corners.
    mesh->AddQuad({{-0.5f, -0.5f, 0}, {0, 0}, white}, {{0.5f, 0.5f, 0}, {1, 1}, white},
                  {{0.5f, -0.5f, 0}, {1, 0}, white}, {{-0.5f, 0.5f, 0}, {0, 1}, white});
    return mesh;
}

class RendererOrder : public ::testing::Test {
protected:
    // The device is declared before the renderer and is therefore constructed first. Screen size
    // is global state, so it is set again for each test.
    RendererOrder() : renderer(device) { Screen::SetSize(1280, 720); }

    Camera& AddCamera(int depth = 0) {
        Camera& camera = scene.CreateObject("Camera").AddComponent<Camera>();
        camera.SetDepth(depth);
        camera.SetOrthographicSize(30);
        return camera;
    }
    MeshRenderer& AddQuad(const char* name, float z, std::shared_ptr<const Material> material,
                          std::shared_ptr<Mesh> mesh = nullptr) {
        SceneObject& object = scene.CreateObject(name);
        object.GetTransform().SetPosition({0, 0, z});
        MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
        // A null mesh means a fresh quad of its own, which lets DrawnNames tell objects apart. A
        // mesh that exists but is empty is passed on as it is.
        renderer.SetMesh(mesh ? mesh : Quad());
        renderer.SetMaterial(std::move(material));
        return renderer;
    }
    // Finds names by comparing mesh pointers. A mesh drawn twice gives its name twice, and listed
    // renderers sharing one mesh would all be named for each draw, so tests using this give their
    // objects separate meshes.
    std::vector<std::string> DrawnNames() {
        std::vector<std::string> names;
        for (const auto& d : device.draws)
            for (const MeshRenderer* r : scene.Listed<MeshRenderer>())
                if (r->GetMesh().get() == d.mesh) names.push_back(r->Object().Name());
        return names;
    }
    void Render() {
        // The recording is cleared first, so the checks after a call see one frame only.
        device.draws.clear();
        device.passes.clear();
        renderer.RenderFrame(scene, 1280, 720);
    }

    SceneManager scene;
    RecordingDevice device;
    Renderer renderer;
    std::shared_ptr<Material> sprite = std::make_shared<Material>(Shader::SPRITE);
    std::shared_ptr<Material> sprite2 = std::make_shared<Material>(Shader::SPRITE);
    std::shared_ptr<Material> opaque = std::make_shared<Material>(Shader::UNLIT_TEXTURE);
    std::shared_ptr<Material> opaque2 = std::make_shared<Material>(Shader::UNLIT_TEXTURE);
    std::shared_ptr<Material> ui = std::make_shared<Material>(Shader::UI);
};

TEST_F(RendererOrder, TransparentDrawsGoFarToNearWhateverTheEnableOrder) {
    AddCamera();
    AddQuad("troop", 57.7f, sprite);
    AddQuad("dead", 59.0f, sprite2);
    AddQuad("disc", 57.9f, sprite);
    AddQuad("hit", 57.4f, sprite2);
    Render();
    // Expected by depth: 59.0, 57.9, 57.7, 57.4. The two materials are mixed across these depths,
    // so grouping by material first would give a different order.
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"dead", "disc", "troop", "hit"}));
}

TEST_F(RendererOrder, OpaqueDrawsGroupByMaterialThenNearFirst) {
    AddCamera();
    AddQuad("a-far", 59.0f, opaque);
    AddQuad("b-near", 57.0f, opaque2);
    AddQuad("a-near", 57.5f, opaque);
    AddQuad("b-far", 58.0f, opaque2);
    Render();
    // Groups follow the material id, and the test asks which id is lower instead of assuming it.
    // Depth alone would give b-near (57.0), a-near (57.5), b-far (58.0), a-far (59.0), which
    // matches neither expected list.
    const bool aFirst = opaque->Id() < opaque2->Id();
    std::vector<std::string> expected = aFirst
                                            ? std::vector<std::string>{"a-near", "a-far", "b-near", "b-far"}
                                            : std::vector<std::string>{"b-near", "b-far", "a-near", "a-far"};
    EXPECT_EQ(DrawnNames(), expected);
}

TEST_F(RendererOrder, QueuesThenSortingOrderBeforeDepthForOverlays) {
    // The opaque queue comes first, then the sprite queue, then the UI queue. Inside the UI queue
    // the panel leads with order 1. The icon at z = 1 is farther than the label at z = 0, so
    // sorting the tie by depth would wrongly put it first.
    AddCamera();
    AddQuad("label", 0.0f, ui).SetSortingOrder(2);
    AddQuad("panel", 5.0f, ui).SetSortingOrder(1);
    AddQuad("icon", 1.0f, ui).SetSortingOrder(2);  // same order as the label: enabled later, drawn later
    AddQuad("ground", 60.0f, opaque);
    AddQuad("unit", 57.7f, sprite);
    Render();
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"ground", "unit", "panel", "label", "icon"}));
}

TEST_F(RendererOrder, OnlyLiveRenderersOnSeenLayersAreDrawn) {
    Camera& camera = AddCamera();
    // The mask has only bit 0 set, so the object moved to layer 5 is skipped. The others stay on
    // their initial layer and drop out for the reason in their name.
    camera.SetCullingMask(1u << 0);
    AddQuad("seen", 57.0f, sprite);
    AddQuad("other-layer", 57.0f, sprite).Object().SetLayer(5);
    AddQuad("inactive", 57.0f, sprite).Object().SetActive(false);
    AddQuad("disabled", 57.0f, sprite).SetEnabled(false);
    AddQuad("no-material", 57.0f, nullptr);
    AddQuad("empty", 57.0f, sprite, std::make_shared<Mesh>());
    Render();
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"seen"}));
    // DrawnNames can name only renderers in the scene's list, so the count also rules out a draw
    // it could not match.
    EXPECT_EQ(renderer.LastFrameStats().drawCalls, 1);
}

TEST_F(RendererOrder, SubMeshesMergeWhenTheyShareAMaterial) {
    AddCamera();
    auto mesh = Quad();
    const Color32 white{255, 255, 255, 255};
    mesh->AddQuad({{1, 1, 0}, {0, 0}, white}, {{2, 2, 0}, {1, 1}, white}, {{2, 1, 0}, {1, 0}, white},
                  {{1, 2, 0}, {0, 1}, white});
    // Each part is a start and a count of indices: the first quad uses 0 to 5, the second 6 to 11.
    const SubMesh parts[] = {{0, 6}, {6, 6}};
    mesh->SetSubMeshes(parts);
    MeshRenderer& shared = AddQuad("shared", 57.0f, sprite, mesh);
    Render();
    ASSERT_EQ(device.draws.size(), 1u);
    // One material serves both parts, and since their index ranges touch, they go out as one draw
    // of 12. The item count is taken before merging and stays 2.
    EXPECT_EQ(device.draws[0].count, 12u);
    EXPECT_EQ(renderer.LastFrameStats().drawItems, 2);

    // With different materials the parts can no longer share a draw, so the second one starts at
    // index 6.
    shared.SetMaterials({sprite, sprite2});
    Render();
    ASSERT_EQ(device.draws.size(), 2u);
    EXPECT_EQ(device.draws[0].material, sprite.get());
    EXPECT_EQ(device.draws[1].start, 6u);
}

TEST_F(RendererOrder, QuadsOfASortedMeshAreDrawnFarToNear) {
    AddCamera();
    auto mesh = std::make_shared<Mesh>();
    const float depths[] = {57.7f, 59.0f, 57.4f, 57.9f};
    const Color32 white{255, 255, 255, 255};
    for (float z : depths)
        mesh->AddQuad({{0, 0, z}, {0, 0}, white}, {{1, 1, z}, {1, 1}, white}, {{1, 0, z}, {1, 0}, white},
                      {{0, 1, z}, {0, 1}, white});
    // The flag asks for sorting inside one mesh, where a single draw covers all the quads. The
    // object sits at z = 0, so the vertex depths are also the world depths.
    mesh->SetSortQuadsByDepth(true);
    AddQuad("particles", 0.0f, sprite, mesh);
    Render();
    ASSERT_EQ(device.draws.size(), 1u);
    const auto& drawn = device.draws[0].indices;
    ASSERT_EQ(drawn.size(), 24u);
    // Quads 1 (59), 3 (57.9), 0 (57.7), 2 (57.4), each keeping its own 0,1,2,1,0,3 pattern.
    const std::vector<uint32_t> expected = {4, 5, 6, 5, 4, 7, 12, 13, 14, 13, 12, 15,
                                            0, 1, 2, 1, 0, 3, 8,  9,  10, 9,  8,  11};
    EXPECT_EQ(drawn, expected);
    EXPECT_EQ(std::vector<uint32_t>(mesh->Indices().begin(), mesh->Indices().begin() + 6),
              (std::vector<uint32_t>{0, 1, 2, 1, 0, 3}));  // the mesh keeps its own order
}

TEST_F(RendererOrder, CamerasDrawInDepthOrderIntoTheirTargets) {
    Camera& ui = AddCamera(10);
    Camera& battle = AddCamera(0);
    auto target = std::make_shared<RenderTarget>(64, 32);
    Camera& shot = AddCamera(-5);
    shot.SetTargetTexture(target);
    shot.SetViewport({0.5f, 0.0f, 0.5f, 1.0f});
    AddQuad("unit", 57.0f, sprite);
    Render();
    ASSERT_EQ(device.passes.size(), 3u);
    // The camera with depth -5 draws first, although it was added last. Its viewport is a fraction
    // of its own 64 x 32 target: x = 0.5 * 64 = 32, width 32, full height 32.
    EXPECT_EQ(device.passes[0].target, target.get());
    EXPECT_EQ(device.passes[0].viewport, (RectInt{32, 0, 32, 32}));
    EXPECT_EQ(device.passes[1].viewport, (RectInt{0, 0, 1280, 720}));
    // One quad seen by three cameras makes three draws.
    EXPECT_EQ(device.draws.size(), 3u);
    EXPECT_EQ(renderer.LastFrameStats().cameras, 3);
    (void)ui;
    (void)battle;
}

TEST_F(RendererOrder, AnUnchangedMeshIsUploadedOnceAndAChangedOneEveryFrame) {
    AddCamera();
    auto still = Quad();
    auto moving = Quad();
    moving->MarkDynamic();
    AddQuad("still", 57.0f, sprite, still);
    AddQuad("moving", 58.0f, sprite, moving);
    Render();
    // Neither mesh has reached the device yet, so both are uploaded. In the second frame nothing
    // changed, and being marked dynamic alone must not cause another upload.
    EXPECT_EQ(renderer.LastFrameStats().meshUploads, 2);
    Render();
    EXPECT_EQ(renderer.LastFrameStats().meshUploads, 0);
    // Resizing to the same 4 vertices still counts as a change, because the caller may rewrite
    // them through the returned view.
    moving->ResizeVertices(4);
    Render();
    EXPECT_EQ(renderer.LastFrameStats().meshUploads, 1);
    // Triangles are counted for what is drawn, not for what is uploaded: two quads of two
    // triangles.
    EXPECT_EQ(renderer.LastFrameStats().triangles, 4);
}

}  // namespace
}  // namespace platform
