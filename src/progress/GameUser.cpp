/*
 * Turns record bytes into hex text and back, and moves them and the campaign level through the
 * key-value store. A save goes from bytes to hex to SetString to Flush; a load goes from Read
 * through a type check to the hex parser. Loading a record throws on damage and leaves the
 * recovery to the caller, whereas GetCurLevel recovers by itself through SetAsideUnreadable. Every
 * access resolves the store through Storage(), so SetStorage redirects all later calls at once.
 */
#include "progress/GameUser.h"

#include <fmt/format.h>

#include <ctime>
#include <limits>

#include "core/DataError.h"
#include "platform/Log.h"
#include "platform/Storage.h"

namespace progress {
namespace {

// Null stands for the game's own store. The pointer is not owned: nothing here deletes it, so a
// store handed in must outlive its use.
platform::Storage* gStorage = nullptr;

// The store whose setting aside was already told, so that it is told once.
const platform::Storage* gSetAsideReportedFor = nullptr;

// What a damaged value is kept as under its backup key: the store keeps texts and integers.
std::string KeptForm(const platform::StoredValue& value) {
    using Kind = platform::StoredValue::Kind;
    switch (value.kind) {
        case Kind::Text:
            return value.bytes;
        case Kind::Blob:
            return GameUser::ConvertBytesToHexStr(std::span<const uint8_t>(
                reinterpret_cast<const uint8_t*>(value.bytes.data()), value.bytes.size()));
        case Kind::Integer:
            return fmt::format("{}", value.integer);
        case Kind::Real:
            return fmt::format("{}", value.real);
        case Kind::Absent:
        case Kind::Null:
            break;
    }
    // Reached for Absent and Null: SetAsideUnreadable then still writes a backup entry, with an
    // empty text.
    return {};
}

// Gives 0 to 15, or -1 for a character that is no hex digit, which the parser tests as a negative.
// For 'b' it is 'b' - 'a' + 10 = 11.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

platform::Storage& GameUser::Storage() {
    return gStorage != nullptr ? *gStorage : platform::Storage::Instance();
}

void GameUser::SetStorage(platform::Storage* storage) {
    gStorage = storage;
}

void GameUser::ReportStoreSetAside() {
    platform::Storage& storage = Storage();
    const auto& setAside = storage.SetAside();
    // The comparison is by the store's address, so after a switch to another store that one's
    // damage is told too.
    if (!setAside || gSetAsideReportedFor == &storage) return;
    // Marked before the report goes out, so a call made from within the report cannot tell it a
    // second time.
    gSetAsideReportedFor = &storage;
    ProgressUi::ReportRecordProblem(
        {setAside->original.string(), setAside->movedTo.string(), setAside->reason});
}

std::string GameUser::ConvertBytesToHexStr(std::span<const uint8_t> datas) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    if (datas.empty()) return text;
    // Two digits for each byte and a dash between neighbours: 3 bytes take 3 * 3 - 1 = 8
    // characters. The early return for no bytes matters here, as 0 * 3 - 1 would wrap round to a
    // huge size.
    text.reserve(datas.size() * 3 - 1);
    for (size_t i = 0; i < datas.size(); ++i) {
        if (i > 0) text.push_back('-');
        // The high half goes first: 171 gives 171 >> 4 = 10, so 'A', then 171 & 0xF = 11, so 'B'.
        text.push_back(kDigits[datas[i] >> 4]);
        text.push_back(kDigits[datas[i] & 0xF]);
    }
    return text;
}

std::vector<uint8_t> GameUser::ConvertHexStrToBytes(std::string_view hexStr, std::string_view source) {
    std::vector<uint8_t> bytes;
    if (hexStr.empty()) return bytes;
    size_t start = 0;
    // The loop has no end condition because the last part is the one with no dash after it, and it
    // must be converted before the break. A trailing dash therefore counts as damage: "01-" gives
    // 1, then an empty part 1 that throws. The index serves the error message only.
    for (size_t index = 0;; ++index) {
        size_t dash = hexStr.find('-', start);
        std::string_view part =
            hexStr.substr(start, dash == std::string_view::npos ? std::string_view::npos : dash - start);
        // The length is tested before the characters are read, so an empty or one-digit part
        // becomes -1 instead of an access past its end.
        int high = part.size() == 2 ? HexDigit(part[0]) : -1;
        int low = part.size() == 2 ? HexDigit(part[1]) : -1;
        if (high < 0 || low < 0)
            throw core::DataError(fmt::format("{}: hex part {} ('{}') is not two hex digits", source, index,
                                              part.substr(0, 16)));
        bytes.push_back(static_cast<uint8_t>(high << 4 | low));
        if (dash == std::string_view::npos) break;
        start = dash + 1;
    }
    return bytes;
}

std::string GameUser::GetStoredText(std::string_view key) {
    platform::StoredValue value = Storage().Read(key);
    // Only a missing key reads as empty. A stored Null is not Absent, so it goes on to the type
    // check and throws.
    if (value.kind == platform::StoredValue::Kind::Absent) return {};
    if (value.kind != platform::StoredValue::Kind::Text)
        throw core::DataError(fmt::format("{}: holds {}, not a text", key, value.Describe()));
    return value.bytes;
}

platform::Status GameUser::SaveText(const char* key, std::span<const uint8_t> datas) {
    platform::Storage& storage = Storage();
    storage.SetString(key, ConvertBytesToHexStr(datas));
    platform::Status status = storage.Flush();
    if (!status)
        platform::WriteLogLine(platform::LogCategory::Save,
                               fmt::format("Saving {} failed - {}", key, status.Message()));
    return status;
}

platform::Status GameUser::SaveUserBaseInfos(std::span<const uint8_t> datas) {
    return SaveText(GAME_USER_BASE_INFOS_PREFS_KEY, datas);
}

std::vector<uint8_t> GameUser::GetUserBaseInfos() {
    return ConvertHexStrToBytes(GetStoredText(GAME_USER_BASE_INFOS_PREFS_KEY),
                                GAME_USER_BASE_INFOS_PREFS_KEY);
}

platform::Status GameUser::SaveUserGameUGC(std::span<const uint8_t> datas) {
    return SaveText(GAME_USER_UGC_PREFS_KEY, datas);
}

std::vector<uint8_t> GameUser::GetUserUGC() {
    return ConvertHexStrToBytes(GetStoredText(GAME_USER_UGC_PREFS_KEY), GAME_USER_UGC_PREFS_KEY);
}

int32_t GameUser::GetCurLevel() {
    const char* key = GAME_USER_CUR_LEVEL_PREFS_KEY;
    platform::Storage& storage = Storage();
    platform::StoredValue value = storage.Read(key);
    if (value.kind == platform::StoredValue::Kind::Absent) return 0;
    // The range is tested on the wide value before the cast: 2147483647 is still accepted,
    // 2147483648 goes on to be set aside.
    if (value.kind == platform::StoredValue::Kind::Integer && value.integer >= 0 &&
        value.integer <= std::numeric_limits<int32_t>::max())
        return static_cast<int32_t>(value.integer);
    // Cutting a wide value down to 32 bits would make up a level the player never reached.
    SetAsideUnreadable(key, fmt::format("{}: holds {}, not a level index", key, value.Describe()));
    // Deleted only after the backup entry was written, so the value is not dropped before its copy
    // exists. Without the deletion each later read would find the same damage, make another backup
    // and tell the player again.
    storage.DeleteKey(key);
    platform::Status status = storage.Flush();
    if (!status)
        platform::WriteLogLine(platform::LogCategory::Save,
                               fmt::format("Removing {} failed - {}", key, status.Message()));
    return 0;
}

platform::Status GameUser::PassCurLevel() {
    StagePassCurLevel();
    return SaveStaged();
}

void GameUser::StagePassCurLevel() {
    // The old level is read through GetCurLevel, so a damaged value is set aside first and counts
    // as 0, and 1 is staged. That recovery does flush, although the new level itself is only
    // staged.
    Storage().SetInt(GAME_USER_CUR_LEVEL_PREFS_KEY, GetCurLevel() + 1);
}

platform::Status GameUser::SaveStaged() {
    platform::Status status = Storage().Flush();
    if (!status)
        platform::WriteLogLine(platform::LogCategory::Save,
                               fmt::format("Saving staged changes failed - {}", status.Message()));
    return status;
}

RecordProblem GameUser::SetAsideUnreadable(std::string_view key, std::string_view reason) {
    platform::Storage& storage = Storage();
    std::string kept = KeptForm(storage.Read(key));
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    // UTC keeps the stamps independent of the device's time zone and of clock changes for summer
    // time.
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%SZ", &utc);
    std::string backupKey = fmt::format("{}.unreadable-{}", key, stamp);
    // Two backups of one key within the same second would get the same name. The second then ends
    // in "-2", the third in "-3", and no earlier copy is overwritten.
    for (int n = 2; storage.HasKey(backupKey); ++n)
        backupKey = fmt::format("{}.unreadable-{}-{}", key, stamp, n);

    storage.SetString(backupKey, kept);
    // A failed flush does not stop the report: the log line adds that the copy is not yet on disk,
    // and the caller gets the problem back either way.
    platform::Status status = storage.Flush();
    RecordProblem problem{std::string(key), backupKey, std::string(reason)};
    platform::WriteLogLine(platform::LogCategory::Save,
                           fmt::format("Record {} unreadable ({}); kept as {}{}", key, reason, backupKey,
                                       status ? "" : " (not yet on disk: " + status.Message() + ")"));
    ProgressUi::ReportRecordProblem(problem);
    return problem;
}

}  // namespace progress
