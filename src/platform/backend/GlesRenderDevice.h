#pragma once
// The OpenGL ES 3.0 render device, shared by the window and the offscreen backends: compiles the
// shaders it meets, keeps a GPU copy of every texture, mesh and render target it draws with,
// re-uploads a mesh once per frame in which it changed (into buffers that only grow) and a
// texture by the region its last Apply changed. Needs its GL context current for its whole life;
// the backend that made the context makes and destroys the device inside it.
#include <memory>

#include "platform/backend/RenderDevice.h"

namespace platform {

class GlesRenderDevice final : public RenderDevice {
public:
    // offscreenScreen: the "screen" is a framebuffer of the device's own, of the size given to
    // BeginFrame (the EGL backend); otherwise it is the context's default framebuffer.
    explicit GlesRenderDevice(bool offscreenScreen);
    ~GlesRenderDevice() override;

    std::string_view Name() const override;
    bool DrawsPixels() const override { return true; }

    void BeginFrame(int screenWidth, int screenHeight) override;
    void BeginPass(const PassDesc& pass) override;
    void Draw(const DrawCall& draw) override;
    void EndPass() override {}
    void EndFrame() override;
    Image ReadPixels(const RenderTarget* target) override;

    // GL_RENDERER and GL_VERSION, for the log.
    std::string Description() const;

protected:
    void Release(uint64_t resourceId) override;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace platform
