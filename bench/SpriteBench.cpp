// The sprite paths of a battle frame: every unit of one troop type and side rebuilt into one
// dynamic mesh (16,250 quads, the most one mesh holds), and a frame of 5,000 depth-sorted quads
// over three materials on the offscreen backend. Budgets: the rebuild and submit under 1 ms of
// CPU, the sorted frame under 2 ms with one draw call per material, and no allocation per quad.
// Run with `./game bench Sprite`.
#include <benchmark/benchmark.h>

#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "counting/AllocationCount.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/SceneManager.h"

namespace {

using namespace platform;

constexpr size_t MESH_QUADS = 16250;
constexpr size_t SORTED_QUADS = 5000;
constexpr int MATERIALS = 3;

// One picture of an animation: its quad corners in the unit's frame (the index pattern's
// order) and the atlas cell.
struct Frame {
    Vec3 corners[4];
    Vec2 uvs[4];
};

struct Unit {
    Vec3 position;
    Quat rotation;
    Color32 color;
    int frame;
};

std::vector<Frame> MakeFrames() {
    std::vector<Frame> frames;
    for (int i = 0; i < 24; ++i) {
        const float w = 1.0f + 0.02f * i, h = 0.8f, ox = 0.01f * i, oy = 0.0f;
        const float u = (i % 6) / 6.0f, v = (i / 6) / 4.0f, du = 1.0f / 6.0f, dv = 0.25f;
        frames.push_back({{{ox - w / 2, oy - h / 2, 0},
                           {ox + w / 2, oy + h / 2, 0},
                           {ox + w / 2, oy - h / 2, 0},
                           {ox - w / 2, oy + h / 2, 0}},
                          {{u, v}, {u + du, v + dv}, {u + du, v}, {u, v + dv}}});
    }
    return frames;
}

std::vector<Unit> MakeUnits(size_t count) {
    std::vector<Unit> units;
    units.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const float angle = static_cast<float>(i % 360);
        units.push_back(
            {{static_cast<float>(i % 130) * 0.4f - 26.0f, static_cast<float>(i / 130) * 0.4f - 25.0f, 57.7f},
             glm::angleAxis(glm::radians(angle), Vec3(0, 0, 1)),
             Color32{255, static_cast<uint8_t>(i % 256), 200, 255},
             static_cast<int>(i % 24)});
    }
    return units;
}

// What the unit animation does every frame: a 4-vertex rotation and translation per unit,
// written straight into the mesh's own vertex array.
void RebuildUnits(Mesh& mesh, std::vector<Unit>& units, const std::vector<Frame>& frames) {
    auto vertices = mesh.ResizeVertices(units.size() * 4);
    Vertex* out = vertices.data();
    for (Unit& unit : units) {
        unit.position.x += 0.001f;  // the army moves: every frame's data is new
        unit.frame = (unit.frame + 1) % 24;
        const Frame& f = frames[static_cast<size_t>(unit.frame)];
        const glm::mat3 r = glm::mat3_cast(unit.rotation);
        for (int i = 0; i < 4; ++i) *out++ = {r * f.corners[i] + unit.position, f.uvs[i], unit.color};
    }
    if (mesh.IndexCount() != units.size() * 6) mesh.SetQuadIndices(units.size());
}

struct Stage {
    std::unique_ptr<Engine> engine;
    Camera* camera = nullptr;

    explicit Stage(BackendChoice backend) {
        EngineConfig config;
        config.backend = backend;
        config.fixedStep = 1.0f / 60.0f;
        engine = std::make_unique<Engine>(config);
        camera = &engine->Scene().CreateObject("BattleCamera").AddComponent<Camera>();
        camera->SetOrthographicSize(24.0f);
    }
    std::shared_ptr<Mesh> AddMesh(const char* name, std::shared_ptr<Material> material) {
        auto mesh = std::make_shared<Mesh>();
        mesh->MarkDynamic();
        MeshRenderer& renderer = engine->Scene().CreateObject(name).AddComponent<MeshRenderer>();
        renderer.SetMesh(mesh);
        renderer.SetMaterial(std::move(material));
        return mesh;
    }
};

std::shared_ptr<Material> AtlasMaterial(int seed) {
    auto atlas = std::make_shared<Texture>(64, 64, "atlas");
    atlas->Fill({static_cast<uint8_t>(80 * seed), 200, 255, 255});
    atlas->Apply();
    auto material = std::make_shared<Material>(Shader::SPRITE);
    material->SetMainTexture(atlas);
    return material;
}

bool BackendMissing(benchmark::State& state, const Stage& stage, BackendChoice wanted) {
    if (wanted == BackendChoice::Headless && stage.engine->Kind() != BackendKind::Headless) {
        state.SkipWithError("no EGL offscreen context on this machine");
        return true;
    }
    return false;
}

// Rebuild one full unit mesh and hand it to the renderer (range(0): 0 null device, 1 offscreen GLES).
void BM_SpriteMeshRebuild16250(benchmark::State& state) {
    const BackendChoice backend = state.range(0) == 0 ? BackendChoice::Null : BackendChoice::Headless;
    Stage stage(backend);
    if (BackendMissing(state, stage, backend)) return;
    auto mesh = stage.AddMesh("UnitTexAnim", AtlasMaterial(1));
    auto frames = MakeFrames();
    auto units = MakeUnits(MESH_QUADS);
    Renderer& renderer = stage.engine->GetRenderer();
    SceneManager& scene = stage.engine->Scene();
    for (int warm = 0; warm < 3; ++warm) {
        RebuildUnits(*mesh, units, frames);
        renderer.RenderFrame(scene, 1280, 720);
    }
    const uint64_t allocationsBefore = testsupport::AllocationCount();
    for (auto _ : state) {
        RebuildUnits(*mesh, units, frames);
        renderer.RenderFrame(scene, 1280, 720);
    }
    const double frames_ = static_cast<double>(state.iterations());
    state.counters["allocs/frame"] =
        static_cast<double>(testsupport::AllocationCount() - allocationsBefore) / frames_;
    state.counters["draws"] = renderer.LastFrameStats().drawCalls;
    state.counters["quads"] = static_cast<double>(MESH_QUADS);
    state.counters["uploads"] = renderer.LastFrameStats().meshUploads;
    state.SetLabel(backend == BackendChoice::Null ? "null device" : "offscreen GLES");
}
BENCHMARK(BM_SpriteMeshRebuild16250)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A whole engine frame of 5,000 quads at scattered depths over three materials, each material's
// quads in one mesh sorted far to near for this camera (range(0): 0 null device, 1 offscreen GLES).
void BM_SpriteDepthSortedFrame5000(benchmark::State& state) {
    const BackendChoice backend = state.range(0) == 0 ? BackendChoice::Null : BackendChoice::Headless;
    Stage stage(backend);
    if (BackendMissing(state, stage, backend)) return;
    std::shared_ptr<Mesh> meshes[MATERIALS];
    const char* names[MATERIALS] = {"Floor", "Units", "Ceiling"};
    for (int m = 0; m < MATERIALS; ++m) {
        meshes[m] = stage.AddMesh(names[m], AtlasMaterial(m));
        meshes[m]->SetSortQuadsByDepth(true);
    }
    uint32_t lcg = 12345;
    auto next = [&lcg] {
        lcg = lcg * 1664525u + 1013904223u;
        return static_cast<float>(lcg >> 8) / static_cast<float>(1u << 24);
    };
    const size_t perMesh = SORTED_QUADS / MATERIALS + 1;
    auto fill = [&] {
        size_t written = 0;
        for (int m = 0; m < MATERIALS; ++m) {
            const size_t quads = std::min(perMesh, SORTED_QUADS - written);
            auto vertices = meshes[m]->ResizeVertices(quads * 4);
            for (size_t q = 0; q < quads; ++q) {
                const float x = next() * 80.0f - 40.0f, y = next() * 46.0f - 23.0f, z = 57.0f + next() * 2.0f;
                const Color32 c{255, 255, 255, 200};
                Vertex* v = &vertices[q * 4];
                v[0] = {{x - 0.5f, y - 0.5f, z}, {0, 0}, c};
                v[1] = {{x + 0.5f, y + 0.5f, z}, {1, 1}, c};
                v[2] = {{x + 0.5f, y - 0.5f, z}, {1, 0}, c};
                v[3] = {{x - 0.5f, y + 0.5f, z}, {0, 1}, c};
            }
            if (meshes[m]->IndexCount() != quads * 6) meshes[m]->SetQuadIndices(quads);
            written += quads;
        }
    };
    for (int warm = 0; warm < 3; ++warm) {
        fill();
        stage.engine->RunFrame();
    }
    const uint64_t allocationsBefore = testsupport::AllocationCount();
    for (auto _ : state) {
        fill();
        stage.engine->RunFrame();
    }
    const RenderStats& stats = stage.engine->GetRenderer().LastFrameStats();
    state.counters["allocs/frame"] = static_cast<double>(testsupport::AllocationCount() - allocationsBefore) /
                                     static_cast<double>(state.iterations());
    state.counters["draws"] = stats.drawCalls;
    state.counters["quads"] = static_cast<double>(SORTED_QUADS);
    state.SetLabel(backend == BackendChoice::Null ? "null device" : "offscreen GLES");
}
BENCHMARK(BM_SpriteDepthSortedFrame5000)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
