#pragma once
// The contract every render backend implements: passes into the screen or a render target, and
// draws of one mesh range with one material. The renderer decides what to draw and in which
// order; a device only turns that into GPU work (or, the null device, into counts). A device
// keeps GPU copies of textures, meshes, shaders and targets keyed by GpuResource ids, uploads
// them when their revision moves on and frees them when the resource dies. Main thread only;
// the GL devices need their context current.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/render/AtlasPacker.h"
#include "platform/render/Camera.h"
#include "platform/render/Image.h"
#include "platform/render/Light.h"
#include "platform/render/RenderStats.h"

namespace platform {

class Material;
class Mesh;
class RenderTarget;

struct PassDesc {
    const RenderTarget* target = nullptr;  // nullptr: the screen
    RectInt viewport;                      // pixels from the bottom-left corner
    ClearMode clear = ClearMode::ColorAndDepth;
    Color clearColor;
};

struct DrawCall {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    uint32_t indexStart = 0;
    uint32_t indexCount = 0;
    // Drawn in place of the mesh's indices when not empty (quads sorted for this camera).
    std::span<const uint32_t> indices;
    Mat4 model{1.0f};
    Mat4 modelViewProjection{1.0f};
    Lighting lighting;  // for lit shaders
};

class RenderDevice {
public:
    RenderDevice();
    virtual ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    virtual std::string_view Name() const = 0;
    // False for the null device: nothing is drawn and read-backs give transparent black.
    virtual bool DrawsPixels() const = 0;

    virtual void BeginFrame(int screenWidth, int screenHeight) = 0;
    virtual void BeginPass(const PassDesc& pass) = 0;
    virtual void Draw(const DrawCall& draw) = 0;
    virtual void EndPass() = 0;
    // Hands the frame to the GPU; showing it is the backend's business.
    virtual void EndFrame() = 0;
    // The whole screen (target nullptr) or render target as last drawn, bottom row first.
    virtual Image ReadPixels(const RenderTarget* target) = 0;

    // Counts since the last ResetStats (uploads and draws as the device saw them).
    const RenderStats& Stats() const { return stats_; }
    void ResetStats() { stats_ = {}; }

    // Every device alive, for GpuResource to report deaths to.
    static void NotifyReleased(uint64_t resourceId);

protected:
    virtual void Release(uint64_t resourceId) = 0;
    RenderStats stats_;

private:
    static std::vector<RenderDevice*>& Live();
};

}  // namespace platform
