#pragma once
// What the screens answer when the player records, the store and the advert manager ask for
// the UI (progress::ProgressUi): floating messages, the confirmation dialog, the store window,
// the ignore-all-input switch, localisation, and a dialog about a stored record that could not
// be read. One per process (Instance()); the window manager installs it while it lives. Every
// operation that needs a window does nothing (but log) when there is no window manager.
#include "progress/ProgressUi.h"

namespace screens {

class ProgressUiHook : public progress::ProgressUi {
public:
    static ProgressUiHook& Instance();

    std::string Localise(std::string_view key) override;
    void ShowReceivedGoldsMsg(int32_t golds) override;
    void ShowReceivedGemsMsg(int32_t gems) override;
    void ShowWarning(std::string_view key) override;
    void ShowConfirmationWnd(std::string_view infoKey, std::string_view okText, std::string_view cancelText,
                             std::function<void()> onOk, std::function<void()> onCancel) override;
    void OpenStoreWnd() override;
    void SetIgnoreAllInput(bool ignore) override;
    void ShowRecordProblem(const progress::RecordProblem& problem) override;

private:
    ProgressUiHook() = default;
};

}  // namespace screens
