#pragma once
// The player's progress record: the army slots, one entry per commander the record knows,
// gold, gems, trophies with the current task, and the recent win/loss history. Every counter
// is a masked integer, in memory and in the stored record. One per process (Instance), loaded
// at start-up from "U_KEY" once the commander table is loaded, and saved by whoever completes
// a player action. Changes fire their events on the bus so that open screens refresh. A stored
// record that cannot be read is kept aside, the defaults take its place and the player is told.
// Main thread only. Entries live as long as the record's current load; do not keep pointers to
// them across LoadDatas or DeserializeDatas.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/BinaryReader.h"
#include "core/BinaryWriter.h"
#include "core/ClientEventManager.h"
#include "core/E2SctInt.h"
#include "data/DataLimits.h"
#include "data/FormationWarData.h"
#include "data/TroopType.h"
#include "platform/Status.h"

namespace progress {

class UGCInfos {
public:
    static constexpr int32_t CUR_VER = 2;
    static constexpr int32_t DRAVEL_SLOT_COUNT = 9;
    static constexpr int32_t TROPHIES_TO_FINISH_TASK_1 = 3;
    static constexpr int32_t TROPHIES_TO_FINISH_TASK_2 = 6;
    // Battle results as the battle reports them from the player's side.
    static constexpr int32_t WAR_RESULT_WIN = 1;
    static constexpr int32_t WAR_RESULT_LOSE = 2;
    static constexpr int32_t WAR_RESULT_DRAW = 3;

    // Fixed masks of the stored record: never change them once records exist.
    static constexpr int32_t COINS_SCT = 0x6130BA28;
    static constexpr int32_t DIAMONDS_SCT = 0x0A84DFFB;
    static constexpr int32_t TROPHIES_SCT = 0x5C6EFFA2;
    static constexpr int32_t CUR_TASK_SCT = 0x5ED1F1A2;
    static constexpr int32_t MATCH_RECORD_SCT = 0x17C159F5;

    // One commander the player owns or has seen. Its masked fields share one mask made from the
    // commander type. Setters fire CE_FORMATION_INFOS_CHANGED with the entry as argument.
    class FormationInfos {
    public:
        static constexpr int32_t CUR_VER = 2;
        static constexpr int32_t MAX_LEVEL_INDEX = data::MAX_LEVEL_INDEX;
        static constexpr int32_t INFO_SCT_FACTOR = 0x58700707;
        static constexpr core::E2SctInt SCORE_W{0x37212EB6, 2};
        static constexpr core::E2SctInt SCORE_L{0x286C3983, -1};

        // The mask of an entry's fields: type x INFO_SCT_FACTOR, wrapping at 32 bits.
        static constexpr int32_t MaskFor(data::TroopType wbType) {
            return static_cast<int32_t>(static_cast<uint32_t>(wbType) *
                                        static_cast<uint32_t>(INFO_SCT_FACTOR));
        }

        // A new entry at level 0, initial formation 0, no alias, score 0; locked unless asked.
        FormationInfos(data::TroopType wbType, core::ClientEventManager& bus, bool unlocked = false);
        // Reads one stored entry; refuses (core::DataError) a version it does not know, a
        // commander without data, a level outside 0..8 and a formation outside 0..7.
        FormationInfos(core::BinaryReader& reader, core::ClientEventManager& bus);
        FormationInfos(const FormationInfos&) = delete;
        FormationInfos& operator=(const FormationInfos&) = delete;

        data::TroopType WBType() const { return wbType; }
        bool IsUnlocked() const { return isUnlocked.GetVal() == 1; }
        // 0 while locked.
        int32_t ForLevelIndex() const { return IsUnlocked() ? forLevelIndex.GetVal() : 0; }
        int32_t MatchScore() const { return matchScore.GetVal(); }
        int32_t InitFormationIndex() const { return initFormIndex; }
        // Takes a new value in 0..7; anything else, or the current value, changes nothing.
        void SetInitFormationIndex(int32_t index);
        const std::string& Alias() const { return alias; }
        // Takes any different text (compared byte for byte).
        void SetAlias(std::string_view text);

        void Unlock();
        // One level up while unlocked and below the top level.
        void IncrForLevel();
        // WIN adds SCORE_W, LOSE adds SCORE_L and stops at 0; the event fires in every case.
        void ApplyMatchResult(int32_t playerWarRes);
        template <typename E>
        requires std::is_enum_v<E>
        void ApplyMatchResult(E playerWarRes) { ApplyMatchResult(static_cast<int32_t>(playerWarRes)); }

        void Serialize(core::BinaryWriter& writer) const;
        // The formation this commander fields from army slot `slotIndex`.
        data::FormationWarData ToFormationWarData(int32_t slotIndex) const;

    private:
        void Changed();

        core::ClientEventManager* bus_;
        data::TroopType wbType;
        core::E2SctInt isUnlocked;
        core::E2SctInt forLevelIndex;
        int32_t initFormIndex = 0;
        std::string alias;
        core::E2SctInt matchScore;
    };

    // The nine army slots and how many of them are usable. Changes fire CE_DRAVEL_INFOS_CHANGED.
    class SlotsInfos {
    public:
        static constexpr int32_t CUR_VER = 1;
        static constexpr int32_t UNLOCKED_COUNT_SCT = 0x214E78AF;
        static constexpr int32_t DEFAULT_UNLOCKED_SLOT_COUNT = 2;
        static constexpr std::array<data::TroopType, DRAVEL_SLOT_COUNT> DEFAULT_SLOTS{
            data::TroopType::CMD_SWORDSMAN_1, data::TroopType::CMD_GLADIATOR_1,
            data::TroopType::CMD_ARCHER_1,    data::TroopType::CMD_DWARF_1,
            data::TroopType::CMD_DEFENDER_1,  data::TroopType::CMD_HEAVY_WEAPON_1,
            data::TroopType::CMD_NERD_1,      data::TroopType::CMD_NIJASU_1,
            data::TroopType::CMD_WITCH_1};

        // The default army.
        explicit SlotsInfos(UGCInfos& owner);
        // Reads the stored slots; refuses (core::DataError) a usable count outside 2..9 and a slot
        // holding a commander without data.
        SlotsInfos(core::BinaryReader& reader, UGCInfos& owner);
        SlotsInfos(const SlotsInfos&) = delete;
        SlotsInfos& operator=(const SlotsInfos&) = delete;

        int32_t GetUnlockedSlotCount() const { return unlockedSlotCount.GetVal(); }
        bool IsDravelSlotUnlocked(int32_t slotIndex) const { return slotIndex < GetUnlockedSlotCount(); }
        // The commander in the slot, or DEFAULT (0) when the slot is not usable.
        data::TroopType GetSlotInfosByIndex(int32_t slotIndex) const;
        // Opens the next slot and unlocks (through the store, which may charge) its commander.
        void UnlockNewSlot();
        // Puts the commander into a usable slot; where it stood before, the slot's old commander
        // goes, so a commander never stands in two slots.
        void UpdateSlotInfos(int32_t slotIndex, data::TroopType cmdType);
        void SetToDefault();
        void Serialize(core::BinaryWriter& writer) const;

    private:
        UGCInfos* owner_;
        core::E2SctInt unlockedSlotCount{UNLOCKED_COUNT_SCT, DEFAULT_UNLOCKED_SLOT_COUNT};
        std::array<data::TroopType, DRAVEL_SLOT_COUNT> slots = DEFAULT_SLOTS;
    };

    static UGCInfos& Instance();
    // A record of its own that fires on `bus`; the game uses Instance().
    explicit UGCInfos(core::ClientEventManager& bus = core::ClientEventManager::Instance());
    ~UGCInfos();
    UGCInfos(const UGCInfos&) = delete;
    UGCInfos& operator=(const UGCInfos&) = delete;

    // Once: reads "U_KEY" (the defaults when nothing is stored), saves, and from then on marks
    // itself dirty on every slot or commander change.
    void LoadDatas();
    // Writes when dirty; the dirty flag clears only once the write reached the disk.
    platform::Status Save();
    void MarkAsDirty() { isDirty = true; }
    void SetAllDefaultInfos();

    // The entry, created locked (and the record marked dirty) when there is none.
    FormationInfos& GetFormationInfosByType(data::TroopType wbType);
    // The entry or null, creating nothing.
    const FormationInfos* FindFormationInfos(data::TroopType wbType) const;

    int32_t GetGold() const { return coins.GetVal(); }
    // Applied only when diff is not 0 and the balance stays within 0..INT32_MAX.
    void AddGold(int32_t diff);
    bool CheckIfGoldEnough(int32_t check) const { return int64_t{GetGold()} - check >= 0; }
    int32_t GetGem() const { return diamonds.GetVal(); }
    void AddGem(int32_t diff);
    bool CheckIfGemEnough(int32_t check) const { return int64_t{GetGem()} - check >= 0; }

    int32_t GetTrophies() const { return trophies.GetVal(); }
    void IncrTrophies();
    int32_t GetCurTask() const { return curTask.GetVal(); }
    void TryToFinishCurTask();

    // 1 after three wins in a row, 2 after three battles without a win, else 0.
    int32_t GetMatchRecord() const;
    // The raw history: bit 0 is the last battle (1 = won).
    int32_t MatchRecordBits() const { return matchRecord.GetVal(); }
    void ApplyMatchResult(int32_t playerWarRes);
    template <typename E>
    requires std::is_enum_v<E>
    void ApplyMatchResult(E playerWarRes) { ApplyMatchResult(static_cast<int32_t>(playerWarRes)); }

    std::vector<uint8_t> SerializeAllInfos() const;
    // Empty bytes give the defaults. Otherwise the whole record is read into scratch objects and
    // taken only when complete and valid (known versions, no bytes left over, balances, scores
    // and trophies in range, an entry for every commander in a usable slot); else
    // core::DataError and nothing changes.
    void DeserializeDatas(std::span<const uint8_t> datas);

    SlotsInfos& Dravel() { return *dravel_; }
    const SlotsInfos& Dravel() const { return *dravel_; }
    // The entries in creation order, which is the stored order.
    const std::vector<std::unique_ptr<FormationInfos>>& FormationInfosList() const {
        return formationInfosList;
    }
    bool IsLoaded() const { return isLoaded; }
    bool IsDirty() const { return isDirty; }
    core::ClientEventManager& Bus() { return bus_; }

private:
    void OnInfosChanged(core::EventArg arg);
    void AddCurrency(core::E2SctInt& balance, int32_t diff, core::ClientEvent changed);

    core::ClientEventManager& bus_;
    bool isLoaded = false;
    bool isDirty = false;
    std::unique_ptr<SlotsInfos> dravel_;
    std::map<data::TroopType, FormationInfos*> formationInfosDict;
    std::vector<std::unique_ptr<FormationInfos>> formationInfosList;
    core::E2SctInt coins{COINS_SCT, 0};
    core::E2SctInt diamonds{DIAMONDS_SCT, 0};
    core::E2SctInt trophies{TROPHIES_SCT, 0};
    core::E2SctInt matchRecord{MATCH_RECORD_SCT, 0};
    core::E2SctInt curTask{CUR_TASK_SCT, 0};
};

}  // namespace progress
