#pragma once
// The desktop backend: an SDL window (resizable, 1280 x 720 by default, F11 toggles full
// screen) with an OpenGL ES 3.0 context and the GLES render device inside it. Minimising pauses
// the application, focus changes are reported, every event is passed on raw for the input layer.
#include <memory>
#include <string>

#include "platform/backend/Backend.h"

namespace platform {

class GlesRenderDevice;

class SdlWindowBackend final : public Backend {
public:
    // Throws std::runtime_error when SDL, the window or the context cannot be made.
    SdlWindowBackend(int width, int height, const std::string& title);
    ~SdlWindowBackend() override;

    BackendKind Kind() const override { return BackendKind::Window; }
    RenderDevice& Device() override;
    int ScreenWidth() const override { return width_; }
    int ScreenHeight() const override { return height_; }
    void PollEvents(BackendListener& listener) override;
    void WaitForEvents(double seconds) override;
    void Present() override;
    void SetScreenSize(int width, int height) override;

private:
    void RefreshDrawableSize();

    struct Handles;
    std::unique_ptr<Handles> handles_;
    std::unique_ptr<GlesRenderDevice> device_;
    int width_ = 0, height_ = 0;
    bool minimised_ = false;
    bool fullscreen_ = false;
};

}  // namespace platform
