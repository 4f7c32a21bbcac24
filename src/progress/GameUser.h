#pragma once
// The storage layer of the player's records: the user record under "B_KEY" and the progress
// record under "U_KEY", each as hex text, and the current campaign level under "CCDD" as a
// plain integer, all in the platform's key-value storage. Every save flushes at once and says
// whether it reached the disk. Stateless apart from the storage it uses (the game's own unless
// a test hands it another). Main thread only.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Status.h"
#include "progress/ProgressUi.h"

namespace platform {
class Storage;
}

namespace progress {

class GameUser {
public:
    static constexpr const char* GAME_USER_BASE_INFOS_PREFS_KEY = "B_KEY";
    static constexpr const char* GAME_USER_UGC_PREFS_KEY = "U_KEY";
    static constexpr const char* GAME_USER_CUR_LEVEL_PREFS_KEY = "CCDD";

    static platform::Status SaveUserBaseInfos(std::span<const uint8_t> datas);
    // The stored bytes; empty when nothing is stored. Text that is not hex pairs throws
    // core::DataError naming the key.
    static std::vector<uint8_t> GetUserBaseInfos();
    static platform::Status SaveUserGameUGC(std::span<const uint8_t> datas);
    static std::vector<uint8_t> GetUserUGC();

    // 0 when no campaign level was passed yet.
    static int32_t GetCurLevel();
    static platform::Status PassCurLevel();

    // Upper-case hex pairs joined by "-" ({1, 171, 255} is "01-AB-FF"); empty for no bytes.
    static std::string ConvertBytesToHexStr(std::span<const uint8_t> datas);
    // The inverse. Every part must be exactly two hex digits (either case); anything else throws
    // core::DataError naming `source`. The empty text gives no bytes.
    static std::vector<uint8_t> ConvertHexStrToBytes(std::string_view hexStr,
                                                     std::string_view source = "hex text");

    // The raw text stored under `key` ("" when absent).
    static std::string GetStoredText(std::string_view key);
    // Keeps `text` (the unreadable record) under a new backup key, flushed before anything else
    // is written, and tells the player. Returns what was reported.
    static RecordProblem SetAsideUnreadable(std::string_view key, std::string_view text,
                                            std::string_view reason);

    // The storage used; the game's own (platform::Storage::Instance()) unless replaced.
    static platform::Storage& Storage();
    static void SetStorage(platform::Storage* storage);

private:
    static platform::Status SaveText(const char* key, std::span<const uint8_t> datas);
};

}  // namespace progress
