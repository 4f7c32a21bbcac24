#pragma once
// The backend with no GPU and no window: frames are "drawn" by the null render device, events
// never come, time is whatever the engine's clock says. For tests, batch runs and machines
// where no GL context can be made.
#include "platform/backend/Backend.h"
#include "platform/backend/NullRenderDevice.h"

namespace platform {

class NullBackend final : public Backend {
public:
    NullBackend(int width, int height) : width_(width), height_(height) {}

    BackendKind Kind() const override { return BackendKind::Null; }
    RenderDevice& Device() override { return device_; }
    int ScreenWidth() const override { return width_; }
    int ScreenHeight() const override { return height_; }
    void PollEvents(BackendListener&) override {}
    void WaitForEvents(double) override {}
    void Present() override {}
    void SetScreenSize(int width, int height) override {
        width_ = width;
        height_ = height;
    }

private:
    int width_, height_;
    NullRenderDevice device_;
};

}  // namespace platform
