/*
 * Takes one still over several frames, from a request flag to a file on disk. Update turns Bake
 * into a run of Rendering, which sets up the shot, takes it, writes it in the chosen format and
 * raises done_ last, so the file has been handed to the writer before IsDone reports true.
 */
#include "tools/bake/RenderIconOrSlashCtrl.h"

#include <fmt/format.h>

#include <stdexcept>

#include "core/MyCoroutineManager.h"
#include "platform/Log.h"
#include "platform/scene/SceneObject.h"
#include "tools/bake/BakeFiles.h"
#include "tools/bake/BakeShot.h"

namespace tools {

void RenderIconOrSlashCtrl::Update() {
    if (!Bake) return;
    // Cleared before the start, so one request gives one run. done_ drops as well, or the finish
    // of an earlier run would pass for this one.
    Bake = false;
    done_ = false;
    core::MyCoroutineManager::StartCoroutine(Rendering());
}

core::Routine RenderIconOrSlashCtrl::Rendering() {
    if (Cam == nullptr) throw std::runtime_error("bake: the still '" + Object().Name() + "' has no camera");
    platform::Log(platform::LogCategory::Load, "Start rendering Icon (Slash) : {}", Object().Name());
    co_yield nullptr;
    BakeShot shot(*Cam, TexWidth, TexHeight, 0);
    co_yield nullptr;
    const platform::Image picture = shot.Take();
    co_yield nullptr;
    const std::string file = fmt::format("{}/{}.{}", OutputFolder, OutputName, IsPNG ? "png" : "jpg");
    if (IsPNG)
        BakeFiles::WritePng(file, picture);
    else
        BakeFiles::WriteJpg(file, picture);
    co_yield nullptr;
    platform::Log(platform::LogCategory::Load, "Finished rendering Icon (Slash) : {}", Object().Name());
    done_ = true;
}

}  // namespace tools
