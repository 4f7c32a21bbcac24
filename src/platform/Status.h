#pragma once
// The outcome of an engine service call that can fail at run time (a flush, a file write,
// opening a web address): success, or failure with a message fit for a log line or a dialog.
// Marked nodiscard so that a failure can never be dropped on the floor by accident.
#include <string>
#include <utility>

namespace platform {

class [[nodiscard]] Status {
public:
    static Status Ok() { return Status(); }
    static Status Error(std::string message) { return Status(std::move(message)); }

    bool IsOk() const { return ok_; }
    explicit operator bool() const { return ok_; }
    const std::string& Message() const { return message_; }

private:
    Status() = default;
    explicit Status(std::string message) : ok_(false), message_(std::move(message)) {}

    bool ok_ = true;
    std::string message_;
};

}  // namespace platform
