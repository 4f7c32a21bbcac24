#pragma once
// The two messages a network layer would exchange with a lockstep server, as typed values. The
// tick engine publishes a LocalTickMessage (CE_LOCAL_TICK_INFOS_UPDATE) from its online notifier
// and takes a ServerTickMessage (CE_SERVER_TICK_INFOS_UPDATE); the wire keys of their fields are
// GameStrings' NETWORK_KEY_ constants, for the layer that encodes them. The event argument points at the
// message, which lives only for the duration of the dispatch.
#include <cstdint>
#include <optional>
#include <vector>

#include "battle/Notification.h"

namespace battle {

struct LocalTickMessage {
    int32_t tick = 0;
    // The notifications queued on this device since the last tick.
    NotificationList notifications;
    // Frame rate rounded to the nearest integer, when the server asked for it and it is due.
    std::optional<int32_t> fps;
    // The check value recorded for `tick`, every DEFAULT_VALIDATE_TICKS_INTERVAL ticks.
    std::optional<int32_t> validateValue;
};

struct ServerTickMessage {
    // The first tick covered.
    int32_t firstTick = 0;
    // Entry k is the list of tick firstTick + k; an entry that was not a list arrives as nullopt.
    std::vector<std::optional<NotificationList>> tickInfos;
    // The tick interval the server asks for, in milliseconds.
    std::optional<int32_t> tickIntervalMs;
};

}  // namespace battle
