/*
 * Draws the registered units of one atlas as textured quads. The constructor turns a record into
 * the atlas, a material copy and frame tables; controllers then join animRendererList, and
 * Update_PerFrame reads their pose, colour and frame to refill the batch's meshes. The list holds
 * plain pointers, so a controller has to stay alive until OnDropped tells it that it has left.
 */
#include "presentation/UnitTexAnim.h"

#include <fmt/format.h>

#include <glm/gtc/quaternion.hpp>

#include "battle/WarUtils.h"
#include "core/DataError.h"
#include "data/KeyedTableFile.h"
#include "platform/Resources.h"
#include "platform/render/Color32.h"
#include "presentation/UnitTexAnimController.h"

namespace presentation {

namespace {

std::shared_ptr<platform::Material> CopyMaterial(const char* path,
                                                 std::shared_ptr<const platform::Texture> texture) {
    auto shared = platform::Resources::Instance().LoadMaterial(path);
    if (!shared) throw core::DataError(fmt::format("{}: material template not found", path));
    // A copy, because each atlas sets its own main texture and the loaded material is shared.
    auto material = std::make_shared<platform::Material>(*shared);
    material->SetMainTexture(std::move(texture));
    return material;
}

}  // namespace

UnitTexAnim::UnitTexAnim(core::BinaryReader& reader) : UnitTexAnim(UnitTexAnimRecord::Read(reader)) {}

UnitTexAnim::UnitTexAnim(const UnitTexAnimRecord& record)
    : maxFramesCountPerMesh(battle::WarUtils::MAX_VERT_COUNT_FOR_MESH / VER_COUNT_PER_UNIT),
      mType(record.MType),
      isMoreDetailsVer(record.IsMoreDetailsVer),
      isPlayer(record.IsPlayer),
      batch(battle::WarUtils::MAX_VERT_COUNT_FOR_MESH / VER_COUNT_PER_UNIT, [this] {
          // Runs when the batch asks for another mesh and reads utaMat at that moment, so the
          // material has to be in place before EnsureMeshes.
          utaMeshList.push_back(std::make_unique<UTAMesh>(utaMat));
          return utaMeshList.back()->UTAM();
      }) {
    animRendererList.Allocate(INIT_ALLOCTED_RENDERER_COUNT);
    atlas = std::make_shared<platform::Texture>(
        record.width, record.height,
        fmt::format("UnitTexAnim {} {}", data::TroopTypeLabel(mType), isPlayer ? "player" : "opponent"));
    atlas->SetPixels(record.pixels);
    atlas->Apply();
    utaMat = CopyMaterial(UAT_MAT_PATH, atlas);
    batch.EnsureMeshes(1);
    for (int32_t anim = 0; anim < UNIT_ANIM_TYPE_COUNT; ++anim) {
        auto& list = animInfosDict[static_cast<size_t>(anim)].FrameList;
        list.Allocate(FrameCount());
        for (const auto& frame : record.frames[static_cast<size_t>(anim)]) list.Add(FrameInfos(frame));
    }
}

void UnitTexAnim::RegisterAnimCtrl(UnitTexAnimController* unitTexAnimCtrl) {
    animRendererList.Add(unitTexAnimCtrl);
    unitTexAnimCtrl->OnRegistered();
}

void UnitTexAnim::Update_PerFrame() {
    const int32_t count = animRendererList.size;
    batch.Begin(count);
    // Last registered first: a released controller is replaced by the last one, which this walk
    // has already drawn, so removing it never skips or repeats a unit.
    for (int32_t i = count - 1; i >= 0; --i) {
        UnitTexAnimController* ctrl = animRendererList.buffer[static_cast<size_t>(i)];
        const FrameInfos& frame = animInfosDict[static_cast<size_t>(ctrl->AnimType())]
                                      .FrameList.buffer[static_cast<size_t>(ctrl->FrameIndex())];
        // The frame's corners are relative to the unit: each is turned by the unit's rotation,
        // then moved to its position.
        const glm::mat3 r = glm::mat3_cast(ctrl->Rot());
        const platform::Vec3& pos = ctrl->WorldPos();
        const platform::Color32 color = platform::Color32::FromColor(ctrl->MColor());
        platform::Vertex* quad = batch.NextQuad();
        for (size_t k = 0; k < 4; ++k) quad[k] = {r * frame.vertices[k] + pos, frame.uvs[k], color};
        // A released unit is still drawn in this pass. It leaves the list before OnDropped, which
        // may hand the controller back to its pool.
        if (ctrl->IsEnd()) {
            animRendererList.FastRemoveAt(i);
            ctrl->OnDropped();
        }
    }
    batch.End();
}

void UnitTexAnim::DropAll() {
    // Taken out first: a dropped controller may go back to its pool at once.
    const int32_t count = animRendererList.size;
    for (int32_t i = 0; i < count; ++i) {
        UnitTexAnimController* ctrl = animRendererList.buffer[static_cast<size_t>(i)];
        animRendererList.buffer[static_cast<size_t>(i)] = nullptr;
        // Recycles only controllers already released. A live one is merely unregistered: it is not
        // drawn again until its next Init, and its Release then goes straight to the pool.
        ctrl->OnDropped();
    }
    animRendererList.Clear();
    batch.ClearAll();
}

void UnitTexAnim::Reset() {
    DropAll();
}

void UnitTexAnim::Clear() {
    DropAll();
}

}  // namespace presentation
