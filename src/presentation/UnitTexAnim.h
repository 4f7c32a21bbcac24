#pragma once
// The baked pictures of one troop type and side: its atlas, the shared material that shows it,
// the frames of its three animations and the meshes that draw every registered unit of that
// pair, rebuilt from the controllers once per rendered frame. Loaded at start-up and owned by
// UnitTexAnimManager for the process; controllers join through RegisterAnimCtrl and leave at the
// first rebuild after their release, or all at once through Reset / Clear. Main thread only.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/BinaryReader.h"
#include "core/MFList.h"
#include "data/TroopType.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include "presentation/FrameInfos.h"
#include "presentation/QuadMeshBatch.h"
#include "presentation/UTAMesh.h"
#include "presentation/UnitAnimType.h"
#include "presentation/UnitTexAnimRecord.h"

namespace presentation {

class UnitTexAnimController;

class UnitTexAnim {
public:
    static constexpr int32_t ANIM_FRAMES_COUNT_IDLE = 8;
    static constexpr int32_t ANIM_FRAMES_COUNT_RUN = 8;
    static constexpr int32_t ANIM_FRAMES_COUNT_ATTACK = 8;
    static constexpr int32_t ANIM_FRAMES_COUNT_IDLE_MORE_DETAILS_VER = 12;
    static constexpr int32_t ANIM_FRAMES_COUNT_RUN_MORE_DETAILS_VER = 12;
    static constexpr int32_t ANIM_FRAMES_COUNT_ATTACK_MORE_DETAILS_VER = 12;
    static constexpr float MAX_ANIM_LEN = 0.5f;
    static constexpr float DEFAULT_ATK_INV = 0.06f;
    static constexpr int32_t VER_COUNT_PER_UNIT = 4;
    static constexpr int32_t TRI_LEN_PER_UNIT = 6;
    static constexpr int32_t INIT_ALLOCTED_RENDERER_COUNT = 300;
    static constexpr const char* UAT_MAT_PATH = "Materials/UnitAnims/UAT";

    // Reads one record and leaves the reader just after it.
    explicit UnitTexAnim(core::BinaryReader& reader);
    explicit UnitTexAnim(const UnitTexAnimRecord& record);
    UnitTexAnim(const UnitTexAnim&) = delete;
    UnitTexAnim& operator=(const UnitTexAnim&) = delete;

    void RegisterAnimCtrl(UnitTexAnimController* unitTexAnimCtrl);
    // After the controllers' updates of the frame.
    void Update_PerFrame();
    // Both drop every controller and clear every mesh; meshes, material and atlas stay.
    void Reset();
    void Clear();

    data::TroopType MType() const { return mType; }
    bool IsMoreDetailsVer() const { return isMoreDetailsVer; }
    bool IsPlayer() const { return isPlayer; }
    int32_t FrameCount() const { return UnitTexAnimRecord::FrameCountFor(isMoreDetailsVer); }
    const AnimInfos& GetAnimInfos(UnitAnimType animType) const {
        return animInfosDict[static_cast<size_t>(animType)];
    }
    const std::shared_ptr<platform::Material>& UTAMat() const { return utaMat; }
    const std::shared_ptr<platform::Texture>& Atlas() const { return atlas; }
    int32_t MaxFramesCountPerMesh() const { return maxFramesCountPerMesh; }
    const core::MFList<UnitTexAnimController*>& AnimRendererList() const { return animRendererList; }
    const std::vector<std::unique_ptr<UTAMesh>>& UtaMeshList() const { return utaMeshList; }
    const QuadMeshBatch& Meshes() const { return batch; }

private:
    void DropAll();

    int32_t maxFramesCountPerMesh;
    std::vector<std::unique_ptr<UTAMesh>> utaMeshList;
    std::shared_ptr<platform::Texture> atlas;
    std::shared_ptr<platform::Material> utaMat;
    core::MFList<UnitTexAnimController*> animRendererList;
    std::array<AnimInfos, UNIT_ANIM_TYPE_COUNT> animInfosDict;
    data::TroopType mType;
    bool isMoreDetailsVer;
    bool isPlayer;
    QuadMeshBatch batch;
};

}  // namespace presentation
