/*
 * Bakes the icons of one group in two passes over the same list of models: first check them all,
 * then render them one after another. Update starts Baking, which hands each model to its own
 * RenderAvatarIConCtrl, waits frame by frame until that controller is finished and collects its
 * type and pixels. The group file is written once, after the last model.
 */
#include "tools/bake/UnitIconBakerCtrl.h"

#include <fmt/format.h>

#include <stdexcept>

#include "core/MyCoroutineManager.h"
#include "platform/Log.h"
#include "platform/scene/SceneObject.h"
#include "presentation/UnitIconRecord.h"
#include "tools/bake/BakeFiles.h"
#include "tools/bake/RenderAvatarIConCtrl.h"

namespace tools {

void UnitIconBakerCtrl::Update() {
    // A request made during a bake is not cleared, so it stays pending and starts another bake
    // when this one ends.
    if (!Bake || isBaking_) return;
    Bake = false;
    isBaking_ = true;
    core::MyCoroutineManager::StartCoroutine(Baking());
}

core::Routine UnitIconBakerCtrl::Baking() {
    if (UnitRoot == nullptr || Object().Parent() == nullptr)
        throw std::runtime_error("bake: the icon baker '" + Object().Name() + "' lacks its root or parent");
    const std::string parent = Object().Parent()->Name();
    const int32_t group = BakeFiles::GroupOf(parent);
    const std::vector<platform::SceneObject*> models = UnitRoot->Children();
    for (platform::SceneObject* model : models) {
        // The null test here is what lets the second pass use the controller without testing
        // again.
        auto* ctrl = model->GetComponent<RenderAvatarIConCtrl>();
        if (ctrl == nullptr)
            throw std::runtime_error("bake: '" + model->Name() + "' has no RenderAvatarIConCtrl");
        (void)ctrl->CheckModel();
    }

    std::vector<presentation::UnitIconRecord> icons;
    for (platform::SceneObject* model : models) {
        model->SetActive(true);
        auto* ctrl = model->GetComponent<RenderAvatarIConCtrl>();
        ctrl->StartRenderer();
        co_yield nullptr;
        while (ctrl->IsRending()) co_yield nullptr;
        icons.push_back({ctrl->ResData().MType, ctrl->ResData().Icon.pixels});
        // Switched off before the next model is switched on, which keeps it out of that model's
        // picture.
        model->SetActive(false);
    }
    BakeFiles::Write(fmt::format("Resources/{}.bytes", presentation::UnitIconRecord::GroupPath(group)),
                     presentation::UnitIconRecord::WriteFile(icons));
    platform::Log(platform::LogCategory::Load, "Icon Baker ({}) finished work.", parent);
    isBaking_ = false;
}

}  // namespace tools
