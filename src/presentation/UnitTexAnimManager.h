#pragma once
// Owns every unit atlas record ("DB/TAT" groups 1 to 18, loaded at start-up) and every unit
// animation controller. Finds the record of a (troop type, side) pair, hands out pooled
// controllers to the battle (as its IUnitAnimations hook) and to the main menu, and forwards
// the per-frame rebuild, the reset and the clear to the records in load order. One instance for
// the process (tests may make their own); records are never dropped, controllers are reused
// only after their holder released them. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "battle/hooks/IUnitAnimations.h"
#include "core/MFList.h"
#include "data/TroopType.h"
#include "presentation/UnitTexAnim.h"
#include "presentation/UnitTexAnimController.h"

namespace presentation {

class UnitTexAnimManager final : public battle::IUnitAnimations {
public:
    static constexpr const char* UNIT_TEX_ANIM_DATA_PATH = "DB/TAT";

    static UnitTexAnimManager& Instance();
    UnitTexAnimManager();
    ~UnitTexAnimManager() override;
    UnitTexAnimManager(const UnitTexAnimManager&) = delete;
    UnitTexAnimManager& operator=(const UnitTexAnimManager&) = delete;

    // Reads "DB/TAT_<group>"; a missing file, a bad record or a pair loaded before is a
    // DataError, and then nothing of the file is added.
    void LoadAnimData(int32_t group);
    void LoadAnimData(std::span<const uint8_t> bytes, const std::string& source);

    // A pair that was never loaded is a programming error (std::out_of_range naming it).
    UnitTexAnim& GetUnitTexAnim(data::TroopType unitType, bool isPlayer) const;
    bool HasUnitTexAnim(data::TroopType unitType, bool isPlayer) const;

    // A controller registered with the pair's record and started idle.
    UnitTexAnimController* CreateUnitAnimCtrl(data::TroopType unitType, bool isPlayer,
                                              const platform::Quat& startRot,
                                              const platform::Vec3& curWorldPos, const platform::Color& color,
                                              int32_t ticksPerGrid) override;

    void Update_PerFrame();
    void Reset();
    void Clear();

    const core::MFList<UnitTexAnim*>& UnitTexAnimList() const { return unitTexAnimList; }
    // Controllers in use (not yet back in the pool) and controllers ever made.
    int32_t ControllersInUse() const;
    int32_t ControllersMade() const { return static_cast<int32_t>(controllers_.size()); }

private:
    friend class UnitTexAnimController;
    void Recycle(UnitTexAnimController& ctrl);

    std::vector<std::unique_ptr<UnitTexAnim>> records_;
    core::MFList<UnitTexAnim*> unitTexAnimList;
    std::map<bool, std::map<data::TroopType, UnitTexAnim*>> unitTexAnimDict;
    std::vector<std::unique_ptr<UnitTexAnimController>> controllers_;
    std::vector<UnitTexAnimController*> freeControllers_;
};

}  // namespace presentation
