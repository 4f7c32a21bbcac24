#include "progress/GameUser.h"

#include <fmt/format.h>

#include <ctime>

#include "core/DataError.h"
#include "platform/Log.h"
#include "platform/Storage.h"

namespace progress {
namespace {

platform::Storage* gStorage = nullptr;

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

std::string GameUser::ConvertBytesToHexStr(std::span<const uint8_t> datas) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    if (datas.empty()) return text;
    text.reserve(datas.size() * 3 - 1);
    for (size_t i = 0; i < datas.size(); ++i) {
        if (i > 0) text.push_back('-');
        text.push_back(kDigits[datas[i] >> 4]);
        text.push_back(kDigits[datas[i] & 0xF]);
    }
    return text;
}

std::vector<uint8_t> GameUser::ConvertHexStrToBytes(std::string_view hexStr, std::string_view source) {
    std::vector<uint8_t> bytes;
    if (hexStr.empty()) return bytes;
    size_t start = 0;
    for (size_t index = 0;; ++index) {
        size_t dash = hexStr.find('-', start);
        std::string_view part =
            hexStr.substr(start, dash == std::string_view::npos ? std::string_view::npos : dash - start);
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
    return Storage().GetString(key, "");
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
    return Storage().GetInt(GAME_USER_CUR_LEVEL_PREFS_KEY, 0);
}

platform::Status GameUser::PassCurLevel() {
    platform::Storage& storage = Storage();
    storage.SetInt(GAME_USER_CUR_LEVEL_PREFS_KEY, GetCurLevel() + 1);
    platform::Status status = storage.Flush();
    if (!status)
        platform::WriteLogLine(
            platform::LogCategory::Save,
            fmt::format("Saving {} failed - {}", GAME_USER_CUR_LEVEL_PREFS_KEY, status.Message()));
    return status;
}

RecordProblem GameUser::SetAsideUnreadable(std::string_view key, std::string_view text,
                                           std::string_view reason) {
    platform::Storage& storage = Storage();
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%SZ", &utc);
    std::string backupKey = fmt::format("{}.unreadable-{}", key, stamp);
    for (int n = 2; storage.HasKey(backupKey); ++n)
        backupKey = fmt::format("{}.unreadable-{}-{}", key, stamp, n);

    storage.SetString(backupKey, text);
    platform::Status status = storage.Flush();
    RecordProblem problem{std::string(key), backupKey, std::string(reason)};
    platform::WriteLogLine(platform::LogCategory::Save,
                           fmt::format("Record {} unreadable ({}); kept as {}{}", key, reason, backupKey,
                                       status ? "" : " (not yet on disk: " + status.Message() + ")"));
    ProgressUi::ReportRecordProblem(problem);
    return problem;
}

}  // namespace progress
