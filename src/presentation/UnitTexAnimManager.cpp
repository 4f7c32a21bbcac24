/*
 * Loads atlas records, finds them by troop type and side, and lends out the animation controllers
 * that play them. Loading runs in two passes: the whole file is parsed and checked into a
 * temporary list, then the drawable records are built and entered in an owning vector, an ordered
 * list and a lookup map. A controller request resolves its record first, then takes a controller
 * from the free list or makes one. Recycle puts a controller back on that list, so the pool grows
 * only when the list is empty. The frame, reset and clear calls walk the ordered list.
 */
#include "presentation/UnitTexAnimManager.h"

#include <fmt/format.h>

#include <stdexcept>

#include "core/BinaryReader.h"
#include "core/DataError.h"
#include "data/KeyedTableFile.h"
#include "platform/Log.h"
#include "platform/Profile.h"

namespace presentation {

UnitTexAnimManager& UnitTexAnimManager::Instance() {
    static UnitTexAnimManager instance;
    return instance;
}

UnitTexAnimManager::UnitTexAnimManager() {
    // Both side maps are created up front because the lookups use at(), which throws on an absent
    // side; with them present, a side without records simply finds nothing.
    unitTexAnimDict[true];
    unitTexAnimDict[false];
}

UnitTexAnimManager::~UnitTexAnimManager() = default;

void UnitTexAnimManager::LoadAnimData(int32_t group) {
    const std::string path = UnitTexAnimRecord::GroupPath(group);
    // Passing the loaded bytes straight on keeps them alive for the whole inner call, which the
    // parsed records need because their pixels are views into those bytes.
    LoadAnimData(data::LoadDataFileBytes(path), path);
}

void UnitTexAnimManager::LoadAnimData(std::span<const uint8_t> bytes, const std::string& source) {
    core::BinaryReader reader(bytes, source);
    const int32_t count = reader.ReadInt32("count");
    if (count < 0) reader.Fail("count", fmt::format("{} records", count));
    // Every record is read and checked before any atlas is made, so a bad file adds nothing.
    std::vector<UnitTexAnimRecord> read;
    for (int32_t i = 0; i < count; ++i) {
        reader.SetRecord(fmt::format("record {}", i));
        UnitTexAnimRecord record = UnitTexAnimRecord::Read(reader);
        // A pair can clash with an earlier file or with an earlier record of this one. The map
        // shows only the former until the second pass, so the local list is searched as well.
        bool twice = HasUnitTexAnim(record.MType, record.IsPlayer);
        for (const auto& other : read)
            twice = twice || (other.MType == record.MType && other.IsPlayer == record.IsPlayer);
        if (twice)
            throw core::DataError(fmt::format("{}: record {}: {} for the {} side is loaded already", source,
                                              i, data::TroopTypeLabel(record.MType),
                                              record.IsPlayer ? "player" : "opponent"));
        read.push_back(std::move(record));
    }
    reader.SetRecord({});
    reader.ExpectEnd();
    for (const auto& record : read) {
        records_.push_back(std::make_unique<UnitTexAnim>(record));
        // The raw pointer stays valid when records_ grows, since the vector moves its unique_ptrs
        // and not the objects they own.
        UnitTexAnim* made = records_.back().get();
        unitTexAnimList.Add(made);
        unitTexAnimDict[made->IsPlayer()][made->MType()] = made;
    }
    platform::Log(platform::LogCategory::Load, "Loaded - Unit Anims {} ({} records)", source, count);
}

bool UnitTexAnimManager::HasUnitTexAnim(data::TroopType unitType, bool isPlayer) const {
    const auto& side = unitTexAnimDict.at(isPlayer);
    return side.find(unitType) != side.end();
}

UnitTexAnim& UnitTexAnimManager::GetUnitTexAnim(data::TroopType unitType, bool isPlayer) const {
    const auto& side = unitTexAnimDict.at(isPlayer);
    auto it = side.find(unitType);
    if (it == side.end())
        throw std::out_of_range(fmt::format("{}: no unit animation for {} on the {} side",
                                            UNIT_TEX_ANIM_DATA_PATH, data::TroopTypeLabel(unitType),
                                            isPlayer ? "player" : "opponent"));
    return *it->second;
}

UnitTexAnimController* UnitTexAnimManager::CreateUnitAnimCtrl(data::TroopType unitType, bool isPlayer,
                                                              const platform::Quat& startRot,
                                                              const platform::Vec3& curWorldPos,
                                                              const platform::Color& color,
                                                              int32_t ticksPerGrid) {
    // Looked up before the pool is touched, so an unknown pair throws without taking a controller
    // off the free list.
    UnitTexAnim& record = GetUnitTexAnim(unitType, isPlayer);
    UnitTexAnimController* ctrl = nullptr;
    if (!freeControllers_.empty()) {
        ctrl = freeControllers_.back();
        freeControllers_.pop_back();
    } else {
        controllers_.push_back(std::make_unique<UnitTexAnimController>(*this));
        ctrl = controllers_.back().get();
    }
    ctrl->Init(record, unitType, startRot, curWorldPos, color, ticksPerGrid);
    return ctrl;
}

void UnitTexAnimManager::Recycle(UnitTexAnimController& ctrl) {
    // A second call for a controller already in the pool does nothing; a duplicate entry would
    // hand the same controller to two units.
    if (ctrl.pooled_) return;
    ctrl.pooled_ = true;
    freeControllers_.push_back(&ctrl);
}

int32_t UnitTexAnimManager::ControllersInUse() const {
    return static_cast<int32_t>(controllers_.size() - freeControllers_.size());
}

void UnitTexAnimManager::Update_PerFrame() {
    PROFILE_SCOPE("Frame.UnitMeshes");
    for (UnitTexAnim* record : unitTexAnimList) record->Update_PerFrame();
}

void UnitTexAnimManager::Reset() {
    for (UnitTexAnim* record : unitTexAnimList) record->Reset();
}

void UnitTexAnimManager::Clear() {
    for (UnitTexAnim* record : unitTexAnimList) record->Clear();
}

}  // namespace presentation
