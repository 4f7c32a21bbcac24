/*
 * Draws without a window system: it makes an OpenGL ES 3 context on EGL's surfaceless platform and
 * keeps it current for a GlesRenderDevice. The constructor goes from display to context to device
 * and throws at the first step that fails, with Handles releasing what was obtained. The device
 * relies on the current context, so it is made last and destroyed first.
 */
#include "platform/backend/EglHeadlessBackend.h"

#include <epoxy/egl.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/Log.h"
#include "platform/backend/GlesRenderDevice.h"

namespace platform {
namespace {

// Finds whole names in a space-separated list: "EGL_ab" does not count as "EGL_a", because the
// match must end at a space or the end of the list. A null list holds nothing.
bool HasExtension(const char* list, const char* name) {
    if (list == nullptr) return false;
    const size_t length = std::strlen(name);
    for (const char* p = std::strstr(list, name); p != nullptr; p = std::strstr(p + length, name))
        if ((p == list || p[-1] == ' ') && (p[length] == ' ' || p[length] == '\0')) return true;
    return false;
}

// eglGetError also resets the stored code, so call this straight after the EGL call that failed.
std::string EglError(const char* what) {
    char code[16];
    std::snprintf(code, sizeof(code), "0x%04X", static_cast<unsigned>(eglGetError()));
    return std::string(what) + " (EGL error " + code + ")";
}

}  // namespace

struct EglHeadlessBackend::Handles {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;

    // Runs too when the backend's constructor throws half-way, so each handle is tested first. The
    // context is made non-current before it is destroyed, as EGL puts off destroying a current
    // one.
    ~Handles() {
        if (display == EGL_NO_DISPLAY) return;
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (context != EGL_NO_CONTEXT) eglDestroyContext(display, context);
        eglTerminate(display);
        eglReleaseThread();
    }
};

EglHeadlessBackend::EglHeadlessBackend(int width, int height)
    : handles_(std::make_unique<Handles>()), width_(width), height_(height) {
    // Without a display this query returns the client extensions, or null where EGL does not
    // support it.
    if (!HasExtension(eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS), "EGL_MESA_platform_surfaceless"))
        throw std::runtime_error("EGL has no surfaceless platform (EGL_MESA_platform_surfaceless)");
    handles_->display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (handles_->display == EGL_NO_DISPLAY) throw std::runtime_error(EglError("no surfaceless EGL display"));
    EGLint major = 0, minor = 0;
    if (!eglInitialize(handles_->display, &major, &minor)) {
        // Forgets the display so that ~Handles does not terminate one that was never initialised.
        handles_->display = EGL_NO_DISPLAY;
        throw std::runtime_error(EglError("cannot initialise EGL"));
    }
    if (!eglBindAPI(EGL_OPENGL_ES_API)) throw std::runtime_error(EglError("EGL has no OpenGL ES"));

    const char* extensions = eglQueryString(handles_->display, EGL_EXTENSIONS);
    if (!HasExtension(extensions, "EGL_KHR_surfaceless_context"))
        throw std::runtime_error("EGL cannot make a context current without a surface");
    // With either extension a context needs no configuration; otherwise the first one that can
    // render ES 3 is taken.
    EGLConfig config = EGL_NO_CONFIG_KHR;
    if (!HasExtension(extensions, "EGL_KHR_no_config_context") &&
        !HasExtension(extensions, "EGL_MESA_configless_context")) {
        const EGLint wanted[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_NONE};
        EGLint found = 0;
        if (!eglChooseConfig(handles_->display, wanted, &config, 1, &found) || found == 0)
            throw std::runtime_error(EglError("no EGL configuration for OpenGL ES 3"));
    }
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    handles_->context = eglCreateContext(handles_->display, config, EGL_NO_CONTEXT, attributes);
    if (handles_->context == EGL_NO_CONTEXT)
        throw std::runtime_error(EglError("cannot make an OpenGL ES 3 context"));
    if (!eglMakeCurrent(handles_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, handles_->context))
        throw std::runtime_error(EglError("cannot use the OpenGL ES 3 context"));
    device_ = std::make_unique<GlesRenderDevice>(true);
    device_->BeginFrame(width_, height_);
    Log(LogCategory::Load, "Offscreen - EGL {}.{}, {} x {}, {}", major, minor, width_, height_,
        device_->Description());
}

// This body runs before the members are destroyed, so the device goes before handles_ whatever
// their declared order.
EglHeadlessBackend::~EglHeadlessBackend() {
    device_.reset();  // its GL objects go while the context is still current
}

RenderDevice& EglHeadlessBackend::Device() {
    return *device_;
}

// Only stores the numbers, as there is no EGL surface to resize.
void EglHeadlessBackend::SetScreenSize(int width, int height) {
    width_ = width;
    height_ = height;
}

}  // namespace platform
