#pragma once
// Owns the projectile kinds read from "DB/BL", one BulletData per BulletType, and per battle the
// pool of reusable bullets and the list of bullets in flight. The kinds are loaded once at
// launch; a reload replaces the table only after the whole file parsed, and a reference handed
// out stays valid until the next load. Per battle: Reset, ApplyWarDatas, CreateBullet from
// troops and commanders, UpdateBulletsFSM_PerTick twice per tick from the tick engine, Clear.
// Bullets are never freed during a battle (the pool only grows). Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "battle/Bullet.h"
#include "battle/BulletData.h"
#include "battle/hooks/IBulletEffects.h"
#include "core/MFList.h"
#include "core/grid/WarPos.h"
#include "data/KeyedTable.h"
#include "platform/Math.h"

namespace battle {

class TickManager;
class WarScene;

class BulletsManager {
public:
    static constexpr const char* BULLET_DATA_PATH = "DB/BL";
    static constexpr int32_t FIRST_ALLOCATE_BULLET_INSTANCES_COUNT = 600;
    static constexpr int32_t DEFAULT_ALLOCATE_BULLETS = 10;

    static BulletsManager& Instance();
    // A separate manager with no kinds loaded; the game uses Instance(), tests make their own.
    BulletsManager();
    ~BulletsManager();
    BulletsManager(const BulletsManager&) = delete;
    BulletsManager& operator=(const BulletsManager&) = delete;

    // Reads "DB/BL" through the resource loader; a missing file is a DataError naming it.
    void LoadDatas();
    // Parses `bytes` as the file named `source` and replaces the table.
    void LoadDatas(std::span<const uint8_t> bytes, const std::string& source = BULLET_DATA_PATH);

    // Every kind a troop or commander fires must be in the table: a missing one is a
    // programming error (std::out_of_range).
    const BulletData& GetBulletDataByType(data::BulletType bulletType) const;
    int32_t BulletDataCount() const { return table.Count(); }

    // The whole file as records in file order, or a DataError naming file, record and field.
    static std::vector<BulletData> ReadRecords(std::span<const uint8_t> bytes, const std::string& source) {
        return Table::Read(bytes, source);
    }
    // The whole file (count + records) for the data build.
    static std::vector<uint8_t> WriteRecords(std::span<const BulletData> records,
                                             const std::string& source = BULLET_DATA_PATH) {
        return Table::Write(records, source);
    }

    // ---- per battle ----
    // Before a battle: every bullet of the last battle is dropped; empty flight list and pool.
    void Reset();
    // When the battle is set up: takes the tick engine and the battlefield that bullets read,
    // then fills the pool with FIRST_ALLOCATE_BULLET_INSTANCES_COUNT bullets and gives the flight
    // list room for as many.
    void ApplyWarDatas();
    void ApplyWarDatas(TickManager& tickManager, WarScene* warScene);
    // Fires one bullet of `bulletType` (a kind without a record is a programming error); both
    // world positions are moved to the bullet depth. The bullet arrives CalSceneDistance / HSpeed
    // + 1 ticks after the current tick. The pointer is valid until the bullet arrives.
    Bullet* CreateBullet(data::BulletType bulletType, int32_t attack, int32_t damageRadius, int32_t hitRate,
                         int32_t criticalChance, core::WarPos sourcePos, platform::Vec3 sourceWorldPos,
                         core::WarPos targetPos, platform::Vec3 targetWorldPos, bool isPlayer);
    // One pass over the flight list: the front half of it (isFull false) or all of it. A bullet
    // that arrives is swapped out with the last one, which is examined in its place.
    void UpdateBulletsFSM_PerTick(int32_t tick, bool isFull);
    // Ends every bullet in flight, in list order, and returns it to the pool.
    void ClearAllBullets();
    // After a battle: ClearAllBullets, then the pool and every bullet are released.
    void Clear();

    // The effects bullets show; null restores the default that shows nothing. The effects object
    // must outlive its installation.
    void SetBulletEffects(IBulletEffects* effects);
    IBulletEffects& Effects() const { return *bulletEffects; }
    // The current tick, as the tick engine given to ApplyWarDatas (or the game's) counts it.
    int32_t CurTick() const;
    // The battlefield bullets settle on; null before ApplyWarDatas (bullets then hit nothing).
    WarScene* CurWarScene() const { return warScene; }

    const core::MFList<Bullet*>& FiredBullets() const { return mFiredBulletsList; }
    int32_t FiredBulletCount() const { return mFiredBulletsList.size; }
    int32_t PooledBulletCount() const { return mBulletInstances.size; }
    // Every bullet made for this battle, pooled or flying.
    int32_t BulletInstanceCount() const { return static_cast<int32_t>(mAllBullets.size()); }

private:
    void PrepareBulletInstances();
    Bullet* BorrowBulletInstance();
    void ReturnBulletInstance(Bullet* bullet);
    void AllocateMoreBulletInstances(int32_t count = DEFAULT_ALLOCATE_BULLETS);

    using Table = data::KeyedTable<BulletData, &BulletData::MType, "MType">;
    Table table;

    // Owner of every bullet of the battle; the two lists below hold pointers into it.
    std::vector<std::unique_ptr<Bullet>> mAllBullets;
    core::MFList<Bullet*> mBulletInstances;
    core::MFList<Bullet*> mFiredBulletsList;
    TickManager* tickManager = nullptr;
    WarScene* warScene = nullptr;
    IBulletEffects* bulletEffects;
};

}  // namespace battle
