#pragma once
// The render device of the null backend: takes every pass and draw the GL devices take, counts
// them (draw calls, triangles, the uploads a GPU device would have made) and draws nothing.
// Read-backs give transparent black pictures of the right size.
#include <unordered_map>

#include "platform/backend/RenderDevice.h"

namespace platform {

class NullRenderDevice : public RenderDevice {
public:
    std::string_view Name() const override { return "null"; }
    bool DrawsPixels() const override { return false; }

    void BeginFrame(int screenWidth, int screenHeight) override;
    void BeginPass(const PassDesc& pass) override;
    void Draw(const DrawCall& draw) override;
    void EndPass() override {}
    void EndFrame() override {}
    Image ReadPixels(const RenderTarget* target) override;

protected:
    void Release(uint64_t resourceId) override { revisions_.erase(resourceId); }

private:
    int screenWidth_ = 0;
    int screenHeight_ = 0;
    // The revision of each mesh and texture "uploaded", to count uploads as a GPU device would.
    std::unordered_map<uint64_t, uint64_t> revisions_;
};

}  // namespace platform
