/*
 * Answers with the installed screens or, without any, the built-in fallback, and queues record
 * problems until screens arrive. The shared state is a function-local static made on first use, so
 * even an early report finds it ready.
 */
#include "progress/ProgressUi.h"

namespace progress {
namespace {

struct UiState {
    ProgressUi builtIn;
    ProgressUi* current = nullptr;
    std::vector<RecordProblem> pending;
};

UiState& State() {
    static UiState state;
    return state;
}

}  // namespace

ProgressUi& ProgressUi::Current() {
    UiState& state = State();
    return state.current != nullptr ? *state.current : state.builtIn;
}

void ProgressUi::SetCurrent(ProgressUi* ui) {
    UiState& state = State();
    state.current = ui;
    if (ui == nullptr) return;
    // Emptied before delivery, so each problem is handed over once and nothing can change the list
    // while the loop runs.
    std::vector<RecordProblem> pending = std::move(state.pending);
    state.pending.clear();
    for (const auto& problem : pending) ui->ShowRecordProblem(problem);
}

void ProgressUi::ReportRecordProblem(const RecordProblem& problem) {
    UiState& state = State();
    if (state.current != nullptr)
        state.current->ShowRecordProblem(problem);
    else
        state.pending.push_back(problem);
}

const std::vector<RecordProblem>& ProgressUi::PendingRecordProblems() {
    return State().pending;
}

}  // namespace progress
