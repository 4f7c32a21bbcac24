#pragma once
// Converts the battle's typed commands to and from the notification tables that carry them
// through the tick engine, the tick records and the lockstep tick messages (whose notification
// lists hold exactly these tables). The keys are GameStrings'; the layout is the recorded one, so
// a change here changes every recording. Stateless.
#include <optional>

#include "battle/Notification.h"
#include "battle/WarCommand.h"

namespace battle {

class WarCommandCodec {
public:
    // The item id, the action type, then the command's own keys.
    static Notification Encode(const WarCommand& command);
    // Null for a table that is no command: without an item id or an action type, of an unknown
    // type, or lacking a key its type needs. Other keys are ignored.
    static std::optional<WarCommand> Decode(const Notification& infos);
};

}  // namespace battle
