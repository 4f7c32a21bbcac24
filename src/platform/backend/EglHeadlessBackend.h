#pragma once
// The offscreen backend: an OpenGL ES 3 context on EGL's surfaceless platform (Mesa; llvmpipe
// when there is no GPU), no display needed. The "screen" is a framebuffer of the device's own;
// Renderer::ReadScreen reads it. No events ever arrive. For render tests, the baking tools and
// headless runs that still want pictures.
#include <memory>

#include "platform/backend/Backend.h"

namespace platform {

class GlesRenderDevice;

class EglHeadlessBackend final : public Backend {
public:
    // Throws std::runtime_error when EGL or the context cannot be made.
    EglHeadlessBackend(int width, int height);
    ~EglHeadlessBackend() override;

    BackendKind Kind() const override { return BackendKind::Headless; }
    RenderDevice& Device() override;
    int ScreenWidth() const override { return width_; }
    int ScreenHeight() const override { return height_; }
    void PollEvents(BackendListener&) override {}
    void WaitForEvents(double) override {}
    void Present() override {}
    void SetScreenSize(int width, int height) override;

private:
    struct Handles;
    std::unique_ptr<Handles> handles_;
    std::unique_ptr<GlesRenderDevice> device_;
    int width_, height_;
};

}  // namespace platform
