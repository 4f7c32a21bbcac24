// Mesa unloads its DRI driver when the last EGL display is terminated; LeakSanitizer then reports
// the driver's own bookkeeping, still referenced from its unloaded globals, as leaks of an
// unknown module. Loading the driver once more with RTLD_NODELETE keeps it resident for the
// life of each render test process and of the sanitised game and tool, so a sanitised run
// reports only leaks that are really ours.
#include <dlfcn.h>

#include <filesystem>

namespace {

struct KeepDriverResident {
    KeepDriverResident() {
        for (const char* folder :
             {"/usr/lib/x86_64-linux-gnu/dri", "/usr/lib/aarch64-linux-gnu/dri", "/usr/lib/dri"}) {
            const std::filesystem::path driver = std::filesystem::path(folder) / "swrast_dri.so";
            std::error_code ec;
            if (std::filesystem::exists(driver, ec) &&
                dlopen(driver.c_str(), RTLD_NOW | RTLD_NODELETE) != nullptr)
                return;
        }
    }
} keepDriverResident;

}  // namespace
