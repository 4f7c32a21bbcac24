#pragma once
// The user record: the player's name, the music and sound mute switches and one counter per
// tutorial step. One per process (Instance), loaded at start-up from "B_KEY" and written back
// by Save when changed. Changes fire their events on the bus; the caller that completes an
// action saves. A stored record that cannot be read is kept aside and replaced by the defaults,
// and the player is told. Main thread only.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/ClientEventManager.h"
#include "platform/Status.h"
#include "progress/TutorialStep.h"

namespace progress {

class UserInfos {
public:
    static constexpr int32_t CUR_INFOS_VER = 1;
    static constexpr int32_t TUTORIAL_STEP_COUNT = static_cast<int32_t>(TutorialStep::MAX_VALUE);
    static constexpr std::string_view DEFAULT_PLAYER_NAME_KEY = "New Player";

    static UserInfos& Instance();
    // A record of its own that fires on `bus`; the game uses Instance().
    explicit UserInfos(core::ClientEventManager& bus = core::ClientEventManager::Instance());
    UserInfos(const UserInfos&) = delete;
    UserInfos& operator=(const UserInfos&) = delete;

    // Once: reads "B_KEY"; with nothing stored, saves the defaults at once.
    void LoadDatas();
    // Writes when dirty; the dirty flag clears only once the write reached the disk.
    platform::Status Save();
    void SetAllDefaultInfos();
    void MarkAsDirty() { isDirty = true; }

    std::vector<uint8_t> SerializeAllInfos() const;
    // Takes the record only after all of it was read; throws core::DataError (and changes
    // nothing) for an unknown version, a record cut short, a bad string or bytes left over.
    // A tutorial array shorter than the game's steps is padded with zeros.
    void DeserializeDatas(std::span<const uint8_t> datas);

    int32_t GetTutorialStatus(TutorialStep tutorialStep) const;
    void FinishTutorial(TutorialStep tutorialStep);
    // Counters are bytes: counting past 255 throws std::overflow_error.
    void IncrTutorialStatus(TutorialStep tutorialStep);

    const std::string& PlayerName() const { return playerName; }
    // Ignores an empty name and the current one; otherwise fires CE_PLAYER_NAME_CHANGED.
    void SetPlayerName(std::string_view name);
    bool IsBGMMuted() const { return isBGMMuted; }
    void SetIsBGMMuted(bool muted);
    bool IsSoundMuted() const { return isSoundMuted; }
    void SetIsSoundMuted(bool muted);

    bool IsLoaded() const { return isLoaded; }
    bool IsDirty() const { return isDirty; }
    const std::vector<uint8_t>& TutorialStatus() const { return tutorialStatus; }

private:
    size_t StepIndex(TutorialStep tutorialStep) const;

    core::ClientEventManager& bus_;
    bool isLoaded = false;
    bool isDirty = false;
    std::string playerName;
    bool isBGMMuted = false;
    bool isSoundMuted = false;
    std::vector<uint8_t> tutorialStatus = std::vector<uint8_t>(TUTORIAL_STEP_COUNT, 0);
};

}  // namespace progress
