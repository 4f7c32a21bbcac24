#pragma once
// The storage layer of the player's records: the user record under "B_KEY" and the progress
// record under "U_KEY", each as hex text, and the current campaign level under "CCDD" as a
// plain integer, all in the platform's key-value storage. Every save flushes at once and says
// whether it reached the disk; a flush commits every write made since the last one, so changes
// staged before a save land with it or not at all. A stored value of the wrong type or out of
// range is damaged like bad hex: kept under a backup key and told to the player. Keeps nothing
// but the storage it uses (the game's own unless a test hands it another) and which store's
// setting aside it has told. Main thread only.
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
    // The stored bytes; empty when nothing is stored. A value that is not text, or text that is
    // not hex pairs, throws core::DataError naming the key.
    static std::vector<uint8_t> GetUserBaseInfos();
    static platform::Status SaveUserGameUGC(std::span<const uint8_t> datas);
    static std::vector<uint8_t> GetUserUGC();

    // 0 when no campaign level was passed yet. A value that is not an integer in 0..2^31-1 is
    // set aside (SetAsideUnreadable), removed and read as 0.
    static int32_t GetCurLevel();
    static platform::Status PassCurLevel();
    // The next level without a flush of its own: it reaches the disk with the next save, in the
    // same transaction as the records that save writes.
    static void StagePassCurLevel();
    // Flushes whatever was staged and not yet saved; Ok when nothing was.
    static platform::Status SaveStaged();

    // Upper-case hex pairs joined by "-" ({1, 171, 255} is "01-AB-FF"); empty for no bytes.
    static std::string ConvertBytesToHexStr(std::span<const uint8_t> datas);
    // The inverse. Every part must be exactly two hex digits (either case); anything else throws
    // core::DataError naming `source`. The empty text gives no bytes.
    static std::vector<uint8_t> ConvertHexStrToBytes(std::string_view hexStr,
                                                     std::string_view source = "hex text");

    // The raw text stored under `key` ("" when absent); any other type throws core::DataError.
    static std::string GetStoredText(std::string_view key);
    // Keeps what `key` holds under a new backup key, flushed before anything else is written,
    // and tells the player. A text is kept as it is; a BLOB as its hex text, a number as its
    // decimal text. Returns what was reported.
    static RecordProblem SetAsideUnreadable(std::string_view key, std::string_view reason);
    // Tells the player, once per store, that the store file was found damaged and set aside at
    // open (the window manager's dialog). Nothing when it opened cleanly.
    static void ReportStoreSetAside();

    // The storage used; the game's own (platform::Storage::Instance()) unless replaced.
    static platform::Storage& Storage();
    static void SetStorage(platform::Storage* storage);

private:
    static platform::Status SaveText(const char* key, std::span<const uint8_t> datas);
};

}  // namespace progress
