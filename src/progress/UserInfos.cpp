/*
 * Keeps the user record in memory and moves it to and from a flat byte form through GameUser.
 * LoadDatas ends with either a decoded record or the defaults in place. A change made through a
 * setter or a tutorial method marks the record dirty, and Save serialises the fields only while
 * that mark is set. SerializeAllInfos and DeserializeDatas must keep the same field order, since
 * the bytes carry no field names.
 */
#include "progress/UserInfos.h"

#include <fmt/format.h>

#include <stdexcept>

#include "core/BinaryReader.h"
#include "core/BinaryWriter.h"
#include "core/DataError.h"
#include "progress/GameUser.h"
#include "progress/ProgressUi.h"

namespace progress {

UserInfos& UserInfos::Instance() {
    static UserInfos instance;
    return instance;
}

UserInfos::UserInfos(core::ClientEventManager& bus) : bus_(bus) {}

void UserInfos::LoadDatas() {
    // The flag goes up before the read, so a second call returns at once and cannot overwrite
    // changes made since the first.
    if (isLoaded) return;
    isLoaded = true;
    const char* key = GameUser::GAME_USER_BASE_INFOS_PREFS_KEY;
    bool readable = false;
    try {
        std::vector<uint8_t> datas = GameUser::GetUserBaseInfos();
        if (!datas.empty()) {
            DeserializeDatas(datas);
            readable = true;
        }
    } catch (const core::DataError& e) {
        GameUser::SetAsideUnreadable(key, e.what());
    }
    // Still false both when nothing was stored and when decoding threw. Setting the defaults marks
    // the record dirty; without that mark Save would return Ok without writing.
    if (!readable) {
        SetAllDefaultInfos();
        (void)Save();  // a failure is reported by Save and retried at the next one
    }
}

platform::Status UserInfos::Save() {
    if (!isDirty) return platform::Status::Ok();
    platform::Status status = GameUser::SaveUserBaseInfos(SerializeAllInfos());
    if (status)
        isDirty = false;
    else
        ProgressUi::Current().ShowWarning(ProgressUi::SAVE_FAILED_MSG);
    return status;
}

void UserInfos::SetAllDefaultInfos() {
    playerName = ProgressUi::Current().Localise(DEFAULT_PLAYER_NAME_KEY);
    tutorialStatus.assign(TUTORIAL_STEP_COUNT, 0);
    isBGMMuted = false;
    isSoundMuted = false;
    MarkAsDirty();
}

std::vector<uint8_t> UserInfos::SerializeAllInfos() const {
    core::BinaryWriter writer;
    writer.WriteInt32(CUR_INFOS_VER);
    writer.WriteString(playerName);
    writer.WriteByte(isBGMMuted ? 1 : 0, "isBGMMuted");
    writer.WriteByte(isSoundMuted ? 1 : 0, "isSoundMuted");
    writer.WriteByte(static_cast<int32_t>(tutorialStatus.size()), "tutorialStatus count");
    for (uint8_t counter : tutorialStatus) writer.WriteByte(counter, "tutorialStatus");
    return writer.Take();
}

void UserInfos::DeserializeDatas(std::span<const uint8_t> datas) {
    core::BinaryReader reader(datas, GameUser::GAME_USER_BASE_INFOS_PREFS_KEY);
    reader.SetRecord("user record");
    int32_t version = reader.ReadInt32("version");
    if (version != CUR_INFOS_VER) reader.Fail("version", fmt::format("version {} is unknown", version));
    std::string name = reader.ReadString("playerName");
    bool bgmMuted = reader.ReadByte("isBGMMuted") != 0;
    bool soundMuted = reader.ReadByte("isSoundMuted") != 0;
    uint8_t count = reader.ReadByte("tutorialStatus count");
    std::vector<uint8_t> tutorial;
    // An index of the same type as the count is enough: with 255 counters, i stops at 255 before
    // it could wrap.
    for (uint8_t i = 0; i < count; ++i)
        tutorial.push_back(reader.ReadByte(fmt::format("tutorialStatus[{}]", i)));
    // Records from before a step existed are shorter; the new steps start not done.
    if (tutorial.size() < static_cast<size_t>(TUTORIAL_STEP_COUNT)) tutorial.resize(TUTORIAL_STEP_COUNT, 0);
    // Bytes after the last field mean the text was damaged or written by another layout.
    reader.ExpectEnd();

    // Up to here only locals were filled, so a throw from the reader leaves the current record as
    // it was.
    playerName = std::move(name);
    isBGMMuted = bgmMuted;
    isSoundMuted = soundMuted;
    tutorialStatus = std::move(tutorial);
}

// Turns a step into a checked index for the three tutorial methods. The bound is the size of the
// vector, not TUTORIAL_STEP_COUNT, because a stored record with more counters keeps them all.
size_t UserInfos::StepIndex(TutorialStep tutorialStep) const {
    auto index = static_cast<size_t>(tutorialStep);
    if (static_cast<int32_t>(tutorialStep) < 0 || index >= tutorialStatus.size())
        throw std::out_of_range(
            fmt::format("tutorial step {} is not a step", static_cast<int32_t>(tutorialStep)));
    return index;
}

int32_t UserInfos::GetTutorialStatus(TutorialStep tutorialStep) const {
    return tutorialStatus[StepIndex(tutorialStep)];
}

void UserInfos::FinishTutorial(TutorialStep tutorialStep) {
    uint8_t& counter = tutorialStatus[StepIndex(tutorialStep)];
    // A step already counted by IncrTutorialStatus keeps its number: a counter of 3 stays 3 and
    // the record is not marked dirty.
    if (counter != 0) return;
    counter = 1;
    MarkAsDirty();
}

void UserInfos::IncrTutorialStatus(TutorialStep tutorialStep) {
    uint8_t& counter = tutorialStatus[StepIndex(tutorialStep)];
    // Tested before the increment, since a uint8_t at 255 would wrap to 0 and the step would read
    // as not finished.
    if (counter == 255)
        throw std::overflow_error(
            fmt::format("tutorial step {} counted past 255", static_cast<int32_t>(tutorialStep)));
    ++counter;
    MarkAsDirty();
}

void UserInfos::SetPlayerName(std::string_view name) {
    if (name.empty() || name == playerName) return;
    playerName = std::string(name);
    bus_.FireEvent(core::ClientEvent::CE_PLAYER_NAME_CHANGED);
    MarkAsDirty();
}

void UserInfos::SetIsBGMMuted(bool muted) {
    if (muted == isBGMMuted) return;
    isBGMMuted = muted;
    bus_.FireEvent(core::ClientEvent::CE_BGM_MUTE_CHANGED);
    MarkAsDirty();
}

void UserInfos::SetIsSoundMuted(bool muted) {
    if (muted == isSoundMuted) return;
    isSoundMuted = muted;
    bus_.FireEvent(core::ClientEvent::CE_SOUND_MUTE_CHANGED);
    MarkAsDirty();
}

}  // namespace progress
