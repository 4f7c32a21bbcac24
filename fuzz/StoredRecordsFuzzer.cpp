// Fuzz target: the stored player records as the game reads them at launch, from the hex text the
// storage holds (GameUser::ConvertHexStrToBytes) or from the bytes, into UGCInfos (the progress
// record) and UserInfos (the user record). An unreadable record is refused with a DataError that
// names its key and leaves the record as it was, every field; a readable one holds only what the
// game could have written (CheckAccepted) and is written back by the record's own writer into
// bytes that read again to the same record.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzInputs.h"
#include "FuzzTables.h"
#include "core/ClientEventManager.h"
#include "data/TroopType.h"
#include "progress/GameUser.h"
#include "progress/TutorialStep.h"
#include "progress/UGCInfos.h"
#include "progress/UserInfos.h"

namespace {

using progress::GameUser;
using progress::UGCInfos;
using progress::UserInfos;

// A record that differs from the defaults in several fields, so that a half-taken read shows.
void MakeLived(UGCInfos& record) {
    record.SetAllDefaultInfos();
    record.AddGold(4321);
    record.AddGem(17);
    record.IncrTrophies();
    record.ApplyMatchResult(UGCInfos::WAR_RESULT_WIN);
    record.GetFormationInfosByType(data::TroopType::CMD_SWORDSMAN_1).SetAlias("before");
    record.GetFormationInfosByType(data::TroopType::CMD_SWORDSMAN_1).SetInitFormationIndex(3);
    record.Dravel().UpdateSlotInfos(1, data::TroopType::CMD_DEFENDER_1);
}

void MakeLived(UserInfos& record) {
    record.SetAllDefaultInfos();
    record.SetPlayerName("before");
    record.SetIsSoundMuted(true);
    record.FinishTutorial(progress::TutorialStep::CMD_UPGRADE);
}

int32_t LittleEndian32(std::span<const uint8_t> bytes, size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value |= static_cast<uint32_t>(bytes[at + i]) << (8 * i);
    return static_cast<int32_t>(value);
}

// An accepted progress record holds nothing the game could not have written: a known version,
// balances, scores and trophies in range, an entry for every commander in a usable slot.
void CheckAccepted(const UGCInfos& record, std::span<const uint8_t> bytes) {
    const char* key = GameUser::GAME_USER_UGC_PREFS_KEY;
    // No bytes is no record yet: the new player's defaults, which keep the promises below too.
    if (!bytes.empty()) {
        const int32_t version = LittleEndian32(bytes, 0);
        fuzz::Require(version == 1 || version == UGCInfos::CUR_VER,
                      "an accepted progress record has a known version", key);
    }
    fuzz::Require(record.GetGold() >= 0 && record.GetGem() >= 0, "accepted balances are not negative", key);
    fuzz::Require(record.GetTrophies() >= 0 && record.GetTrophies() <= UGCInfos::TROPHIES_TO_FINISH_TASK_2,
                  "accepted trophies are in 0..6", key);
    for (const auto& entry : record.FormationInfosList())
        fuzz::Require(entry->MatchScore() >= 0, "accepted scores are not negative", key);
    for (int32_t slot = 0; slot < record.Dravel().GetUnlockedSlotCount(); ++slot) {
        const data::TroopType type = record.Dravel().GetSlotInfosByIndex(slot);
        fuzz::Require(type == data::TroopType::DEFAULT || record.FindFormationInfos(type) != nullptr,
                      "every commander in a usable slot has an entry", key);
    }
}

// An accepted user record has the known version and not one byte after its tutorial array,
// as the layout itself counts them: version, name count and name, two switches, count, array.
void CheckAccepted(const UserInfos&, std::span<const uint8_t> bytes) {
    const char* key = GameUser::GAME_USER_BASE_INFOS_PREFS_KEY;
    fuzz::Require(LittleEndian32(bytes, 0) == UserInfos::CUR_INFOS_VER,
                  "an accepted user record has the known version", key);
    const int32_t nameCount = LittleEndian32(bytes, 4);
    const size_t countAt = 8 + static_cast<size_t>(nameCount < 0 ? 0 : nameCount) + 2;
    fuzz::Require(countAt < bytes.size() && countAt + 1 + bytes[countAt] == bytes.size(),
                  "an accepted user record has no bytes left over", key);
}

// Reads `bytes` into a lived-in record of type R and checks the promises above.
template <typename R>
void ReadRecord(std::span<const uint8_t> bytes, const char* key) {
    core::ClientEventManager bus;
    R record(bus);
    MakeLived(record);
    const std::vector<uint8_t> before = record.SerializeAllInfos();
    if (auto refusal = fuzz::RefusalOf([&] { record.DeserializeDatas(bytes); })) {
        fuzz::RequireNames(*refusal, key);
        fuzz::Require(record.SerializeAllInfos() == before, "a refused record leaves the record as it was",
                      key);
        return;
    }
    CheckAccepted(record, bytes);
    std::vector<uint8_t> written;
    if (auto refusal = fuzz::RefusalOf([&] { written = record.SerializeAllInfos(); }))
        fuzz::Broken("an accepted record can be written", *refusal);
    R again(bus);
    if (auto refusal = fuzz::RefusalOf([&] { again.DeserializeDatas(written); }))
        fuzz::Broken("what the record's writer wrote reads again", *refusal);
    fuzz::Require(again.SerializeAllInfos() == written,
                  "a record read from its own bytes writes the same bytes", key);
}

// The hex text as the storage holds it; a text that converts must convert back to itself.
template <typename R>
void ReadHexRecord(std::span<const uint8_t> input, const char* key) {
    const std::string_view text(reinterpret_cast<const char*>(input.data()), input.size());
    std::vector<uint8_t> bytes;
    if (auto refusal = fuzz::RefusalOf([&] { bytes = GameUser::ConvertHexStrToBytes(text, key); })) {
        fuzz::RequireNames(*refusal, key);
        return;
    }
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
    fuzz::Require(GameUser::ConvertBytesToHexStr(bytes) == upper,
                  "hex text that converts converts back to itself");
    // The launch reads nothing stored as the defaults and never hands empty bytes to the user
    // record, so only bytes go on.
    if (!bytes.empty()) ReadRecord<R>(bytes, key);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::FuzzTables::LoadOnce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const auto input =
        static_cast<fuzz::RecordInput>(data[0] % static_cast<uint8_t>(fuzz::RecordInput::COUNT));
    const std::span<const uint8_t> rest(data + 1, size - 1);
    switch (input) {
        case fuzz::RecordInput::UGC_BYTES:
            ReadRecord<UGCInfos>(rest, GameUser::GAME_USER_UGC_PREFS_KEY);
            break;
        case fuzz::RecordInput::UGC_HEX:
            ReadHexRecord<UGCInfos>(rest, GameUser::GAME_USER_UGC_PREFS_KEY);
            break;
        case fuzz::RecordInput::USER_BYTES:
            ReadRecord<UserInfos>(rest, GameUser::GAME_USER_BASE_INFOS_PREFS_KEY);
            break;
        case fuzz::RecordInput::USER_HEX:
            ReadHexRecord<UserInfos>(rest, GameUser::GAME_USER_BASE_INFOS_PREFS_KEY);
            break;
        case fuzz::RecordInput::COUNT:
            break;
    }
    return 0;
}
