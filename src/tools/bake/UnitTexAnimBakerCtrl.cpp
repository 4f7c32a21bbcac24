/*
 * Bakes the animation atlases of one group: a checking pass over the models, then a rendering pass
 * that shares RenderCam among them. Update starts Baking, which lets each RenderAvatarMeshTexCtrl
 * work alone, waits until it is done and turns its result into a record. The records do not own
 * their pixels, so the controllers must keep their results until the group file is written at the
 * end.
 */
#include "tools/bake/UnitTexAnimBakerCtrl.h"

#include <fmt/format.h>

#include <stdexcept>

#include "core/MyCoroutineManager.h"
#include "platform/Log.h"
#include "platform/scene/SceneObject.h"
#include "presentation/UnitTexAnimRecord.h"
#include "tools/bake/BakeFiles.h"
#include "tools/bake/RenderAvatarMeshTexCtrl.h"

namespace tools {

void UnitTexAnimBakerCtrl::Update() {
    // While a bake runs, a new request is left set and is taken up after isBaking_ drops.
    if (!Bake || isBaking_) return;
    Bake = false;
    isBaking_ = true;
    core::MyCoroutineManager::StartCoroutine(Baking());
}

core::Routine UnitTexAnimBakerCtrl::Baking() {
    if (UnitsRoot == nullptr || RenderCam == nullptr || Object().Parent() == nullptr)
        throw std::runtime_error("bake: the animation baker '" + Object().Name() +
                                 "' lacks its root, camera or parent");
    const std::string parent = Object().Parent()->Name();
    const int32_t group = BakeFiles::GroupOf(parent);
    // Both passes walk this one list, so the models rendered are exactly those checked, and the
    // records follow its order.
    const std::vector<platform::SceneObject*> models = UnitsRoot->Children();
    for (platform::SceneObject* model : models) {
        auto* ctrl = model->GetComponent<RenderAvatarMeshTexCtrl>();
        if (ctrl == nullptr)
            throw std::runtime_error("bake: '" + model->Name() + "' has no RenderAvatarMeshTexCtrl");
        (void)ctrl->CheckModel();
    }

    std::vector<presentation::UnitTexAnimRecord> records;
    for (platform::SceneObject* model : models) {
        model->SetActive(true);
        auto* ctrl = model->GetComponent<RenderAvatarMeshTexCtrl>();
        // The renderer moves the shared camera for each pose, so a second one must not start until
        // this one has finished.
        ctrl->StartRenderer(*RenderCam);
        co_yield nullptr;
        while (ctrl->IsRending()) co_yield nullptr;
        const auto& data = ctrl->ResData();
        presentation::UnitTexAnimRecord record;
        record.MType = data.MType;
        record.IsMoreDetailsVer = data.IsMoreDetails;
        record.IsPlayer = data.IsPlayer;
        record.width = data.AnimTex.width;
        record.height = data.AnimTex.height;
        record.pixels = data.AnimTex.pixels;  // a view: the controller keeps the atlas
        // Cuts the controller's flat list into one run of n frames per clip. With n = 8, a = 1
        // takes entries 8 to 15. n must equal the count the controller rendered with, or the
        // frames would land under the wrong clip.
        const int32_t n = record.FrameCount();
        for (size_t a = 0; a < record.frames.size(); ++a)
            record.frames[a].assign(data.AnimTexDataArray.begin() + static_cast<long>(a * n),
                                    data.AnimTexDataArray.begin() + static_cast<long>((a + 1) * n));
        records.push_back(std::move(record));
        model->SetActive(false);
    }
    // Reads the pixel views, so it has to run before a controller renders again and replaces its
    // atlas.
    BakeFiles::Write(fmt::format("Resources/{}.bytes", presentation::UnitTexAnimRecord::GroupPath(group)),
                     presentation::UnitTexAnimRecord::WriteFile(records));
    platform::Log(platform::LogCategory::Load, "Tex Baker ({}) finished work.", parent);
    isBaking_ = false;
}

}  // namespace tools
