/*
 * Keeps the player's progress in memory and turns it into stored bytes and back. LoadDatas reads
 * the stored record through DeserializeDatas, or falls back to SetAllDefaultInfos, and only then
 * subscribes to the slot and commander events. From then on a change in a SlotsInfos or
 * FormationInfos reaches the dirty flag through the bus, while balances, trophies, task and
 * history set the flag directly. Nothing is written until some caller runs Save, which serializes
 * the whole record when it is dirty. The Serialize methods and the reading constructors must keep
 * the same field order, because the stored form is a plain sequence of fields.
 */
#include "progress/UGCInfos.h"

#include <fmt/format.h>

#include <limits>
#include <stdexcept>

#include "core/DataError.h"
#include "data/WarBaseManager.h"
#include "progress/EconomyTables.h"
#include "progress/GameUser.h"
#include "progress/ProgressUi.h"
#include "progress/StoreUtils.h"

namespace progress {
namespace {

using data::TroopType;

// Needs a loaded commander table. DeserializeDatas makes sure of that before the reading
// constructors below ask about types.
bool HasCommanderData(TroopType type) {
    return data::WarBaseManager::Instance().GetWarBaseDataByType(type) != nullptr;
}

// The commanders a new record owns, in creation order.
constexpr TroopType kDefaultUnlocked[] = {TroopType::CMD_SWORDSMAN_1, TroopType::CMD_GLADIATOR_1,
                                          TroopType::CMD_DEFENDER_1, TroopType::CMD_ARCHER_1,
                                          TroopType::CMD_DWARF_1};

}  // namespace

// ------------------------------------------------------------------ FormationInfos

UGCInfos::FormationInfos::FormationInfos(TroopType type, core::ClientEventManager& bus, bool unlocked)
    : bus_(&bus),
      wbType(type),
      isUnlocked(MaskFor(type), unlocked ? 1 : 0),
      forLevelIndex(MaskFor(type), 0),
      matchScore(MaskFor(type), 0) {}

// The masks depend on the commander type, which is itself read from the record, so the masked
// fields begin with mask 0 as placeholders and are built again once the type is known and
// accepted.
UGCInfos::FormationInfos::FormationInfos(core::BinaryReader& reader, core::ClientEventManager& bus)
    : bus_(&bus), wbType(TroopType::DEFAULT), isUnlocked(0, 0), forLevelIndex(0, 0), matchScore(0, 0) {
    int32_t version = reader.ReadByte("entry version");
    if (version < 1 || version > CUR_VER)
        reader.Fail("entry version", fmt::format("version {} is unknown", version));
    wbType = static_cast<TroopType>(reader.ReadByte("wbType"));
    if (!HasCommanderData(wbType))
        reader.Fail("wbType",
                    fmt::format("commander type {} has no commander data", static_cast<int32_t>(wbType)));
    // The stored forms are taken as they are: the mask is the one this type has always had.
    int32_t mask = MaskFor(wbType);
    // Each field needs its mask before Deserialize takes in the stored form, or the value would
    // come out wrong. The 0 given here also stays as the score of a version 1 entry, which has no
    // matchScore to read.
    isUnlocked = core::E2SctInt(mask, 0);
    forLevelIndex = core::E2SctInt(mask, 0);
    matchScore = core::E2SctInt(mask, 0);
    isUnlocked.Deserialize(reader, "isUnlocked");
    // Anything but 1 reads as locked: a damaged flag would take away a commander the player owns.
    if (isUnlocked.GetVal() != 0 && isUnlocked.GetVal() != 1)
        reader.Fail("isUnlocked", fmt::format("{} is neither 0 nor 1", isUnlocked.GetVal()));
    forLevelIndex.Deserialize(reader, "forLevelIndex");
    if (forLevelIndex.GetVal() < 0 || forLevelIndex.GetVal() > MAX_LEVEL_INDEX)
        reader.Fail("forLevelIndex",
                    fmt::format("level index {} is outside 0..{}", forLevelIndex.GetVal(), MAX_LEVEL_INDEX));
    initFormIndex = reader.ReadByte("initFormIndex");
    if (initFormIndex >= data::FORMATION_COUNT_PER_CMD)
        reader.Fail("initFormIndex", fmt::format("formation index {} is outside 0..{}", initFormIndex,
                                                 data::FORMATION_COUNT_PER_CMD - 1));
    alias = reader.ReadString("alias");
    // Entries written before scores existed start at 0.
    if (version >= 2) matchScore.Deserialize(reader, "matchScore");
    if (matchScore.GetVal() < 0)
        reader.Fail("matchScore", fmt::format("score {} is negative", matchScore.GetVal()));
}

// Setters do not touch the record's dirty flag. This event is what marks the record for saving,
// through OnInfosChanged, so a new setter that skips it would change memory without the change
// being saved.
void UGCInfos::FormationInfos::Changed() {
    bus_->FireEvent(core::ClientEvent::CE_FORMATION_INFOS_CHANGED, core::EventArg(this));
}

void UGCInfos::FormationInfos::SetInitFormationIndex(int32_t index) {
    // Setting the current value again stops here too, so it neither fires an event nor causes a
    // write.
    if (index < 0 || index >= data::FORMATION_COUNT_PER_CMD || index == initFormIndex) return;
    initFormIndex = index;
    Changed();
}

void UGCInfos::FormationInfos::SetAlias(std::string_view text) {
    if (text == alias) return;
    alias = std::string(text);
    Changed();
}

void UGCInfos::FormationInfos::Unlock() {
    if (IsUnlocked()) return;
    isUnlocked.SetVal(1);
    Changed();
}

// No price is taken here; the caller must have charged for the level first. The bound matters
// beyond the game rules: the reader refuses an entry whose level index is above MAX_LEVEL_INDEX,
// and with it the whole record.
void UGCInfos::FormationInfos::IncrForLevel() {
    if (!IsUnlocked() || forLevelIndex.GetVal() >= MAX_LEVEL_INDEX) return;
    forLevelIndex.Add(1);
    Changed();
}

// The score has a floor but no ceiling here. From 0 a win gives 2 and a loss after it 1; two more
// losses give 0, then -1, which is put back to 0. The reader refuses a negative score, so the
// floor also keeps the record loadable.
void UGCInfos::FormationInfos::ApplyMatchResult(int32_t playerWarRes) {
    if (playerWarRes == WAR_RESULT_LOSE) {
        matchScore.Add(SCORE_L);
        if (matchScore.GetVal() < 0) matchScore.SetVal(0);
    } else if (playerWarRes == WAR_RESULT_WIN) {
        matchScore.Add(SCORE_W);
    }
    Changed();
}

// Writes the current version whatever version was read, so an old entry is upgraded by the next
// save. The score stands last because version 1 entries end before it; a further field belongs
// after it, with a higher version and a matching check in the reader.
void UGCInfos::FormationInfos::Serialize(core::BinaryWriter& writer) const {
    writer.WriteByte(CUR_VER, "entry version");
    writer.WriteByte(static_cast<int32_t>(wbType), "wbType");
    isUnlocked.Serialize(writer);
    forLevelIndex.Serialize(writer);
    writer.WriteByte(initFormIndex, "initFormIndex");
    writer.WriteString(alias);
    matchScore.Serialize(writer);
}

data::FormationWarData UGCInfos::FormationInfos::ToFormationWarData(int32_t slotIndex) const {
    // The level goes through ForLevelIndex(), so a locked commander is fielded at level 0 whatever
    // its field holds.
    return data::FormationWarData(wbType, slotIndex, ForLevelIndex(), initFormIndex);
}

// ------------------------------------------------------------------ SlotsInfos

UGCInfos::SlotsInfos::SlotsInfos(UGCInfos& owner) : owner_(&owner) {}

// The owner is only remembered, not read, since its other parts still hold the state from before
// the load. unlockedSlotCount already has its mask from the member initializer when the stored
// form is read.
UGCInfos::SlotsInfos::SlotsInfos(core::BinaryReader& reader, UGCInfos& owner) : owner_(&owner) {
    reader.ReadByte("slots version");  // one layout so far
    unlockedSlotCount.Deserialize(reader, "unlockedSlotCount");
    int32_t count = unlockedSlotCount.GetVal();
    if (count < DEFAULT_UNLOCKED_SLOT_COUNT || count > DRAVEL_SLOT_COUNT)
        reader.Fail("unlockedSlotCount", fmt::format("{} usable slots is outside {}..{}", count,
                                                     DEFAULT_UNLOCKED_SLOT_COUNT, DRAVEL_SLOT_COUNT));
    // All nine slots are read and checked, usable or not, because a locked slot already holds the
    // commander that arrives when it opens. Comparing each slot with the earlier ones is enough to
    // cover every pair.
    for (int32_t i = 0; i < DRAVEL_SLOT_COUNT; ++i) {
        auto type = static_cast<TroopType>(reader.ReadByte(fmt::format("slots[{}]", i)));
        if (type != TroopType::DEFAULT && !HasCommanderData(type))
            reader.Fail(fmt::format("slots[{}]", i),
                        fmt::format("commander type {} has no commander data", static_cast<int32_t>(type)));
        // A commander leads one formation: the same one in two slots would be fielded twice.
        for (int32_t j = 0; j < i; ++j)
            if (type != TroopType::DEFAULT && slots[static_cast<size_t>(j)] == type)
                reader.Fail(fmt::format("slots[{}]", i),
                            fmt::format("commander type {} already stands in slot {}",
                                        static_cast<int32_t>(type), j));
        slots[static_cast<size_t>(i)] = type;
    }
}

TroopType UGCInfos::SlotsInfos::GetSlotInfosByIndex(int32_t slotIndex) const {
    // The test for a negative index is needed: IsDravelSlotUnlocked only compares with the count
    // and would accept -1.
    if (slotIndex < 0 || slotIndex >= DRAVEL_SLOT_COUNT || !IsDravelSlotUnlocked(slotIndex))
        return TroopType::DEFAULT;
    return slots[static_cast<size_t>(slotIndex)];
}

// The count goes up first, so the slot just opened is at count - 1. With the default army, going
// from 2 to 3 opens index 2, which holds CMD_ARCHER_1. The owner is passed on explicitly because
// the store would otherwise work on the Instance() record.
void UGCInfos::SlotsInfos::UnlockNewSlot() {
    if (GetUnlockedSlotCount() >= DRAVEL_SLOT_COUNT) return;
    unlockedSlotCount.Add(1);
    TroopType newcomer = slots[static_cast<size_t>(GetUnlockedSlotCount() - 1)];
    if (newcomer != TroopType::DEFAULT) StoreUtils::UnlockCMD(newcomer, *owner_);
    owner_->Bus().FireEvent(core::ClientEvent::CE_DRAVEL_INFOS_CHANGED);
}

void UGCInfos::SlotsInfos::UpdateSlotInfos(int32_t slotIndex, TroopType cmdType) {
    // No separate upper bound is needed: the usable count stays within DRAVEL_SLOT_COUNT, so an
    // index below it is inside the array.
    if (slotIndex < 0 || !IsDravelSlotUnlocked(slotIndex)) return;
    auto& slot = slots[static_cast<size_t>(slotIndex)];
    if (slot == cmdType) return;
    // Every commander in a usable slot has an entry: the reader refuses a record without one.
    if (cmdType != TroopType::DEFAULT) owner_->GetFormationInfosByType(cmdType);
    // A swap that also searches the locked slots. With A, B, C in the slots, putting C into slot 0
    // gives C, B, A, even when slot 2 is still locked. The target must be written after the loop:
    // the loop hands out its old commander, and would find the target itself if it already held
    // the new one.
    for (auto& other : slots) {
        if (other == cmdType) {
            other = slot;
            break;
        }
    }
    slot = cmdType;
    owner_->Bus().FireEvent(core::ClientEvent::CE_DRAVEL_INFOS_CHANGED);
}

void UGCInfos::SlotsInfos::SetToDefault() {
    unlockedSlotCount.SetVal(DEFAULT_UNLOCKED_SLOT_COUNT);
    slots = DEFAULT_SLOTS;
}

void UGCInfos::SlotsInfos::Serialize(core::BinaryWriter& writer) const {
    // The locked slots are written as well, since swaps can change which commander waits in them.
    writer.WriteByte(CUR_VER, "slots version");
    unlockedSlotCount.Serialize(writer);
    for (TroopType type : slots) writer.WriteByte(static_cast<int32_t>(type), "slots");
}

// ------------------------------------------------------------------ UGCInfos

UGCInfos& UGCInfos::Instance() {
    static UGCInfos instance;
    return instance;
}

// Until LoadDatas runs, the record has the default slots but no entries, zero balances and task 0,
// which is not a state the reader would accept.
UGCInfos::UGCInfos(core::ClientEventManager& bus) : bus_(bus), dravel_(std::make_unique<SlotsInfos>(*this)) {}

UGCInfos::~UGCInfos() {
    // The callbacks are registered at the end of LoadDatas, so a record that was never loaded has
    // nothing to take off the bus.
    if (isLoaded) {
        bus_.Unregister(core::ClientEvent::CE_DRAVEL_INFOS_CHANGED,
                        core::ClientEventCallback(this, &UGCInfos::OnInfosChanged));
        bus_.Unregister(core::ClientEvent::CE_FORMATION_INFOS_CHANGED,
                        core::ClientEventCallback(this, &UGCInfos::OnInfosChanged));
    }
}

// The argument is ignored because one flag covers the whole record: a single changed alias means
// all of it is written again.
void UGCInfos::OnInfosChanged(core::EventArg) {
    MarkAsDirty();
}

// Only DataError leads to the defaults. The logic_error for a commander table that is not loaded
// passes through to the caller, so a good record is not set aside for a mistake in start-up order;
// isLoaded is then still false and the call can be repeated.
void UGCInfos::LoadDatas() {
    if (isLoaded) return;
    const char* key = GameUser::GAME_USER_UGC_PREFS_KEY;
    try {
        DeserializeDatas(GameUser::GetUserUGC());
    } catch (const core::DataError& e) {
        // The unreadable text must be put aside before the Save below, which stores the defaults
        // as the user's record. SetAllDefaultInfos marks the record dirty, so that Save does
        // write.
        GameUser::SetAsideUnreadable(key, e.what());
        SetAllDefaultInfos();
    }
    // The campaign level is read here too, so that a damaged one is told with the records.
    (void)GameUser::GetCurLevel();
    (void)Save();  // a failure is reported by Save and retried at the next one
    bus_.Register(core::ClientEvent::CE_DRAVEL_INFOS_CHANGED,
                  core::ClientEventCallback(this, &UGCInfos::OnInfosChanged));
    bus_.Register(core::ClientEvent::CE_FORMATION_INFOS_CHANGED,
                  core::ClientEventCallback(this, &UGCInfos::OnInfosChanged));
    isLoaded = true;
}

// Marking the record dirty writes nothing by itself, so a change lives only in memory until a
// caller gets here. A clean record returns Ok without being serialized.
platform::Status UGCInfos::Save() {
    if (!isDirty) return platform::Status::Ok();
    platform::Status status = GameUser::SaveUserGameUGC(SerializeAllInfos());
    if (status)
        isDirty = false;
    else
        ProgressUi::Current().ShowWarning(ProgressUi::SAVE_FAILED_MSG);
    return status;
}

// Replaces the slots and all entries, so references taken from Dravel() or GetFormationInfosByType
// before the call are dead afterwards. The two default usable slots hold CMD_SWORDSMAN_1 and
// CMD_GLADIATOR_1, both among the default commanders, which meets the reader's rule that a usable
// slot's commander has an entry. No event is fired.
void UGCInfos::SetAllDefaultInfos() {
    dravel_ = std::make_unique<SlotsInfos>(*this);
    formationInfosDict.clear();
    formationInfosList.clear();
    for (TroopType type : kDefaultUnlocked) {
        auto entry = std::make_unique<FormationInfos>(type, bus_, true);
        // The list owns the entries and the map only points at them, so the pointer is taken
        // before the move. Moving the unique_ptr does not move the entry.
        formationInfosDict[type] = entry.get();
        formationInfosList.push_back(std::move(entry));
    }
    coins.SetVal(EconomyTables::COINS_COST_REFS_LEVELS[1].GetVal());
    diamonds.SetVal(0);
    trophies.SetVal(0);
    curTask.SetVal(1);
    matchRecord.SetVal(0);
    MarkAsDirty();
}

// The returned reference stays valid while further entries are added, because each entry has its
// own allocation and only the pointers in the list move. Ask only for types that have commander
// data: an entry for another type would be saved, and the reader would then refuse the record.
UGCInfos::FormationInfos& UGCInfos::GetFormationInfosByType(TroopType wbType) {
    if (auto it = formationInfosDict.find(wbType); it != formationInfosDict.end()) return *it->second;
    auto entry = std::make_unique<FormationInfos>(wbType, bus_);
    FormationInfos& created = *entry;
    formationInfosDict[wbType] = entry.get();
    formationInfosList.push_back(std::move(entry));
    MarkAsDirty();
    return created;
}

const UGCInfos::FormationInfos* UGCInfos::FindFormationInfos(TroopType wbType) const {
    auto it = formationInfosDict.find(wbType);
    return it == formationInfosDict.end() ? nullptr : it->second;
}

void UGCInfos::AddCurrency(core::E2SctInt& balance, int32_t diff, core::ClientEvent changed) {
    // The sum is made in 64 bits so that it cannot overflow before the range check. With a balance
    // of 100, a diff of -150 gives -50 and the call does nothing: no event, no partial payment.
    // The caller gets no answer, so it must check the balance before spending.
    int64_t after = int64_t{balance.GetVal()} + diff;
    if (diff == 0 || after < 0 || after > std::numeric_limits<int32_t>::max()) return;
    balance.Add(diff);
    bus_.FireEvent(changed);
    MarkAsDirty();
}

void UGCInfos::AddGold(int32_t diff) {
    AddCurrency(coins, diff, core::ClientEvent::CE_GOLDS_INFOS_CHANGED);
}

void UGCInfos::AddGem(int32_t diff) {
    AddCurrency(diamonds, diff, core::ClientEvent::CE_GEMS_INFOS_CHANGED);
}

void UGCInfos::IncrTrophies() {
    // Wins beyond the cap are not counted, and the reader refuses a higher number.
    if (trophies.GetVal() < TROPHIES_TO_FINISH_TASK_2) trophies.Add(1);
    MarkAsDirty();
}

// Finishing task 1 keeps the trophies, finishing task 2 clears them. At 3 trophies task 1 pays and
// task 2 starts with those 3; three more make 6, task 2 pays, and the count returns to 0 with task
// 1 again.
void UGCInfos::TryToFinishCurTask() {
    // Task 2 is looked at first, so a task-1 finish never pays task 2 in the same check.
    int32_t reward = EconomyTables::TASK_REWARDS_DIAMONDS.GetVal();
    if (curTask.GetVal() == 2 && trophies.GetVal() >= TROPHIES_TO_FINISH_TASK_2) {
        AddGem(reward);
        curTask.SetVal(1);
        trophies.SetVal(0);
    } else if (curTask.GetVal() == 1 && trophies.GetVal() >= TROPHIES_TO_FINISH_TASK_1) {
        AddGem(reward);
        curTask.SetVal(2);
    } else {
        return;
    }
    ProgressUi::Current().ShowReceivedGemsMsg(reward);
    MarkAsDirty();
}

// Looks at the last three battles only, the lowest three bits. A win followed by three battles
// without one leaves binary 1000, whose low bits are 000, and gives 2; three wins end in 111 and
// give 1. A history of 0 is what a new record holds, so it is answered with 0 before the low bits
// are tested.
int32_t UGCInfos::GetMatchRecord() const {
    int32_t bits = matchRecord.GetVal();
    if (bits == 0) return 0;
    if ((bits & 7) == 7) return 1;
    if ((bits & 7) == 0) return 2;
    return 0;
}

// Each battle shifts the history one place and fills bit 0. A loss and a draw both leave 0 there,
// so the history cannot tell them apart: win, draw, win gives binary 101.
void UGCInfos::ApplyMatchResult(int32_t playerWarRes) {
    matchRecord.LeftMove(1);
    if (playerWarRes == WAR_RESULT_WIN) matchRecord.OrOp(1);
    MarkAsDirty();
}

// The order here is the stored layout and must match DeserializeDatas step by step. curTask comes
// before matchRecord because the history is the last field, absent from version 1 records.
std::vector<uint8_t> UGCInfos::SerializeAllInfos() const {
    core::BinaryWriter writer;
    writer.WriteInt32(CUR_VER);
    dravel_->Serialize(writer);
    writer.WriteByte(static_cast<int32_t>(formationInfosList.size()), "entry count");
    for (const auto& entry : formationInfosList) entry->Serialize(writer);
    coins.Serialize(writer);
    diamonds.Serialize(writer);
    trophies.Serialize(writer);
    curTask.Serialize(writer);
    matchRecord.Serialize(writer);
    return writer.Take();
}

// Reading goes into local objects, so a Fail at any point leaves the record as it was. The steps
// that change members stand together at the end; a new check belongs before them.
void UGCInfos::DeserializeDatas(std::span<const uint8_t> datas) {
    if (datas.empty()) {
        SetAllDefaultInfos();
        return;
    }
    // Judging commander types needs the commander table; without it every record would look bad.
    if (data::WarBaseManager::Instance().CommanderTypeList().size == 0)
        throw std::logic_error("UGCInfos::DeserializeDatas: the commander table is not loaded yet");

    core::BinaryReader reader(datas, GameUser::GAME_USER_UGC_PREFS_KEY);
    reader.SetRecord("progress record");
    int32_t version = reader.ReadInt32("version");
    if (version < 1 || version > CUR_VER)
        reader.Fail("version", fmt::format("version {} is unknown", version));
    auto slots = std::make_unique<SlotsInfos>(reader, *this);

    int32_t count = reader.ReadByte("entry count");
    std::vector<std::unique_ptr<FormationInfos>> list;
    std::map<TroopType, FormationInfos*> dict;
    for (int32_t i = 0; i < count; ++i) {
        // Names the entry being read, so that a failure inside it tells which one it was.
        reader.SetRecord(fmt::format("progress record, entry {}", i));
        auto entry = std::make_unique<FormationInfos>(reader, bus_);
        if (dict.contains(entry->WBType()))
            reader.Fail("wbType", fmt::format("commander type {} has a second entry",
                                              static_cast<int32_t>(entry->WBType())));
        dict[entry->WBType()] = entry.get();
        list.push_back(std::move(entry));
    }
    reader.SetRecord("progress record");
    // The scratch counters carry the same masks as the members they replace, because the stored
    // values are in masked form.
    core::E2SctInt gold{COINS_SCT, 0}, gems{DIAMONDS_SCT, 0}, trophyCount{TROPHIES_SCT, 0},
        task{CUR_TASK_SCT, 0}, history{MATCH_RECORD_SCT, 0};
    // A negative balance would refuse every later payment: AddGold keeps balances at 0 or above.
    gold.Deserialize(reader, "gold");
    if (gold.GetVal() < 0) reader.Fail("gold", fmt::format("balance {} is negative", gold.GetVal()));
    gems.Deserialize(reader, "gems");
    if (gems.GetVal() < 0) reader.Fail("gems", fmt::format("balance {} is negative", gems.GetVal()));
    trophyCount.Deserialize(reader, "trophies");
    if (trophyCount.GetVal() < 0 || trophyCount.GetVal() > TROPHIES_TO_FINISH_TASK_2)
        reader.Fail("trophies", fmt::format("{} trophies is outside 0..{}", trophyCount.GetVal(),
                                            TROPHIES_TO_FINISH_TASK_2));
    task.Deserialize(reader, "curTask");
    if (task.GetVal() != 1 && task.GetVal() != 2)
        reader.Fail("curTask", fmt::format("task {} is not 1 or 2", task.GetVal()));
    // Version 1 records kept no history.
    if (version >= 2) history.Deserialize(reader, "matchRecord");
    // Bytes after the last field mean the text was damaged or written by another layout.
    reader.ExpectEnd();
    // A usable slot whose commander has no entry could not be fielded nor shown as owned.
    for (int32_t i = 0; i < slots->GetUnlockedSlotCount(); ++i) {
        // Only usable slots are checked. A locked slot may hold a commander without an entry, as
        // CMD_HEAVY_WEAPON_1 does in slot 5 of a default record.
        TroopType type = slots->GetSlotInfosByIndex(i);
        if (type != TroopType::DEFAULT && !dict.contains(type))
            reader.Fail(fmt::format("slots[{}]", i),
                        fmt::format("commander type {} has no entry", static_cast<int32_t>(type)));
    }

    // Every check has passed by now. The old slots and entries are destroyed here, which ends the
    // life of pointers to them. No event is fired and the dirty flag is left alone, so a record
    // that was just read is not written back for that reason.
    dravel_ = std::move(slots);
    formationInfosList = std::move(list);
    formationInfosDict = std::move(dict);
    coins = gold;
    diamonds = gems;
    trophies = trophyCount;
    curTask = task;
    matchRecord = history;
}

}  // namespace progress
