/*
 * Checks how the player's record is stored, read back and replaced when damaged: a version, a
 * name, two mute flags and a counted array of tutorial bytes, kept as dashed hex text under B_KEY.
 * The tests feed the record through the fixture's store or as raw bytes, then compare getters,
 * fired events, reported problems and stored bytes. Damaged values share one path: the old value
 * goes to a backup key, a problem is reported and the defaults apply. The campaign level, a plain
 * integer under CCDD, is treated alike. Hex conversion and version comparison are tested at the
 * end without a store.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/DataError.h"
#include "progress/ProgressFixture.h"
#include "progress/UGCInfos.h"
#include "progress/UserInfos.h"
#include "progress/VersionInfos.h"

namespace progress_test {
namespace {

using progress::GameUser;
using progress::TutorialStep;
using progress::UserInfos;

using UserInfosTest = RecordTest;

// LoadDatas on an empty store fills in the defaults and saves them itself, which is why the record
// is clean and the key already filled without a call to Save.
TEST_F(UserInfosTest, FirstStartSavesTheDefaultsAtOnce) {
    UserInfos user(bus);
    user.LoadDatas();
    EXPECT_EQ(user.PlayerName(), "[New Player]") << "the default name is the localised key";
    EXPECT_FALSE(user.IsDirty());
    Bytes expected;
    // The layout in order: version 1, name, BGM flag, sound flag, tutorial count 11, then one byte
    // for each step.
    expected.i32(1).str("[New Player]").u8(0).u8(0).u8(11);
    for (int i = 0; i < 11; ++i) expected.u8(0);
    EXPECT_EQ(store->GetString("B_KEY"), GameUser::ConvertBytesToHexStr(expected.v));
    // A missing record is a normal first start, so nothing is reported to the player.
    EXPECT_TRUE(ui.problems.empty());

    // After a restart the stored record is read, not replaced.
    user.SetPlayerName("Ann");
    user.SetIsSoundMuted(true);
    user.FinishTutorial(TutorialStep::WAR_TUTORIAL);
    ASSERT_TRUE(user.Save());
    // The store is opened anew, so the second object can get the values only from what Save wrote.
    OpenStore();
    UserInfos again(bus);
    again.LoadDatas();
    EXPECT_EQ(again.PlayerName(), "Ann");
    EXPECT_TRUE(again.IsSoundMuted());
    EXPECT_FALSE(again.IsBGMMuted());
    EXPECT_EQ(again.GetTutorialStatus(TutorialStep::WAR_TUTORIAL), 1);
    EXPECT_FALSE(again.IsDirty());
}

TEST_F(UserInfosTest, SettersFireOnlyOnRealChanges) {
    UserInfos user(bus);
    user.LoadDatas();
    // Empties the recorder after loading, so that the list compared below holds nothing but what
    // the setters fired.
    events.Clear();
    // An empty name is ignored and an equal one is no change; had either been taken, the record
    // would be dirty here.
    user.SetPlayerName("");
    user.SetPlayerName("[New Player]");
    EXPECT_FALSE(user.IsDirty());
    user.SetPlayerName("Bo");
    user.SetIsBGMMuted(false);
    user.SetIsBGMMuted(true);
    user.SetIsSoundMuted(false);
    user.SetIsSoundMuted(true);
    user.SetIsSoundMuted(true);
    // Seven calls follow the two ignored names' check or precede it, but three change a value: the
    // name fires 18, BGM going from false to true 19, and sound going from false to true 20.
    // Repeating a value fires nothing.
    EXPECT_EQ(events.Kinds(), (std::vector<int>{18, 19, 20}));
    EXPECT_EQ(user.PlayerName(), "Bo");
    EXPECT_TRUE(user.IsDirty());
}

TEST_F(UserInfosTest, TutorialCountersFinishOnceCountUpAndStopAtAByte) {
    UserInfos user(bus);
    user.LoadDatas();
    user.FinishTutorial(TutorialStep::CMD_UPGRADE);
    // Finishing sets the counter to 1 and does not add to it, so the second call leaves it at 1.
    user.FinishTutorial(TutorialStep::CMD_UPGRADE);
    EXPECT_EQ(user.GetTutorialStatus(TutorialStep::CMD_UPGRADE), 1);
    EXPECT_TRUE(user.IsDirty());
    // Each counter is stored as one byte. 255 steps up from 0 reach its top value; the next one
    // must throw and leave 255 in place, since wrapping to 0 would make the step look untouched.
    for (int i = 0; i < 255; ++i) user.IncrTutorialStatus(TutorialStep::WAR_TARGET);
    EXPECT_EQ(user.GetTutorialStatus(TutorialStep::WAR_TARGET), 255);
    EXPECT_THROW(user.IncrTutorialStatus(TutorialStep::WAR_TARGET), std::overflow_error);
    EXPECT_EQ(user.GetTutorialStatus(TutorialStep::WAR_TARGET), 255);
    // MAX_VALUE marks the end of the enum and is refused as a step.
    EXPECT_THROW(user.GetTutorialStatus(TutorialStep::MAX_VALUE), std::out_of_range);
}

TEST_F(UserInfosTest, ShortTutorialArraysArePaddedAndLongOnesKept) {
    struct Case {
        int stored;
        size_t kept;
    };
    // Arrays shorter than the 11 known steps grow to 11, while 13 stored entries stay 13, so
    // saving again does not drop the extra two.
    for (Case c : {Case{0, 11}, Case{5, 11}, Case{11, 11}, Case{13, 13}}) {
        SCOPED_TRACE(c.stored);
        Bytes b;
        b.i32(1).str("Cy").u8(1).u8(0).u8(c.stored);
        // The values 1, 2, 3 and so on differ from the padding's 0 and from each other, so a
        // shifted or overwritten entry shows up.
        for (int i = 0; i < c.stored; ++i) b.u8(i + 1);
        UserInfos user(bus);
        user.DeserializeDatas(b.v);
        ASSERT_EQ(user.TutorialStatus().size(), c.kept);
        for (int step = 0; step < 11; ++step)
            EXPECT_EQ(user.GetTutorialStatus(static_cast<TutorialStep>(step)),
                      step < c.stored ? step + 1 : 0);
        EXPECT_TRUE(user.IsBGMMuted());
        // The count's offset for the name "Cy": 4 bytes of version, 4 of name length, 4 for two
        // characters of two bytes each, and 2 flags, which gives index 14.
        EXPECT_EQ(user.SerializeAllInfos()[4 + 4 + 4 + 2], c.kept) << "the count written back";
    }
}

TEST_F(UserInfosTest, UnreadableUserRecordIsKeptAsideAndReplaced) {
    // Each case breaks a well-formed record read alone: one field, a version, the bytes after it.
    Bytes cut;
    // The count promises 11 entries but one byte follows, so entry 0 is read and entry 1 is the
    // first one missing.
    cut.i32(1).str("Dee").u8(0).u8(0).u8(11).u8(0);
    Bytes badName;
    // A name of 3 bytes cannot be made of two-byte characters. The name is read before the
    // tutorial array, so it is the field reported although the array's bytes are absent too.
    badName.i32(1).i32(3).u8(65).u8(0).u8(66).u8(0).u8(0).u8(11);
    Bytes good;
    good.i32(1).str("Dee").u8(0).u8(1).u8(11);
    for (int i = 0; i < 11; ++i) good.u8(0);
    Bytes doubled = good;
    doubled.v.insert(doubled.v.end(), good.v.begin(), good.v.end());
    Bytes padded = good;
    // Adds 1,747,626 zero bytes. At about three characters a byte in dashed hex, the stored text
    // comes to just over 5 MiB, so a very large record also has to be copied whole to its backup.
    padded.v.resize(padded.v.size() + 5 * 1024 * 1024 / 3, 0);
    Bytes version2 = good;
    // The version is stored with its low byte first, so changing byte 0 alone makes it 2.
    version2.v[0] = 2;
    Bytes version0 = good;
    version0.v[0] = 0;
    const std::pair<std::string, const char*> cases[] = {
        {"01-00-0", "hex part 2"},
        {GameUser::ConvertBytesToHexStr(cut.v), "tutorialStatus[1]"},
        {GameUser::ConvertBytesToHexStr(badName.v), "playerName"},
        {GameUser::ConvertBytesToHexStr(doubled.v), "(end)"},
        {GameUser::ConvertBytesToHexStr(padded.v), "(end)"},
        {GameUser::ConvertBytesToHexStr(version2.v), "version 2"},
        {GameUser::ConvertBytesToHexStr(version0.v), "version 0"},
    };
    // The unbroken record must load without a problem first; otherwise the variants below could
    // fail for a reason other than their one change.
    StoreHex("B_KEY", good.v);
    UserInfos intact(bus);
    intact.LoadDatas();
    ASSERT_TRUE(ui.problems.empty());
    EXPECT_EQ(intact.PlayerName(), "Dee");
    EXPECT_TRUE(intact.IsSoundMuted());

    for (const auto& [text, field] : cases) {
        // Cut to 80 characters because the padded case is megabytes long.
        SCOPED_TRACE(text.substr(0, 80));
        store->SetString("B_KEY", text);
        ASSERT_TRUE(store->Flush());
        ui.problems.clear();
        UserInfos user(bus);
        user.LoadDatas();
        ASSERT_EQ(ui.problems.size(), 1u);
        EXPECT_EQ(ui.problems[0].key, "B_KEY");
        EXPECT_NE(ui.problems[0].reason.find(field), std::string::npos) << ui.problems[0].reason;
        // The backup has to equal the damaged text exactly, including the text that is not valid
        // hex.
        EXPECT_EQ(store->GetString(ui.problems[0].backupKey), text);
        EXPECT_EQ(user.PlayerName(), "[New Player]");
        UserInfos fresh(bus);
        fresh.SetAllDefaultInfos();
        EXPECT_EQ(StoredBytes("B_KEY"), fresh.SerializeAllInfos());
    }
}

// Another connection holds the store's write lock, so the flush cannot commit.
TEST_F(UserInfosTest, FailedSaveIsReportedAndKeepsTheRecordDirtyForTheNextSave) {
    UserInfos user(bus);
    // Both records load before the lock is taken, because a first load writes the defaults to the
    // store.
    user.LoadDatas();
    progress::UGCInfos record(bus);
    record.LoadDatas();
    // A short wait for the lock lets the two blocked saves give up quickly.
    store->SetBusyTimeout(20);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(store->File().c_str(), &other), SQLITE_OK);
    // EXCLUSIVE takes the lock at once; a plain BEGIN would wait until the first read or write and
    // block nothing here.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    user.SetPlayerName("Eve");
    record.AddGold(1);
    platform::Status userSave = user.Save();
    platform::Status recordSave = record.Save();
    EXPECT_FALSE(userSave.IsOk());
    EXPECT_FALSE(recordSave.IsOk());
    EXPECT_TRUE(user.IsDirty());
    EXPECT_TRUE(record.IsDirty());
    EXPECT_EQ(ui.Take(),
              (std::vector<std::string>{"warning " + std::string(progress::ProgressUi::SAVE_FAILED_MSG),
                                        "warning " + std::string(progress::ProgressUi::SAVE_FAILED_MSG)}));

    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    // Nothing was changed since the failed save: the retry writes the new name because the record
    // stayed dirty.
    EXPECT_TRUE(user.Save());
    EXPECT_TRUE(record.Save());
    EXPECT_FALSE(user.IsDirty());
    EXPECT_FALSE(record.IsDirty());
    OpenStore();
    UserInfos again(bus);
    again.LoadDatas();
    EXPECT_EQ(again.PlayerName(), "Eve");
}

TEST_F(UserInfosTest, CampaignLevelCountsUpInPlainForm) {
    EXPECT_EQ(GameUser::GetCurLevel(), 0);
    ASSERT_TRUE(GameUser::PassCurLevel());
    ASSERT_TRUE(GameUser::PassCurLevel());
    EXPECT_EQ(GameUser::GetCurLevel(), 2);
    OpenStore();
    // Read straight from the store, to pin the stored form as a bare integer and not hex text like
    // the records.
    EXPECT_EQ(store->GetInt("CCDD"), 2);
}

// A record key holding another type than text is as damaged as bad hex; read as absent, the
// defaults would be saved over it with no copy left.
TEST_F(UserInfosTest, ARecordStoredAsAnotherTypeIsKeptAsideNotOverwritten) {
    // sqlValue is an SQL literal, so its spelling decides which SQLite type the key ends up
    // holding.
    struct Case {
        const char* sqlValue;
        const char* kept;   // what the backup key holds
        const char* named;  // in the reason
    };
    const Case cases[] = {
        {"x'01AB'", "01-AB", "BLOB"},
        {"2.5", "2.5", "real"},
        {"7", "7", "integer"},
    };
    for (const char* key : {"B_KEY", "U_KEY"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(key) + " " + c.sqlValue);
            StoreRaw(key, c.sqlValue);
            ui.problems.clear();
            // Both records are loaded whichever key is damaged, so the single problem expected
            // below also shows that the other record was left alone.
            UserInfos user(bus);
            progress::UGCInfos record(bus);
            user.LoadDatas();
            record.LoadDatas();
            ASSERT_EQ(ui.problems.size(), 1u);
            EXPECT_EQ(ui.problems[0].key, key);
            EXPECT_NE(ui.problems[0].reason.find(c.named), std::string::npos) << ui.problems[0].reason;
            EXPECT_EQ(store->GetString(ui.problems[0].backupKey), c.kept);
            // The defaults took the key's place as hex text.
            EXPECT_FALSE(StoredBytes(key).empty());
            // Backup and key are removed so that the next case meets neither of them.
            store->DeleteKey(ui.problems[0].backupKey);
            store->DeleteKey(key);
            ASSERT_TRUE(store->Flush());
        }
    }
}

// The campaign level is a plain integer: a value that is not one, or does not fit 32 bits, is
// kept aside and the level starts again at 0 rather than being cut to some other level.
TEST_F(UserInfosTest, ACampaignLevelThatIsNoLevelIsKeptAsideNotTruncated) {
    // Cut to 32 bits, 5000000005 would read as level 705032709. The others are a negative number,
    // a text, a real and a BLOB; the text '3' is refused even though it looks like a level.
    const std::pair<const char*, const char*> cases[] = {
        {"5000000005", "5000000005"}, {"-1", "-1"}, {"'3'", "3"}, {"1.5", "1.5"}, {"x'03'", "03"}};
    for (const auto& [sqlValue, kept] : cases) {
        SCOPED_TRACE(sqlValue);
        StoreRaw("CCDD", sqlValue);
        ui.problems.clear();
        EXPECT_EQ(GameUser::GetCurLevel(), 0);
        ASSERT_EQ(ui.problems.size(), 1u);
        EXPECT_EQ(ui.problems[0].key, "CCDD");
        EXPECT_EQ(store->GetString(ui.problems[0].backupKey), kept);
        OpenStore();
        EXPECT_FALSE(store->HasKey("CCDD")) << "the damaged value is removed once kept";
        // With the bad value gone, this read finds no level and gives 0 as on a first start, so no
        // second problem is reported.
        EXPECT_EQ(GameUser::GetCurLevel(), 0);
        EXPECT_EQ(ui.problems.size(), 1u) << "told once";
    }
    // The largest 32-bit level is still valid, which fixes the upper limit exactly.
    StoreRaw("CCDD", "2147483647");
    EXPECT_EQ(GameUser::GetCurLevel(), 2147483647);
}

TEST(GameUserHex, ConvertsBothWaysAndRefusesAnythingButHexPairs) {
    EXPECT_EQ(GameUser::ConvertBytesToHexStr(std::vector<uint8_t>{1, 171, 255}), "01-AB-FF");
    EXPECT_EQ(GameUser::ConvertBytesToHexStr(std::vector<uint8_t>{}), "");
    EXPECT_EQ(GameUser::ConvertHexStrToBytes("01-AB-FF"), (std::vector<uint8_t>{1, 171, 255}));
    // Reading takes either letter case, while writing gives capitals: 0a is 10 and bC is 188.
    EXPECT_EQ(GameUser::ConvertHexStrToBytes("0a-bC"), (std::vector<uint8_t>{10, 188}));
    EXPECT_TRUE(GameUser::ConvertHexStrToBytes("").empty());
    std::vector<uint8_t> all(256);
    for (int i = 0; i < 256; ++i) all[i] = static_cast<uint8_t>(i);
    EXPECT_EQ(GameUser::ConvertHexStrToBytes(GameUser::ConvertBytesToHexStr(all)), all);
    // Lenient number parsers would take several of these, such as "+1", " 01" or "1"; here a part
    // must be exactly two hex digits, with one dash between parts and none at the ends.
    for (const char* bad :
         {"1", "001", "0x", "-", "01--02", "01-", "-01", "01 02", " 01", "01-AB-F", "+1", "1-2"})
        EXPECT_THROW(GameUser::ConvertHexStrToBytes(bad, "U_KEY"), core::DataError) << bad;
    try {
        // The second argument names the record, and the error's text has to carry it.
        GameUser::ConvertHexStrToBytes("00-zz", "U_KEY");
    } catch (const core::DataError& e) {
        EXPECT_NE(std::string(e.what()).find("U_KEY"), std::string::npos) << e.what();
    }
}

TEST(VersionInfosTest, TextFormsAndComparisons) {
    using progress::VersionInfos;
    EXPECT_EQ(VersionInfos::VERSION_STR(), "0.9.1.1.1");
    EXPECT_EQ(VersionInfos::VERSION_STR_FOR_ANALYTICS(), "0_9_1_1_1");
    EXPECT_EQ(VersionInfos::PVP_VERSION(), 90101);
    EXPECT_TRUE(VersionInfos::CheckPVPVersion(90101));
    EXPECT_FALSE(VersionInfos::CheckPVPVersion(90102));

    VersionInfos::Version current(VersionInfos::VERSION_STR());
    // Each part weighs a hundred times the next: 0 + 9 * 1000000 + 1 * 10000 + 1 * 100 + 1 =
    // 9010101. A second part of 10 gives 10000000 and so ranks higher.
    EXPECT_EQ(current.VersionNum(), 9010101);
    EXPECT_EQ(current.WarVersion, 9);
    // A text with the wrong number of parts does not throw but becomes version 0, below the
    // current one; a part that is not a number throws, as checked at the end.
    VersionInfos::Version four("1.2.3.4");
    EXPECT_EQ(four.verStr, "0.0.0.0.0");
    EXPECT_EQ(four.VersionNum(), 0);
    EXPECT_LT(four.CompareTo(current), 0);
    EXPECT_GT(current.CompareTo(four), 0);
    EXPECT_EQ(current.CompareTo(VersionInfos::Version("0.9.1.1.1")), 0);
    // Parts count by weight, not by text: 0.10 is above 0.9.
    EXPECT_GT(VersionInfos::Version("0.10.0.0.0").CompareTo(current), 0);
    // Game versions large enough to pass 32 bits still order correctly.
    EXPECT_GT(VersionInfos::Version("30.0.0.0.0").CompareTo(VersionInfos::Version("21.99.99.99.99")), 0);
    EXPECT_THROW(VersionInfos::Version("0.9.x.1.1"), std::invalid_argument);
    EXPECT_THROW(VersionInfos::Version("0.9..1.1"), std::invalid_argument);
}

}  // namespace
}  // namespace progress_test
