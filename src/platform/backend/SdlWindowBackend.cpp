/*
 * Opens an SDL window with an OpenGL ES context, turns SDL's event queue into listener calls and
 * swaps the buffers. The constructor builds in dependency order (video subsystem, window, context,
 * render device), and teardown runs the other way, split between the destructor and Handles.
 * PollEvents drains the queue and keeps the cached drawable size and the minimised and full-screen
 * flags up to date as it goes. width_ and height_ hold drawable pixels, whereas the window calls
 * work in window points.
 */
#include "platform/backend/SdlWindowBackend.h"

#include <SDL.h>

#include <stdexcept>

#include "platform/Log.h"
#include "platform/backend/GlesRenderDevice.h"
#include "platform/input/SdlInputEvents.h"

namespace platform {

struct SdlWindowBackend::Handles {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool videoStarted = false;

    // Releases in reverse order of creation and skips whatever was not reached. handles_ is a
    // complete member before the constructor body runs, so this also cleans up when that body
    // throws, although ~SdlWindowBackend does not run then.
    ~Handles() {
        if (context != nullptr) SDL_GL_DeleteContext(context);
        if (window != nullptr) SDL_DestroyWindow(window);
        if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

SdlWindowBackend::SdlWindowBackend(int width, int height, const std::string& title)
    : handles_(std::make_unique<Handles>()) {
    // SDL_GetError is copied into the exception before unwinding makes further SDL calls that
    // could replace the message.
    auto fail = [](const std::string& what) { throw std::runtime_error(what + ": " + SDL_GetError()); };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) fail("cannot start SDL video");
    handles_->videoStarted = true;
    // SDL reads these attributes while creating the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    handles_->window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (handles_->window == nullptr) fail("cannot open the game window");
    handles_->context = SDL_GL_CreateContext(handles_->window);
    if (handles_->context == nullptr) fail("cannot make an OpenGL ES 3.0 context");
    if (SDL_GL_MakeCurrent(handles_->window, handles_->context) != 0)
        fail("cannot use the OpenGL ES context");
    // Interval 1 ties swaps to the display refresh; if that is refused, 0 swaps without waiting.
    if (SDL_GL_SetSwapInterval(1) != 0) SDL_GL_SetSwapInterval(0);
    device_ = std::make_unique<GlesRenderDevice>(false);
    RefreshDrawableSize();
    Log(LogCategory::Load, "Window - {} x {}, {}", width_, height_, device_->Description());
}

SdlWindowBackend::~SdlWindowBackend() {
    device_.reset();  // its GL objects go while the context is still current
}

RenderDevice& SdlWindowBackend::Device() {
    return *device_;
}

void SdlWindowBackend::RefreshDrawableSize() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(handles_->window, &w, &h);
    // A size of zero is ignored, so the last usable size stays in place and callers do not get an
    // empty screen from here.
    if (w > 0 && h > 0) {
        width_ = w;
        height_ = h;
    }
}

void SdlWindowBackend::PollEvents(BackendListener& listener) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        // Mouse positions come in window points; on high-density screens the drawable is larger.
        ScreenMapping mapping;
        // The mapping is rebuilt for each event because a resize handled earlier in this same loop
        // changes both sizes.
        mapping.pixelWidth = width_;
        mapping.pixelHeight = height_;
        SDL_GetWindowSize(handles_->window, &mapping.windowWidth, &mapping.windowHeight);
        if (auto input = InputEventFromSdl(event, mapping)) listener.OnInputEvent(*input);
        switch (event.type) {
            case SDL_QUIT:
                listener.OnQuitRequested();
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                listener.OnApplicationPause(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                listener.OnApplicationPause(false);
                break;
            case SDL_KEYDOWN:
                // Auto-repeat is filtered out, otherwise holding F11 would keep flipping the mode.
                if (event.key.keysym.sym == SDLK_F11 && event.key.repeat == 0) {
                    fullscreen_ = !fullscreen_;
                    SDL_SetWindowFullscreen(handles_->window,
                                            fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
                }
                break;
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_MINIMIZED:
                        minimised_ = true;
                        listener.OnApplicationPause(true);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        // SHOWN and MAXIMIZED also arrive without an earlier minimise; the flag
                        // makes sure a resume from here answers a pause from MINIMIZED.
                        if (minimised_) {
                            minimised_ = false;
                            listener.OnApplicationPause(false);
                        }
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        listener.OnApplicationFocus(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        listener.OnApplicationFocus(false);
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        RefreshDrawableSize();
                        listener.OnScreenResized(width_, height_);
                        break;
                    default:
                        break;
                }
                break;
            default:
                break;
        }
    }
}

void SdlWindowBackend::WaitForEvents(double seconds) {
    // Passing nullptr leaves the event in the queue for PollEvents. The timeout is cut to whole
    // milliseconds: 0.0166 waits up to 16 ms, and anything under 0.001 returns at once.
    SDL_WaitEventTimeout(nullptr, static_cast<int>(seconds * 1000.0));
}

void SdlWindowBackend::Present() {
    SDL_GL_SwapWindow(handles_->window);
}

void SdlWindowBackend::SetScreenSize(int width, int height) {
    SDL_SetWindowSize(handles_->window, width, height);
    // The size is read back instead of stored from the arguments, which are window points and can
    // differ from drawable pixels.
    RefreshDrawableSize();
}

}  // namespace platform
