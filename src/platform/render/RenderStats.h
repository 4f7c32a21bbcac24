#pragma once
// What one frame of the renderer did: the figures the null backend counts instead of drawing,
// and what tests and benchmarks check (draw calls per material, uploads per frame).
#include <cstdint>

namespace platform {

struct RenderStats {
    int cameras = 0;
    int drawItems = 0;  // sub-mesh draws wanted, before batching
    int drawCalls = 0;  // draws issued to the device
    int64_t triangles = 0;
    int meshUploads = 0;
    int64_t vertexBytesUploaded = 0;
    int textureUploads = 0;
    // Wall time spent inside the device's calls (uploads, state, draws: the GL driver's share of
    // the CPU frame; the rest of a frame is the game's own code). Filled by the Renderer.
    int64_t deviceNanoseconds = 0;
};

}  // namespace platform
