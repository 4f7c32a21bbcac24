/*
 * Draws a frame as one pass per camera. DrawCamera gathers the visible sub-meshes into items_,
 * sorts pointers to them in order_ and merges neighbouring index ranges before issuing draws;
 * SortQuads reorders the quads inside a mesh that asks for it. These arrays are members reused
 * from one camera to the next, so their contents last only until the next use. RenderFrame and
 * RenderCamera reset the statistics first and store the result in last_ at the end, with the time
 * spent in calls wrapped by OnDevice.
 */
#include "platform/render/Renderer.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstring>

#include "platform/backend/RenderDevice.h"
#include "platform/model/SkinnedMeshRenderer.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Shader.h"
#include "platform/runtime/Screen.h"
#include "platform/scene/SceneManager.h"

namespace platform {

// One sub-mesh of one renderer, with its sort keys copied in so that comparing need not follow
// pointers. Mesh and material are borrowed from the renderer, which must keep them until the pass
// ends.
struct Renderer::Item {
    int queue;
    int sortingOrder;
    float depth;  // along the camera's view axis, of the renderer's bounds centre
    uint64_t materialId;
    uint64_t sequence;
    uint32_t subMesh;
    const Mesh* mesh;
    const Material* material;
    SubMesh range;
    Mat4 model;
};

namespace {

// Float to an unsigned key with the same order.
uint32_t OrderedBits(float value) {
    uint32_t bits = std::bit_cast<uint32_t>(value);
    // Raw float bits of positive values already sort as integers once the top bit is set; negative
    // ones sort backwards, so they are inverted. For example -2 becomes 0x3FFFFFFF, -1 becomes
    // 0x407FFFFF and 1 becomes 0xBF800000.
    return (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
}

RectInt ToPixels(const Rect& rect) {
    const int x0 = static_cast<int>(std::lround(rect.x)), y0 = static_cast<int>(std::lround(rect.y));
    // Rounds the edges, not the size, so rectangles that touch still touch in pixels. With x = 0.4
    // and width = 10.2 the right edge 10.6 becomes 11, which is also where a neighbour starting at
    // 10.6 begins.
    const int x1 = static_cast<int>(std::lround(rect.x + rect.width));
    const int y1 = static_cast<int>(std::lround(rect.y + rect.height));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Orders opaque draws for batching and early depth rejection, transparent ones for blending.
bool DrawsBefore(const Renderer::Item* a, const Renderer::Item* b) {
    if (a->queue != b->queue) return a->queue < b->queue;
    if (a->queue < RenderQueue::FIRST_TRANSPARENT) {
        // Material comes before depth, so draws that can share a call end up together; within a
        // material the nearest goes first.
        if (a->materialId != b->materialId) return a->materialId < b->materialId;
        if (a->depth != b->depth) return a->depth < b->depth;
    } else {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        // Far to near for blending. Overlay queues skip depth and rely on sorting order and
        // sequence alone.
        if (a->queue < RenderQueue::FIRST_OVERLAY && a->depth != b->depth) return a->depth > b->depth;
    }
    // Sequence and sub-mesh settle the remaining ties, so equal draws do not swap places between
    // frames.
    if (a->sequence != b->sequence) return a->sequence < b->sequence;
    return a->subMesh < b->subMesh;
}
}  // namespace

Renderer::Renderer(RenderDevice& device) : device_(device) {}

Renderer::~Renderer() = default;

template <typename Call>
void Renderer::OnDevice(Call&& call) {
    const auto start = std::chrono::steady_clock::now();
    call();
    deviceNanoseconds_ +=
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start)
            .count();
}

void Renderer::RenderFrame(SceneManager& scene, int screenWidth, int screenHeight) {
    device_.ResetStats();
    deviceNanoseconds_ = 0;
    // Runs before any camera collects meshes, and outside OnDevice, so its time is not counted as
    // device time.
    SkinAll(scene);
    OnDevice([&] { device_.BeginFrame(screenWidth, screenHeight); });
    // By depth, ties in the order the cameras were enabled; sorted in a reused array because a
    // stable sort would allocate every frame. Drawing runs no hooks, so the list stays put.
    const std::vector<Camera*>& listed = scene.Listed<Camera>();
    cameras_.clear();
    // Pairs compare by depth first and then by list index, which gives the stable order without a
    // stable sort.
    for (size_t i = 0; i < listed.size(); ++i) cameras_.emplace_back(listed[i]->Depth(), i);
    std::sort(cameras_.begin(), cameras_.end());
    int drawItems = 0;
    for (const auto& [depth, index] : cameras_) {
        DrawCamera(scene, *listed[index], screenWidth, screenHeight);
        // Added up inside the loop because the next DrawCamera clears items_.
        drawItems += static_cast<int>(items_.size());
    }
    OnDevice([&] { device_.EndFrame(); });
    last_ = device_.Stats();
    last_.cameras = static_cast<int>(cameras_.size());
    last_.drawItems = drawItems;
    last_.deviceNanoseconds = deviceNanoseconds_;
}

void Renderer::SkinAll(SceneManager& scene) {
    for (SkinnedMeshRenderer* skinned : scene.Listed<SkinnedMeshRenderer>()) skinned->Refresh();
}

void Renderer::RenderCamera(SceneManager& scene, Camera& camera) {
    device_.ResetStats();
    deviceNanoseconds_ = 0;
    SkinAll(scene);
    // Makes a complete device frame for the one camera, so it must not be called between another
    // frame's begin and end.
    OnDevice([&] { device_.BeginFrame(Screen::Width(), Screen::Height()); });
    DrawCamera(scene, camera, Screen::Width(), Screen::Height());
    OnDevice([&] { device_.EndFrame(); });
    last_ = device_.Stats();
    last_.cameras = 1;
    last_.drawItems = static_cast<int>(items_.size());
    last_.deviceNanoseconds = deviceNanoseconds_;
}

void Renderer::DrawCamera(SceneManager& scene, Camera& camera, int, int) {
    items_.clear();
    order_.clear();
    const Mat4 view = camera.ViewMatrix();
    const Mat4 viewProjection = camera.ProjectionMatrix() * view;
    Lighting lighting = Light::DefaultLighting();
    // The first match wins and the loop stops; lights are not combined.
    for (const Light* light : scene.Listed<Light>())
        if (camera.SeesLayer(light->Object().Layer())) {
            lighting = light->Current();
            break;
        }

    for (const MeshRenderer* renderer : scene.Listed<MeshRenderer>()) {
        const SceneObject& object = renderer->Object();
        if (!camera.SeesLayer(object.Layer()) || object.IsDestroyed()) continue;
        const Mesh* mesh = renderer->GetMesh().get();
        if (mesh == nullptr || mesh->IndexCount() == 0 || mesh->VertexCount() == 0) continue;
        const Mat4& model = object.GetTransform().LocalToWorld();
        // Brings the centre of the bounds into view space. The view looks along -z, so the sign is
        // flipped to make depth grow away from the camera.
        const Vec4 centre = view * model * Vec4(mesh->GetBounds().Center(), 1.0f);
        const float depth = -centre.z;
        const size_t subMeshes = mesh->SubMeshCount();
        for (size_t s = 0; s < subMeshes; ++s) {
            const Material* material = renderer->MaterialFor(s);
            if (material == nullptr) continue;
            SubMesh range = mesh->GetSubMesh(s);
            // A range reaching past the index array is skipped here, so it never gets to the
            // device.
            if (range.indexCount == 0 || range.indexStart + range.indexCount > mesh->IndexCount()) continue;
            items_.push_back({material->RenderQueue(), renderer->SortingOrder(), depth, material->Id(),
                              renderer->EnableSequence(), static_cast<uint32_t>(s), mesh, material, range,
                              model});
        }
    }
    // Pointers are taken only once items_ is complete, since growing the vector could move its
    // elements. Sorting pointers also avoids moving the matrices.
    for (Item& item : items_) order_.push_back(&item);
    std::sort(order_.begin(), order_.end(), DrawsBefore);

    PassDesc pass;
    pass.target = camera.TargetTexture().get();
    pass.viewport = ToPixels(camera.PixelRect());
    pass.clear = camera.Clear();
    pass.clearColor = camera.BackgroundColor();
    OnDevice([&] { device_.BeginPass(pass); });

    for (size_t i = 0; i < order_.size();) {
        const Item& first = *order_[i];
        SubMesh range = first.range;
        size_t next = i + 1;
        // Neighbouring ranges of one mesh and material become one call.
        while (next < order_.size() && !first.mesh->SortsQuadsByDepth()) {
            const Item& other = *order_[next];
            // The ranges must follow on without a gap: {0, 6} and {6, 12} merge into {0, 18},
            // while {0, 6} and {12, 6} stay two calls. Only neighbours in sorted order are tried,
            // so merging cannot change the drawing order.
            if (other.mesh != first.mesh || other.material != first.material || other.model != first.model ||
                other.range.indexStart != range.indexStart + range.indexCount)
                break;
            range.indexCount += other.range.indexCount;
            ++next;
        }
        DrawCall draw;
        draw.mesh = first.mesh;
        draw.material = first.material;
        draw.indexStart = range.indexStart;
        draw.indexCount = range.indexCount;
        draw.model = first.model;
        draw.modelViewProjection = viewProjection * first.model;
        draw.lighting = lighting;
        if (first.mesh->SortsQuadsByDepth()) {
            // The sorted indices live in a shared array that the next SortQuads overwrites, so the
            // draw is issued before moving on.
            SortQuads(*first.mesh, range, view * first.model);
            draw.indices = sortedIndices_;
        }
        OnDevice([&] { device_.Draw(draw); });
        i = next;
    }
    OnDevice([&] { device_.EndPass(); });
}

void Renderer::SortQuads(const Mesh& mesh, const SubMesh& range, const Mat4& modelView) {
    const auto indices = mesh.Indices();
    const auto vertices = mesh.Vertices();
    const uint32_t quads = range.indexCount / 6;
    const uint32_t rest = range.indexCount % 6;
    sortKeys_.resize(quads);
    sortScratch_.resize(quads);
    // Far quads first: key = ~depth, ascending. The index keeps ties in mesh order.
    const Vec4 depthRow(-modelView[0][2], -modelView[1][2], -modelView[2][2], -modelView[3][2]);
    for (uint32_t q = 0; q < quads; ++q) {
        const uint32_t vertex = indices[range.indexStart + q * 6];
        // An index outside the vertex array falls back to vertex 0, so the read stays in bounds;
        // callers pass meshes that have vertices.
        const Vec3& p = vertices[vertex < vertices.size() ? vertex : 0].position;
        const float depth = depthRow.x * p.x + depthRow.y * p.y + depthRow.z * p.z + depthRow.w;
        // The inverted depth fills the high half and the quad number the low half. Depth 5 has a
        // larger ordered value than depth 2, so after inversion it is smaller and sorts first.
        sortKeys_[q] = (static_cast<uint64_t>(~OrderedBits(depth)) << 32) | q;
    }
    // Least significant digit first radix sort on the 32 key bits: stable, no allocation.
    uint64_t* from = sortKeys_.data();
    uint64_t* to = sortScratch_.data();
    // Starts at bit 32 because the low half is already in ascending order, and a stable sort keeps
    // it so for equal depths.
    for (int shift = 32; shift < 64; shift += 8) {
        uint32_t counts[256] = {};
        for (uint32_t q = 0; q < quads; ++q) ++counts[(from[q] >> shift) & 0xFFu];
        uint32_t sum = 0;
        for (uint32_t& c : counts) {
            uint32_t n = c;
            // Turns counts into start positions: 2, 3, 1 becomes 0, 2, 5. The loop below then
            // advances each position as it places a key.
            c = sum;
            sum += n;
        }
        for (uint32_t q = 0; q < quads; ++q) to[counts[(from[q] >> shift) & 0xFFu]++] = from[q];
        // After the last swap, from points at the sorted keys, which is why the copy below reads
        // from it and not from a fixed array.
        std::swap(from, to);
    }
    sortedIndices_.resize(range.indexCount);
    for (uint32_t q = 0; q < quads; ++q) {
        const uint32_t source = static_cast<uint32_t>(from[q] & 0xFFFFFFFFu);
        std::memcpy(&sortedIndices_[q * 6], &indices[range.indexStart + source * 6], 6 * sizeof(uint32_t));
    }
    // Indices left over after the last whole quad keep their place at the end: 20 indices are 3
    // sorted quads and 2 copied as they are.
    for (uint32_t r = 0; r < rest; ++r)
        sortedIndices_[quads * 6 + r] = indices[range.indexStart + quads * 6 + r];
}

Image Renderer::ReadPixels(RenderTarget& target) {
    Image image = device_.ReadPixels(&target);
    // Also hands the pixels to the colour texture, so the target's texture receives what the
    // caller gets.
    target.ColorTexture()->AcceptReadBack(image.pixels);
    return image;
}

Image Renderer::ReadScreen() {
    // A null target stands for the screen.
    return device_.ReadPixels(nullptr);
}

}  // namespace platform
