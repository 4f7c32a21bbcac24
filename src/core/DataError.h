#pragma once
// A data file, stored record or authored source that cannot be used. The message names the
// file, the record and the field, so a player report or a CI log points straight at the fault.
#include <stdexcept>
#include <string>

namespace core {

class DataError : public std::runtime_error {
public:
    explicit DataError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace core
