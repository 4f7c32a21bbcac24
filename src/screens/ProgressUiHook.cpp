/*
 * Forwards requests from the progress code to the window manager, the event system and the
 * localisation, so that code needs no knowledge of the screens. The manager is looked up anew on
 * each call and never stored, because it may not exist yet or any more. Without one, warnings and
 * dialogs leave a log line, while the received messages and the store request are dropped.
 */
#include "screens/ProgressUiHook.h"

#include "platform/Log.h"
#include "platform/i18n/Localization.h"
#include "platform/ui/UIEventSystem.h"
#include "screens/UIManager.h"
#include "screens/UIStore.h"

namespace screens {

ProgressUiHook& ProgressUiHook::Instance() {
    // Built on the first call and kept until the process ends, so a reference to it stays valid
    // while window managers come and go.
    static ProgressUiHook hook;
    return hook;
}

std::string ProgressUiHook::Localise(std::string_view key) {
    return platform::Localization::Instance().Get(key);
}

void ProgressUiHook::ShowReceivedGoldsMsg(int32_t golds) {
    if (UIManager* manager = UIManager::Instance()) manager->ShowReceivedGoldsMsg(golds);
}

void ProgressUiHook::ShowReceivedGemsMsg(int32_t gems) {
    if (UIManager* manager = UIManager::Instance()) manager->ShowReceivedGemsMsg(gems);
}

void ProgressUiHook::ShowWarning(std::string_view key) {
    if (UIManager* manager = UIManager::Instance())
        manager->ShowWarning(Localise(key));
    else
        platform::Log(platform::LogCategory::Ui, "Warning (no window manager) - {}", key);
}

void ProgressUiHook::ShowConfirmationWnd(std::string_view infoKey, std::string_view okText,
                                         std::string_view cancelText, std::function<void()> onOk,
                                         std::function<void()> onCancel) {
    // Here the key is passed on untranslated, unlike in ShowWarning. Without a manager neither
    // callback is called, so a caller must not count on an answer.
    if (UIManager* manager = UIManager::Instance())
        manager->ShowConfirmationWnd(infoKey, okText, cancelText, std::move(onOk), std::move(onCancel));
    else
        platform::Log(platform::LogCategory::Ui, "Dialog (no window manager) - {}", infoKey);
}

void ProgressUiHook::OpenStoreWnd() {
    if (UIManager* manager = UIManager::Instance()) manager->CreateAndShowWindow(UIStore::WND_NAME);
}

void ProgressUiHook::SetIgnoreAllInput(bool ignore) {
    platform::UIEventSystem::Instance().SetIgnoreAllInput(ignore);
}

void ProgressUiHook::ShowRecordProblem(const progress::RecordProblem& problem) {
    // Logged first, because the key, the reason and the backup key appear nowhere else: the dialog
    // gets only the general message.
    platform::Log(platform::LogCategory::Save, "Stored record {} unreadable ({}) - kept under {}",
                  problem.key, problem.reason, problem.backupKey);
    ShowConfirmationWnd(RECORD_UNREADABLE_MSG, "", "", nullptr, nullptr);
}

}  // namespace screens
