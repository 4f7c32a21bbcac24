#pragma once
// Turns the scene's cameras and mesh renderers into device draws, once per frame. Per camera it
// gathers the renderers on the layers it sees, then orders them: opaque queues by material and
// near to far; transparent queues by sorting order, then far to near (the camera looks along +z,
// so a larger view depth is drawn first and a nearer quad ends on top); overlay queues by sorting
// order and enable order. Neighbouring draws of the same mesh and material merge into one call.
// Owned by the engine, bound to one device; main thread only.
#include <utility>
#include <vector>

#include "platform/Math.h"
#include "platform/render/Image.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderStats.h"

namespace platform {

class Camera;
class RenderDevice;
class RenderTarget;
class SceneManager;

class Renderer {
public:
    explicit Renderer(RenderDevice& device);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    RenderDevice& Device() const { return device_; }

    // Every enabled camera of the scene, in Depth order (ties: the order they were enabled).
    void RenderFrame(SceneManager& scene, int screenWidth, int screenHeight);
    // One camera now, outside the frame (a baking tool's shot); the camera need not be enabled.
    void RenderCamera(SceneManager& scene, Camera& camera);

    // The figures of the last RenderFrame (or RenderCamera).
    const RenderStats& LastFrameStats() const { return last_; }

    // The target's pixels as last drawn; they also become the CPU-side pixels of its colour texture.
    Image ReadPixels(RenderTarget& target);
    // The screen (the window's back buffer, or the headless frame) as last drawn.
    Image ReadScreen();

    struct Item;  // one sub-mesh draw wanted by a camera (defined where it is sorted)

private:
    void DrawCamera(SceneManager& scene, Camera& camera, int screenWidth, int screenHeight);
    // Skinned meshes follow their joints' current poses before anything is drawn.
    void SkinAll(SceneManager& scene);
    void SortQuads(const Mesh& mesh, const SubMesh& range, const Mat4& modelView);
    // Runs one device call, adding its wall time to the frame's device time.
    template <typename Call>
    void OnDevice(Call&& call);

    RenderDevice& device_;
    RenderStats last_;
    int64_t deviceNanoseconds_ = 0;
    std::vector<std::pair<int, size_t>> cameras_;  // (depth, index in the scene's camera list)
    std::vector<Item*> order_;
    std::vector<Item> items_;
    std::vector<uint32_t> sortedIndices_;  // reused every frame: no allocation per quad
    std::vector<uint64_t> sortKeys_;
    std::vector<uint64_t> sortScratch_;
};

}  // namespace platform
