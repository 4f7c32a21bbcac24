/*
 * Recycles bullets through a battle: firing takes one from the pool, fills it and appends it to
 * the flight list, and the tick pass moves it back once it has ended. Both lists hold plain
 * pointers into one owning vector, so they must be emptied no later than that vector. The loaded
 * kinds live apart from this and survive Reset and Clear. A bullet's data is looked up when it is
 * fired.
 */
#include "battle/BulletsManager.h"

#include <fmt/format.h>

#include <stdexcept>

#include "battle/TickManager.h"
#include "battle/WarScene.h"
#include "battle/WarUtils.h"
#include "core/DataError.h"
#include "data/KeyedTableFile.h"
#include "platform/Profile.h"

namespace battle {

using core::WarPos;

BulletsManager& BulletsManager::Instance() {
    static BulletsManager instance;
    return instance;
}

BulletsManager::BulletsManager() : bulletEffects(&NullBulletEffects::Instance()) {}

BulletsManager::~BulletsManager() = default;

void BulletsManager::LoadDatas() {
    LoadDatas(data::LoadDataFileBytes(BULLET_DATA_PATH), BULLET_DATA_PATH);
}

void BulletsManager::LoadDatas(std::span<const uint8_t> bytes, const std::string& source) {
    table.Load(bytes, source);
}

const BulletData& BulletsManager::GetBulletDataByType(data::BulletType bulletType) const {
    const BulletData* record = table.Find(bulletType);
    if (record == nullptr)
        throw std::out_of_range(
            fmt::format("{}: no bullet record for kind {}", BULLET_DATA_PATH, data::EnumLabel(bulletType)));
    return *record;
}

}  // namespace battle

namespace battle {

// Swapping null for the do-nothing object keeps the pointer non-null, which Effects() relies on
// when it dereferences it.
void BulletsManager::SetBulletEffects(IBulletEffects* effects) {
    bulletEffects = effects ? effects : &NullBulletEffects::Instance();
}

// Before ApplyWarDatas and after Clear no engine is held, so the count comes from the game's own
// one.
int32_t BulletsManager::CurTick() const {
    return (tickManager ? *tickManager : TickManager::Instance()).CurTick();
}

// Bullets still in flight are dropped without End(), unlike in Clear. The tick engine and
// battlefield stay set until ApplyWarDatas replaces them.
void BulletsManager::Reset() {
    mFiredBulletsList = core::MFList<Bullet*>();
    mBulletInstances = core::MFList<Bullet*>();
    mAllBullets.clear();
}

void BulletsManager::ApplyWarDatas() {
    ApplyWarDatas(TickManager::Instance(), WarScene::Current());
}

void BulletsManager::ApplyWarDatas(TickManager& tickManager_, WarScene* warScene_) {
    tickManager = &tickManager_;
    warScene = warScene_;
    PrepareBulletInstances();
}

// Adds to whatever the pool holds, so without a Reset in between a second battle setup would leave
// 1200 bullets instead of 600.
void BulletsManager::PrepareBulletInstances() {
    AllocateMoreBulletInstances(FIRST_ALLOCATE_BULLET_INSTANCES_COUNT);
    // Room for every bullet of the first pool in flight at once, so firing does not grow the list.
    mFiredBulletsList.Allocate(FIRST_ALLOCATE_BULLET_INSTANCES_COUNT);
}

void BulletsManager::AllocateMoreBulletInstances(int32_t count) {
    mAllBullets.reserve(mAllBullets.size() + static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        mAllBullets.push_back(std::make_unique<Bullet>(*this));
        mBulletInstances.Add(mAllBullets.back().get());
    }
}

// Firing never fails for lack of bullets: with all 600 in flight, the next shot makes 10 more and
// takes one, leaving 9 pooled.
Bullet* BulletsManager::BorrowBulletInstance() {
    if (mBulletInstances.size == 0) AllocateMoreBulletInstances();
    return mBulletInstances.Pop();
}

void BulletsManager::ReturnBulletInstance(Bullet* bullet) {
    mBulletInstances.Add(bullet);
}

Bullet* BulletsManager::CreateBullet(data::BulletType bulletType, int32_t attack, int32_t damageRadius,
                                     int32_t hitRate, int32_t criticalChance, WarPos sourcePos,
                                     platform::Vec3 sourceWorldPos, WarPos targetPos,
                                     platform::Vec3 targetWorldPos, bool isPlayer) {
    // Looked up before a bullet is borrowed: a missing kind throws here, and a bullet already
    // taken would be in neither list.
    const BulletData& bulletData = GetBulletDataByType(bulletType);
    Bullet* bullet = BorrowBulletInstance();
    sourceWorldPos.z = WarUtils::BULLET_POS_Z;
    targetWorldPos.z = WarUtils::BULLET_POS_Z;
    bullet->ResetDatas(bulletData, attack, damageRadius, hitRate, criticalChance, sourcePos, sourceWorldPos,
                       targetPos, targetWorldPos, isPlayer);
    mFiredBulletsList.Add(bullet);
    return bullet;
}

void BulletsManager::UpdateBulletsFSM_PerTick(int32_t tick, bool isFull) {
    PROFILE_SCOPE("Tick.Bullets");
    const int32_t n = mFiredBulletsList.size;
    // Fixed before the loop. With 5 in flight a half pass has m = 2; if bullet 0 ends, bullet 4
    // moves into slot 0 and is updated too, then bullet 1. A lone bullet gives m = 0 and waits for
    // a full pass.
    const int32_t m = isFull ? n : n / 2;
    if (m == 0 || n == 0) return;
    int32_t index = 0;
    while (index < m && index < mFiredBulletsList.size) {
        Bullet* bullet = mFiredBulletsList[index];
        bullet->Update_PerTick(tick);
        if (bullet->IsEnd()) {
            // The index stays put after a removal, since the slot now holds another bullet. The
            // size test in the loop condition stops a full pass once removals have shortened the
            // list below m.
            mFiredBulletsList.FastRemoveAt(index);
            ReturnBulletInstance(bullet);
        } else {
            ++index;
        }
    }
}

void BulletsManager::ClearAllBullets() {
    for (int32_t i = 0; i < mFiredBulletsList.size; ++i) {
        Bullet* bullet = mFiredBulletsList[i];
        bullet->End();
        ReturnBulletInstance(bullet);
    }
    mFiredBulletsList.Clear();
}

// Bullets are ended first, while the tick engine and battlefield they may read are still set. The
// pointer lists go next, then the bullets themselves.
void BulletsManager::Clear() {
    ClearAllBullets();
    mFiredBulletsList.Release();
    mBulletInstances.Release();
    mAllBullets.clear();
    mAllBullets.shrink_to_fit();
    tickManager = nullptr;
    warScene = nullptr;
}

}  // namespace battle
