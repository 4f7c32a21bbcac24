#pragma once
// What the player records, the store and the advert manager need from the screens: messages,
// the confirmation dialog, the store window, the ignore-all-input switch and the localisation
// lookup. The window manager implements it and installs itself with SetCurrent; until then
// (and in headless runs) the built-in one answers: it shows nothing, localises a key to itself
// and keeps record problems, which are handed to the screens as soon as they install theirs.
// Main thread only. The installed object must outlive its installation.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace progress {

// A stored record that could not be read: its text was kept under `backupKey` and the game
// went on with the defaults. Also the whole store file found damaged at open: then `key` is the
// file and `backupKey` the file it was moved to. The screens tell the player
// (RECORD_UNREADABLE_MSG is the key).
struct RecordProblem {
    std::string key;
    std::string backupKey;
    std::string reason;
};

class ProgressUi {
public:
    static constexpr std::string_view RECORD_UNREADABLE_MSG =
        "Your saved progress could not be read. A copy was kept and the game started afresh.";
    static constexpr std::string_view SAVE_FAILED_MSG =
        "Your progress could not be saved. The game will try again at the next save.";

    virtual ~ProgressUi() = default;

    virtual std::string Localise(std::string_view key) { return std::string(key); }
    // "You have received {0} golds!" / "... gems!" as a highlight message.
    virtual void ShowReceivedGoldsMsg(int32_t /*golds*/) {}
    virtual void ShowReceivedGemsMsg(int32_t /*gems*/) {}
    // A red message; the text is a localisation key.
    virtual void ShowWarning(std::string_view /*key*/) {}
    // The dialog with localisation keys; an empty OK text reads "OK", an empty cancel text
    // leaves one button. Either handler may be empty.
    virtual void ShowConfirmationWnd(std::string_view /*infoKey*/, std::string_view /*okText*/,
                                     std::string_view /*cancelText*/, std::function<void()> /*onOk*/,
                                     std::function<void()> /*onCancel*/) {}
    virtual void OpenStoreWnd() {}
    virtual void SetIgnoreAllInput(bool /*ignore*/) {}
    virtual void ShowRecordProblem(const RecordProblem& /*problem*/) {}

    static ProgressUi& Current();
    // Installs the screens' implementation (null goes back to the built-in one) and hands it
    // the record problems found before it was there.
    static void SetCurrent(ProgressUi* ui);
    // Shows the problem now, or keeps it until the screens install their implementation.
    static void ReportRecordProblem(const RecordProblem& problem);
    static const std::vector<RecordProblem>& PendingRecordProblems();
};

}  // namespace progress
