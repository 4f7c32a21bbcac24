/*
 * Pins the stored byte layout of UGCInfos and the rules for changing it in memory. The Put helpers
 * build records byte by byte with their own copies of the masks; a test feeds those bytes in
 * through the store or DeserializeDatas and compares SerializeAllInfos or the stored text with the
 * expected bytes. Broken input comes mostly from overwriting GoodRecord() at fixed offsets, so
 * those offsets must move whenever the layout does. The later tests start from the default record
 * and check events, slot swaps, battle results, trophy tasks and saving while the process is
 * killed.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <string>
#include <vector>

#include "core/DataError.h"
#include "progress/ProgressFixture.h"
#include "progress/UGCInfos.h"

namespace progress_test {
namespace {

using progress::GameUser;
using progress::UGCInfos;
using Entry = UGCInfos::FormationInfos;

// The masks as they were first shipped. Stored records hold only masked forms, so a change
// here would make every existing record read as garbage: this table must never change.
constexpr uint32_t kCoinsMask = 0x6130BA28;
constexpr uint32_t kDiamondsMask = 0x0A84DFFB;
constexpr uint32_t kTrophiesMask = 0x5C6EFFA2;
constexpr uint32_t kTaskMask = 0x5ED1F1A2;
constexpr uint32_t kMatchMask = 0x17C159F5;
constexpr uint32_t kSlotCountMask = 0x214E78AF;
constexpr uint32_t kEntryFactor = 0x58700707;
// The masked fields of an entry depend on its commander type, so the same number is stored
// differently in two entries. The cast comes before the product because unsigned arithmetic wraps,
// while signed overflow is undefined. For type 159 the low 32 bits of 159 * 0x58700707 are
// 0xED945D59.
uint32_t EntryMask(int type) {
    return static_cast<uint32_t>(type) * kEntryFactor;
}

// One stored entry, version 2 unless asked.
void PutEntry(Bytes& b, int type, int unlocked, int level, int form, std::string_view alias, int score,
              int version = 2) {
    // Offsets within an entry: version 0, type 1, owned flag 2, level 6, formation 10, alias byte
    // count 11, alias text 15. The score follows the text, so its place depends on the alias: with
    // "Max", 6 bytes in UTF-16, it starts at 15 + 6 = 21.
    b.u8(version)
        .u8(type)
        .i32(Masked(unlocked, EntryMask(type)))
        .i32(Masked(level, EntryMask(type)))
        .u8(form)
        .str(alias);
    // A version 1 entry ends with the alias, so the score argument is ignored there.
    if (version >= 2) b.i32(Masked(score, EntryMask(type)));
}

// Nine slot bytes follow the count however few slots are usable, which makes this block 1 + 4 + 9
// = 14 bytes long. The default list is the slot order of a new record.
void PutSlots(Bytes& b, int count, std::vector<int> slots = {159, 151, 152, 155, 154, 157, 156, 160, 161}) {
    b.u8(1).i32(Masked(count, kSlotCountMask));
    for (int s : slots) b.u8(s);
}

// The tail is 20 bytes with a match record and 16 without. Version 1 records have none, and their
// callers pass std::nullopt; passing 0 instead would still write four bytes.
void PutTail(Bytes& b, int gold, int gems, int trophies, int task, std::optional<int> match) {
    b.i32(Masked(gold, kCoinsMask)).i32(Masked(gems, kDiamondsMask)).i32(Masked(trophies, kTrophiesMask));
    b.i32(Masked(task, kTaskMask));
    if (match) b.i32(Masked(*match, kMatchMask));
}

// Overwrites four bytes at `at` with a stored (masked) value.
void PutI32(std::vector<uint8_t>& b, size_t at, uint32_t value) {
    // Writes the low byte first, the order the record uses. The caller must leave four bytes from
    // `at` on, since nothing here checks the size.
    for (int s = 0; s < 4; ++s) b[at + static_cast<size_t>(s)] = static_cast<uint8_t>(value >> (8 * s));
}

// A valid version-2 record, for cases to spoil one field at a time.
std::vector<uint8_t> GoodRecord() {
    // The record is 83 bytes: version 0 to 3, slots 4 to 17, entry count 18, first entry 19 to 43,
    // second entry 44 to 62, tail 63 to 82. Changing the alias "Max" or adding an entry moves what
    // comes after it and breaks the offsets used by the unreadable-record cases.
    Bytes b;
    b.i32(2);
    // The two usable slots hold 159 and 152, and both have an entry below. The entry of 152 is
    // locked and the record still counts as valid, so a usable slot needs an entry, not an owned
    // commander.
    PutSlots(b, 2, {159, 152, 151, 155, 154, 157, 156, 160, 161});
    b.u8(2);
    PutEntry(b, 159, 1, 4, 6, "Max", 7);
    PutEntry(b, 152, 0, 0, 0, "", 0);
    // Being last, these fields are addressed from the end: gold at size - 20, gems at size - 16,
    // trophies at size - 12, task at size - 8 and the match record at size - 4.
    PutTail(b, 1234, 56, 2, 2, 0b1011);
    return b.v;
}

using UGCInfosTest = RecordTest;

// With nothing stored, LoadDatas fills in the defaults and saves them at once, which is why the
// record is clean right after loading and its bytes can be read back from the store.
TEST_F(UGCInfosTest, FirstStartStoresTheDefaultRecordByteForByte) {
    UGCInfos record(bus);
    record.LoadDatas();

    EXPECT_TRUE(record.IsLoaded());
    EXPECT_FALSE(record.IsDirty());
    EXPECT_EQ(record.Dravel().GetUnlockedSlotCount(), 2);
    EXPECT_EQ(record.Dravel().GetSlotInfosByIndex(0), TroopType::CMD_SWORDSMAN_1);
    EXPECT_EQ(record.Dravel().GetSlotInfosByIndex(1), TroopType::CMD_GLADIATOR_1);
    EXPECT_EQ(record.Dravel().GetSlotInfosByIndex(2), TroopType::DEFAULT)
        << "slot 2 holds the archer but is locked";
    EXPECT_EQ(record.GetGold(), 200);
    EXPECT_EQ(record.GetGem(), 0);
    EXPECT_EQ(record.GetCurTask(), 1);
    EXPECT_EQ(record.GetTrophies(), 0);
    EXPECT_EQ(record.GetMatchRecord(), 0);

    Bytes expected;
    expected.i32(2);
    PutSlots(expected, 2);
    expected.u8(5);
    // The entries have an order of their own, not that of the slots, and the byte comparison fails
    // if it changes. Five commanders are owned from the start although only two slots are open.
    for (int type : {159, 151, 154, 152, 155}) PutEntry(expected, type, 1, 0, 0, "", 0);
    PutTail(expected, 200, 0, 0, 1, 0);
    EXPECT_EQ(StoredBytes(GameUser::GAME_USER_UGC_PREFS_KEY), expected.v);
    EXPECT_EQ(record.SerializeAllInfos(), expected.v);
    EXPECT_TRUE(ui.problems.empty());
}

TEST_F(UGCInfosTest, ScoreMasksArePinned) {
    EXPECT_EQ(static_cast<uint32_t>(Entry::SCORE_W.Mask()), 0x37212EB6u);
    EXPECT_EQ(Entry::SCORE_W.GetVal(), 2);
    EXPECT_EQ(static_cast<uint32_t>(Entry::SCORE_L.Mask()), 0x286C3983u);
    EXPECT_EQ(Entry::SCORE_L.GetVal(), -1);
    // Masks of the entries wrap at 32 bits.
    EXPECT_EQ(static_cast<uint32_t>(Entry::MaskFor(TroopType::CMD_HARP_1)), 162u * kEntryFactor);
}

TEST_F(UGCInfosTest, ReadsVersion1RecordsWithoutHistoryOrScores) {
    // This order differs from the default one, so the rewrite below matches only if the slots were
    // taken from the stored bytes and not filled in from the defaults.
    const std::vector<int> kVersion1Slots = {151, 160, 152, 155, 154, 157, 156, 159, 161};
    Bytes b;
    b.i32(1);
    PutSlots(b, 2, kVersion1Slots);
    b.u8(2);
    PutEntry(b, 151, 1, 3, 5, "Old", 0, /*version=*/1);
    // The 99 has to survive although the record around it is version 1: whether a score follows
    // depends on the entry's version byte, not on the record's. Reading it by the record's version
    // would leave four bytes over and shift the tail.
    PutEntry(b, 160, 1, 8, 7, "", 99, /*version=*/2);  // entries carry their own version
    PutTail(b, 999, 12, 4, 2, std::nullopt);
    StoreHex(GameUser::GAME_USER_UGC_PREFS_KEY, b.v);

    UGCInfos record(bus);
    record.LoadDatas();
    ASSERT_TRUE(ui.problems.empty());
    EXPECT_EQ(record.MatchRecordBits(), 0);
    EXPECT_EQ(record.GetGold(), 999);
    EXPECT_EQ(record.GetGem(), 12);
    EXPECT_EQ(record.GetTrophies(), 4);
    EXPECT_EQ(record.GetCurTask(), 2);
    EXPECT_EQ(record.Dravel().GetUnlockedSlotCount(), 2);
    const Entry* old = record.FindFormationInfos(TroopType::CMD_GLADIATOR_1);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->MatchScore(), 0);
    EXPECT_EQ(old->ForLevelIndex(), 3);
    EXPECT_EQ(old->InitFormationIndex(), 5);
    EXPECT_EQ(old->Alias(), "Old");
    EXPECT_EQ(record.FindFormationInfos(TroopType::CMD_NIJASU_1)->MatchScore(), 99);
    EXPECT_EQ(record.FormationInfosList().front()->WBType(), TroopType::CMD_GLADIATOR_1);

    // Written back in the current layout.
    Bytes now;
    // Saving raises the record and both entries to version 2: the first entry gains a score of 0
    // and the tail a match record of 0, while the score of 99 stays.
    now.i32(2);
    PutSlots(now, 2, kVersion1Slots);
    now.u8(2);
    PutEntry(now, 151, 1, 3, 5, "Old", 0);
    PutEntry(now, 160, 1, 8, 7, "", 99);
    PutTail(now, 999, 12, 4, 2, 0);
    EXPECT_EQ(record.SerializeAllInfos(), now.v);
}

TEST_F(UGCInfosTest, RoundTripKeepsEveryFieldAndTheEntryOrder) {
    StoreHex(GameUser::GAME_USER_UGC_PREFS_KEY, GoodRecord());
    UGCInfos record(bus);
    record.LoadDatas();
    ASSERT_TRUE(ui.problems.empty());
    EXPECT_EQ(record.SerializeAllInfos(), GoodRecord());
    EXPECT_EQ(record.MatchRecordBits(), 0b1011);

    // A name with characters outside ASCII: the stored count is UTF-16 bytes, not UTF-8 bytes.
    record.GetFormationInfosByType(TroopType::CMD_SWORDSMAN_1)
        .SetAlias("\xE5\xB0\x8F\xE6\x98\x8E!");  // 3 units
    // The alias is 7 bytes in UTF-8 but 3 units, hence 6 bytes, in UTF-16. A count taken from the
    // UTF-8 length would store 7.
    auto bytes = record.SerializeAllInfos();
    UGCInfos copy(bus);
    copy.DeserializeDatas(bytes);
    EXPECT_EQ(copy.SerializeAllInfos(), bytes);
    EXPECT_EQ(copy.FindFormationInfos(TroopType::CMD_SWORDSMAN_1)->Alias(), "\xE5\xB0\x8F\xE6\x98\x8E!");
    // Header 4, slots 14, count 1, then the first entry: version, type, 2 x 4, form, and the count.
    size_t aliasCount = 4 + 14 + 1 + 1 + 1 + 8 + 1;
    // The sum gives 30, the same place as 19 + 11 in the unreadable-record cases. The count is
    // stored low byte first, so 6 is followed by a zero byte.
    EXPECT_EQ(bytes[aliasCount], 6);
    EXPECT_EQ(bytes[aliasCount + 1], 0);
}

TEST_F(UGCInfosTest, UnreadableRecordIsKeptAsideAndReplacedByDefaults) {
    // A case gives either text or bytes. Text is for faults in the hex form itself, which bytes
    // run through ConvertBytesToHexStr could not show; an empty text means the bytes are
    // converted.
    struct Case {
        const char* name;
        std::string text;  // the stored text, if not made from bytes
        std::vector<uint8_t> bytes;
        const char* field;  // named in the reason
    };
    // Each call starts from a fresh GoodRecord(), so a change in one case never reaches the next.
    auto spoiled = [](auto change) {
        std::vector<uint8_t> b = GoodRecord();
        change(b);
        return b;
    };
    // Builds a whole record for cases that need other slots, entries or counts than GoodRecord()
    // has.
    auto withRecord = [](auto build) {
        Bytes b;
        build(b);
        return b.v;
    };
    // Offsets into GoodRecord(): slots at 4, entry count at 18, first entry at 19.
    const Case cases[] = {
        {"hex part of one digit", "02-0", {}, "hex part 1"},
        {"hex part of three digits", "02-000-00", {}, "hex part 1"},
        {"hex part not hex", "02-0G-00", {}, "hex part 1"},
        {"trailing dash", "02-00-", {}, "hex part 2"},
        {"cut short", {}, spoiled([](auto& b) { b.resize(b.size() - 3); }), "matchRecord"},
        {"a byte after the last field", {}, spoiled([](auto& b) { b.push_back(0); }), "(end)"},
        {"one commander in two slots",
         {},
         spoiled([](auto& b) {
             b[9] = 151;  // slots[0]: slots start at 4, after their version byte and the masked count
             b[10] = 151;
         }),
         "slots[1]"},
        {"cut in an entry", {}, spoiled([](auto& b) { b.resize(30); }), "entry 0"},
        {"odd string count", {}, spoiled([](auto& b) { b[19 + 11] = 5; }), "alias"},
        {"string beyond the end",
         {},
         spoiled([](auto& b) {
             // The count becomes 256, low byte first, while only 83 - 34 = 49 bytes follow it. It
             // is even, so a test for odd counts does not catch it.
             b[19 + 11] = 0;
             b[19 + 12] = 1;
         }),
         "alias"},
        {"string count -2",
         {},
         spoiled([](auto& b) {
             // FE FF FF FF reads as -2. It is even and not larger than the bytes left, so it has
             // to be refused for being negative.
             b[19 + 11] = 0xFE;
             b[19 + 12] = 0xFF;
             b[19 + 13] = 0xFF;
             b[19 + 14] = 0xFF;
         }),
         "alias"},
        {"repeated commander",
         {},
         withRecord([](Bytes& b) {
             b.i32(2);
             PutSlots(b, 2);
             b.u8(2);
             PutEntry(b, 151, 1, 0, 0, "", 0);
             PutEntry(b, 151, 0, 0, 0, "", 0);
             PutTail(b, 1, 1, 1, 1, 0);
         }),
         "second entry"},
        {"level index 9",
         {},
         withRecord([](Bytes& b) {
             b.i32(2);
             PutSlots(b, 2);
             b.u8(1);
             PutEntry(b, 151, 1, 9, 0, "", 0);
             PutTail(b, 1, 1, 1, 1, 0);
         }),
         "forLevelIndex"},
        {"formation index 8", {}, spoiled([](auto& b) { b[19 + 10] = 8; }), "initFormIndex"},
        {"one usable slot",
         {},
         withRecord([](Bytes& b) {
             // Two is the fewest usable slots and nine the most, so this case and the next one lie
             // just outside the range.
             b.i32(2);
             PutSlots(b, 1);
             b.u8(0);
             PutTail(b, 1, 1, 1, 1, 0);
         }),
         "unlockedSlotCount"},
        {"ten usable slots",
         {},
         withRecord([](Bytes& b) {
             b.i32(2);
             PutSlots(b, 10);
             b.u8(0);
             PutTail(b, 1, 1, 1, 1, 0);
         }),
         "unlockedSlotCount"},
        {"entry without commander data",
         {},
         withRecord([](Bytes& b) {
             b.i32(2);
             PutSlots(b, 2);
             b.u8(1);
             PutEntry(b, 162, 1, 0, 0, "", 0);
             PutTail(b, 1, 1, 1, 1, 0);
         }),
         "wbType"},
        {"slot without commander data",
         {},
         withRecord([](Bytes& b) {
             // Commander 162 stands in the last slot, which is locked here. Locked slots are
             // checked as well, because a later unlock would bring their commander into use.
             b.i32(2);
             PutSlots(b, 2, {159, 151, 152, 155, 154, 157, 156, 160, 162});
             b.u8(0);
             PutTail(b, 1, 1, 1, 1, 0);
         }),
         "slots[8]"},
        {"task 0",
         {},
         withRecord([](Bytes& b) {
             // With two usable slots and no entries, this record also breaks the rule that a
             // usable slot's commander has an entry. The reason must still name curTask, which a
             // reader that stopped at the missing entry first would not do.
             b.i32(2);
             PutSlots(b, 2);
             b.u8(0);
             PutTail(b, 1, 1, 1, 0, 0);
         }),
         "curTask"},
        {"task 3",
         {},
         withRecord([](Bytes& b) {
             b.i32(2);
             PutSlots(b, 2);
             b.u8(0);
             PutTail(b, 1, 1, 1, 3, 0);
         }),
         "curTask"},
        {"unknown record version", {}, spoiled([](auto& b) { b[0] = 3; }), "version"},
        {"negative gold",
         {},
         spoiled([](auto& b) { PutI32(b, b.size() - 20, Masked(-5, kCoinsMask)); }),
         "gold"},
        {"negative gems",
         {},
         spoiled([](auto& b) { PutI32(b, b.size() - 16, Masked(-1, kDiamondsMask)); }),
         "gems"},
        {"negative trophies",
         {},
         spoiled([](auto& b) { PutI32(b, b.size() - 12, Masked(-3, kTrophiesMask)); }),
         "trophies"},
        {"seven trophies",
         {},
         spoiled([](auto& b) { PutI32(b, b.size() - 12, Masked(7, kTrophiesMask)); }),
         "trophies"},
        {"negative score",
         {},
         spoiled([](auto& b) { PutI32(b, 19 + 21, Masked(-2, EntryMask(159))); }),
         "matchScore"},
        {"owned flag neither 0 nor 1",
         {},
         spoiled([](auto& b) { PutI32(b, 19 + 2, Masked(2, EntryMask(159))); }),
         "isUnlocked"},
        {"usable slot commander without an entry", {}, spoiled([](auto& b) { b[10] = 153; }), "slots[1]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = c.text.empty() ? GameUser::ConvertBytesToHexStr(c.bytes) : c.text;
        store->SetString(GameUser::GAME_USER_UGC_PREFS_KEY, text);
        ASSERT_TRUE(store->Flush());
        ui.problems.clear();

        UGCInfos record(bus);
        record.LoadDatas();

        // One bad record gives one report, however many later fields would fail too.
        ASSERT_EQ(ui.problems.size(), 1u);
        const progress::RecordProblem& problem = ui.problems[0];
        EXPECT_EQ(problem.key, "U_KEY");
        EXPECT_NE(problem.reason.find(c.field), std::string::npos) << problem.reason;
        EXPECT_EQ(store->GetString(problem.backupKey), text) << "the unreadable text is kept as it was";
        EXPECT_EQ(record.GetGold(), 200);
        EXPECT_EQ(record.FormationInfosList().size(), 5u);
        // The expected default bytes come from a record that never touched the store, so this also
        // shows that the defaults replaced the bad text on disk and not only in memory.
        UGCInfos fresh(bus);
        fresh.SetAllDefaultInfos();
        EXPECT_EQ(StoredBytes(GameUser::GAME_USER_UGC_PREFS_KEY), fresh.SerializeAllInfos());
        // Removes the backup so that the next case starts without one left over from this case.
        store->DeleteKey(problem.backupKey);
    }
}

TEST_F(UGCInfosTest, AFailedReadLeavesTheRecordAsItWas) {
    UGCInfos record(bus);
    record.DeserializeDatas(GoodRecord());
    // Only the last byte is missing, so the fault shows up in the final field, after the rest has
    // been read. A reader that wrote straight into the live record would already have replaced its
    // gold, entries and slots by then.
    std::vector<uint8_t> bad = GoodRecord();
    bad.resize(bad.size() - 1);
    EXPECT_THROW(record.DeserializeDatas(bad), core::DataError);
    EXPECT_EQ(record.SerializeAllInfos(), GoodRecord());
}

TEST_F(UGCInfosTest, UnreadableRecordReportedBeforeTheScreensExistReachesThemLater) {
    // Without a current ProgressUi the problem waits in the pending list. SetCurrent(&ui) then
    // hands it over and empties the list, so it is shown once.
    progress::ProgressUi::SetCurrent(nullptr);
    store->SetString(GameUser::GAME_USER_UGC_PREFS_KEY, "zz");
    ASSERT_TRUE(store->Flush());
    UGCInfos record(bus);
    record.LoadDatas();
    EXPECT_TRUE(ui.problems.empty());
    ASSERT_EQ(progress::ProgressUi::PendingRecordProblems().size(), 1u);
    progress::ProgressUi::SetCurrent(&ui);
    ASSERT_EQ(ui.problems.size(), 1u);
    EXPECT_EQ(ui.problems[0].key, "U_KEY");
    EXPECT_TRUE(progress::ProgressUi::PendingRecordProblems().empty());
}

TEST_F(UGCInfosTest, EveryChangeFiresItsEventAndOnlyRealChangesDo) {
    UGCInfos record(bus);
    record.LoadDatas();
    // The defaults have no entry for the witch, so this call adds a locked one. Both references
    // stay usable through the steps because the list holds pointers to its entries.
    Entry& locked = record.GetFormationInfosByType(TroopType::CMD_WITCH_1);
    Entry& owned = record.GetFormationInfosByType(TroopType::CMD_SWORDSMAN_1);
    constexpr int kSlots = 21, kEntry = 22, kGold = 23, kGems = 24;
    struct Step {
        const char* name;
        std::function<void()> action;
        std::vector<int> events;
    };
    // The steps run in order on one record and build on each other. Gold goes 200, 205, then -206
    // is refused because it would leave -1, and -205 brings it to exactly 0. The draw fires an
    // event even though a draw adds nothing to the score.
    const Step steps[] = {
        {"locked commander levels up", [&] { locked.IncrForLevel(); }, {}},
        {"unlock", [&] { locked.Unlock(); }, {kEntry}},
        {"unlock again", [&] { locked.Unlock(); }, {}},
        {"level up", [&] { locked.IncrForLevel(); }, {kEntry}},
        {"new formation", [&] { owned.SetInitFormationIndex(7); }, {kEntry}},
        {"same formation", [&] { owned.SetInitFormationIndex(7); }, {}},
        {"formation out of range", [&] { owned.SetInitFormationIndex(8); }, {}},
        {"negative formation", [&] { owned.SetInitFormationIndex(-1); }, {}},
        {"new alias", [&] { owned.SetAlias("Rex"); }, {kEntry}},
        {"same alias", [&] { owned.SetAlias("Rex"); }, {}},
        {"alias differing in case", [&] { owned.SetAlias("rex"); }, {kEntry}},
        {"draw", [&] { owned.ApplyMatchResult(UGCInfos::WAR_RESULT_DRAW); }, {kEntry}},
        {"gold", [&] { record.AddGold(5); }, {kGold}},
        {"zero gold", [&] { record.AddGold(0); }, {}},
        {"overdrawn gold", [&] { record.AddGold(-206); }, {}},
        {"all the gold", [&] { record.AddGold(-205); }, {kGold}},
        {"gems", [&] { record.AddGem(3); }, {kGems}},
        {"overdrawn gems", [&] { record.AddGem(-4); }, {}},
        {"slot swap", [&] { record.Dravel().UpdateSlotInfos(0, TroopType::CMD_GLADIATOR_1); }, {kSlots}},
        {"slot unchanged", [&] { record.Dravel().UpdateSlotInfos(0, TroopType::CMD_GLADIATOR_1); }, {}},
        {"locked slot", [&] { record.Dravel().UpdateSlotInfos(2, TroopType::CMD_WITCH_1); }, {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        events.Clear();
        // Marking and saving first leaves the record clean, so a dirty flag after the action can
        // only come from the action itself.
        record.MarkAsDirty();
        ASSERT_TRUE(record.Save());
        step.action();
        EXPECT_EQ(events.Kinds(), step.events);
        // Every event marks the loaded record dirty, so the next save writes it.
        if (!step.events.empty()) {
            EXPECT_TRUE(record.IsDirty());
        }
        for (const auto& e : events.entries) {
            if (e.event == core::ClientEvent::CE_FORMATION_INFOS_CHANGED) {
                EXPECT_NE(e.arg.As<Entry>(), nullptr);
            }
        }
    }
    EXPECT_EQ(record.GetGold(), 0);
    EXPECT_EQ(record.GetGem(), 3);
}

TEST_F(UGCInfosTest, SlotsSwapSoACommanderNeverStandsTwice) {
    UGCInfos record(bus);
    record.LoadDatas();
    auto& slots = record.Dravel();
    // Slots open in order, so two calls take the count from 2 to 4 and make index 3, the dwarf's
    // slot, readable. A locked slot reads as DEFAULT.
    slots.UnlockNewSlot();
    slots.UnlockNewSlot();
    ASSERT_EQ(slots.GetUnlockedSlotCount(), 4);
    // Slot 3 holds the dwarf; putting it into slot 0 moves the swordsman to slot 3.
    slots.UpdateSlotInfos(0, TroopType::CMD_DWARF_1);
    EXPECT_EQ(slots.GetSlotInfosByIndex(0), TroopType::CMD_DWARF_1);
    EXPECT_EQ(slots.GetSlotInfosByIndex(3), TroopType::CMD_SWORDSMAN_1);
    // A commander from a locked slot swaps with it too (the locked slot keeps the old one).
    slots.UpdateSlotInfos(1, TroopType::CMD_WITCH_1);
    EXPECT_EQ(slots.GetSlotInfosByIndex(1), TroopType::CMD_WITCH_1);
    slots.UnlockNewSlot();
    slots.UnlockNewSlot();
    slots.UnlockNewSlot();
    slots.UnlockNewSlot();
    slots.UnlockNewSlot();
    // The gladiator left slot 1 for the witch's locked slot 8. That half of the swap can only be
    // seen now, after five more unlocks have raised the count from 4 to 9.
    EXPECT_EQ(slots.GetSlotInfosByIndex(8), TroopType::CMD_GLADIATOR_1);
    std::vector<TroopType> seen;
    for (int i = 0; i < 9; ++i) {
        TroopType t = slots.GetSlotInfosByIndex(i);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), t), 0) << "slot " << i;
        seen.push_back(t);
    }
    slots.UnlockNewSlot();
    EXPECT_EQ(slots.GetUnlockedSlotCount(), 9) << "nine is the most";
    EXPECT_EQ(slots.GetSlotInfosByIndex(9), TroopType::DEFAULT);
    EXPECT_EQ(slots.GetSlotInfosByIndex(-1), TroopType::DEFAULT);
}

TEST_F(UGCInfosTest, MatchHistoryAndScores) {
    const int W = UGCInfos::WAR_RESULT_WIN, L = UGCInfos::WAR_RESULT_LOSE, D = UGCInfos::WAR_RESULT_DRAW;
    // The expected values fit a history with one bit per battle, 1 for a win and 0 otherwise,
    // newest lowest. Three low ones give 1; three low zeros give 2 if an older win is still
    // recorded. So W, L, L, L is 0b1000 and gives 2, while D, D, D is 0, the same as no battles,
    // and gives 0.
    const std::pair<std::vector<int>, int> histories[] = {
        {{}, 0},           {{W, W, W}, 1}, {{W, L, L, L}, 2}, {{W, L}, 0},
        {{W, D, D, D}, 2}, {{D, D, D}, 0}, {{L, W, W, W}, 1}, {{W, W}, 0},
    };
    for (const auto& [results, expected] : histories) {
        UGCInfos record(bus);
        record.SetAllDefaultInfos();
        for (int r : results) record.ApplyMatchResult(r);
        EXPECT_EQ(record.GetMatchRecord(), expected) << ::testing::PrintToString(results);
    }
    // 33 battles: the oldest falls off the top without harm.
    UGCInfos record(bus);
    record.SetAllDefaultInfos();
    // 33 wins set all 32 bits, which reads as -1 in a signed int.
    for (int i = 0; i < 33; ++i) record.ApplyMatchResult(W);
    EXPECT_EQ(record.MatchRecordBits(), -1);

    Entry& entry = record.GetFormationInfosByType(TroopType::CMD_ARCHER_1);
    // The score runs 0, 0, 2, 4, 4, 3: a win adds 2, a draw nothing, and a loss takes 1 but never
    // goes below 0.
    entry.ApplyMatchResult(L);
    EXPECT_EQ(entry.MatchScore(), 0) << "a loss at 0 stays at 0";
    entry.ApplyMatchResult(W);
    entry.ApplyMatchResult(W);
    entry.ApplyMatchResult(D);
    EXPECT_EQ(entry.MatchScore(), 4);
    entry.ApplyMatchResult(L);
    EXPECT_EQ(entry.MatchScore(), 3);
}

TEST_F(UGCInfosTest, TrophyTasksPayTenGemsAtThreeAndAtSix) {
    UGCInfos record(bus);
    record.LoadDatas();
    // Two more than the limit, to show that the extra trophies are dropped and not kept for the
    // next cycle.
    for (int i = 0; i < 8; ++i) record.IncrTrophies();
    EXPECT_EQ(record.GetTrophies(), 6) << "trophies stop at 6";

    // Task 1 with six trophies: one check pays once and moves to task 2.
    record.TryToFinishCurTask();
    EXPECT_EQ(record.GetGem(), 10);
    EXPECT_EQ(record.GetCurTask(), 2);
    EXPECT_EQ(record.GetTrophies(), 6);
    // Task 2 ends the cycle: besides paying, it goes back to task 1 and clears the trophies.
    // Finishing task 1 leaves them, so that they count on towards 6.
    record.TryToFinishCurTask();
    EXPECT_EQ(record.GetGem(), 20);
    EXPECT_EQ(record.GetCurTask(), 1);
    EXPECT_EQ(record.GetTrophies(), 0);
    EXPECT_EQ(ui.Take(), (std::vector<std::string>{"gems 10", "gems 10"}));

    // The ordinary cycle: nothing below 3, task 1 at 3, task 2 again only at 6.
    for (int trophies = 1; trophies <= 6; ++trophies) {
        // The check runs after each trophy, as in play: it pays at 3 and at 6 and does nothing at
        // 1, 2, 4 and 5, which takes the gems from 20 to 40.
        record.IncrTrophies();
        record.TryToFinishCurTask();
    }
    EXPECT_EQ(record.GetGem(), 40);
    EXPECT_EQ(record.GetCurTask(), 1);
    EXPECT_EQ(record.GetTrophies(), 0);
    EXPECT_EQ(ui.Take(), (std::vector<std::string>{"gems 10", "gems 10"}));
    record.TryToFinishCurTask();
    EXPECT_TRUE(ui.calls.empty());
}

TEST_F(UGCInfosTest, GetFormationInfosByTypeCreatesALockedEntryOnce) {
    UGCInfos record(bus);
    record.LoadDatas();
    ASSERT_FALSE(record.IsDirty());
    Entry& entry = record.GetFormationInfosByType(TroopType::CMD_NERD_1);
    // Asking for a commander without an entry is itself a change to the record, so the getter
    // leaves it dirty. Asking again returns the same object, and the new entry goes to the end of
    // the list.
    EXPECT_TRUE(record.IsDirty());
    EXPECT_FALSE(entry.IsUnlocked());
    EXPECT_EQ(entry.ForLevelIndex(), 0);
    EXPECT_EQ(&record.GetFormationInfosByType(TroopType::CMD_NERD_1), &entry);
    EXPECT_EQ(record.FormationInfosList().size(), 6u);
    EXPECT_EQ(record.FormationInfosList().back().get(), &entry);
}

// A player quits the hard way while the game saves: the next start finds the old record or the
// new one, never a broken one.
TEST_F(UGCInfosTest, AKillDuringSavingLeavesAWholeRecord) {
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        int goldBefore = 0;
        {
            // In the first round this load stores the defaults, so the child finds a record to
            // read. Later rounds go on from whatever the killed child had saved.
            UGCInfos before(bus);
            before.LoadDatas();
            goldBefore = before.GetGold();
        }
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            // The child opens its own Storage on the same file and points GameUser at it, so its
            // saves do not go through the store object copied from the parent.
            platform::Storage own(store->File());
            GameUser::SetStorage(&own);
            core::ClientEventManager childBus;
            UGCInfos record(childBus);
            record.LoadDatas();
            char signal = 1;
            // Tells the parent that loading is done, so the kill falls in the saving loop and not
            // in the start-up. _exit ends the child without running the exit handlers and test
            // code it inherited from the parent.
            if (::write(ready[1], &signal, 1) != 1) ::_exit(3);
            for (int i = 0;; ++i) {
                record.AddGold(1);
                record.GetFormationInfosByType(TroopType::CMD_SWORDSMAN_1)
                    .SetAlias("Save " + std::to_string(i));
                if (!record.Save()) ::_exit(4);
            }
        }
        ::close(ready[1]);
        char signal = 0;
        // The parent has closed its own write end, so if the child dies early this read returns 0
        // and the test fails instead of waiting forever.
        ASSERT_EQ(::read(ready[0], &signal, 1), 1);
        ::close(ready[0]);
        // The waits are 20, 50 and 80 ms, so the kill comes at a different moment of the saving
        // loop in each round.
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + 30 * round));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Tells the kill apart from the child's own exits with 3 or 4, which would mean that the
        // pipe or a save had failed.
        ASSERT_TRUE(WIFSIGNALED(status));

        // Opens the store again so that the record below is read from the file the child left, not
        // from what the parent held before the fork.
        OpenStore();
        ui.problems.clear();
        UGCInfos record(bus);
        record.LoadDatas();
        EXPECT_TRUE(ui.problems.empty()) << ui.problems.front().reason;
        // Save i wrote gold + i + 1 together with the alias "Save i": the two always agree.
        int saves = record.GetGold() - goldBefore;
        // If no save finished, the alias is still the one from before this round and there is
        // nothing to compare. With gold 5 above the start, the alias must be "Save 4".
        EXPECT_GE(saves, 0);
        if (saves > 0) {
            EXPECT_EQ(record.FindFormationInfos(TroopType::CMD_SWORDSMAN_1)->Alias(),
                      "Save " + std::to_string(saves - 1));
        }
    }
}

}  // namespace
}  // namespace progress_test
