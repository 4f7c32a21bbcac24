#include "battle/Notification.h"

#include <fmt/format.h>

#include <stdexcept>

namespace battle {

int32_t Notification::Get(std::string_view key) const {
    if (const int32_t* value = Find(key)) return *value;
    throw std::out_of_range(fmt::format("Notification: no key \"{}\"", key));
}

}  // namespace battle
