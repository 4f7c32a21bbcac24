#pragma once
// The walk and the register/unregister rules shared by every gesture stack of the battle input
// controllers: a live list asked newest first, and a dying list of handlers unregistered while
// the live list was being walked, removed once the walk is over. Handlers may unregister
// themselves or others, and register new ones, from inside the walk. Main thread only.
#include <cstdint>

#include "core/MFList.h"

namespace battle {

template <typename Handler>
struct InputHandlerStack {
    // Already registered: a pending removal is cancelled and it stays where it is. Otherwise it
    // is appended and becomes the first one asked (from the next walk on, if one is under way).
    static void Register(core::MFList<Handler>& list, core::MFList<Handler>& dying, const Handler& handler) {
        if (list.Contains(handler)) {
            while (dying.Remove(handler)) {
            }
            return;
        }
        list.Add(handler);
    }

    // A handler that is not registered changes nothing, even during a walk: queueing it would
    // take away a registration made later in the same walk.
    static void Unregister(core::MFList<Handler>& list, core::MFList<Handler>& dying, bool calling,
                           const Handler& handler) {
        if (!calling) {
            list.Remove(handler);
            return;
        }
        if (list.Contains(handler) && !dying.Contains(handler)) dying.Add(handler);
    }

    // Asks the handlers from the last to the first until one consumes the gesture; null entries
    // are dropped on the way. A walk started from inside a handler of the same list leaves the
    // flag and the dying list to the outer walk.
    template <typename... Args>
    static bool Walk(core::MFList<Handler>& list, core::MFList<Handler>& dying, bool& calling, Args... args) {
        const bool outermost = !calling;
        calling = true;
        bool consumed = false;
        for (int32_t i = list.size - 1; i >= 0; --i) {
            // A handler may have emptied or cleared the list under us.
            if (i >= list.size) {
                i = list.size;
                continue;
            }
            if (!list[i]) {
                list.RemoveAt(i);
                continue;
            }
            // A copy: registering from inside the handler may move the buffer.
            const Handler handler = list[i];
            if (handler(args...)) {
                consumed = true;
                break;
            }
        }
        if (outermost) {
            calling = false;
            for (int32_t i = 0; i < dying.size; ++i) list.Remove(dying[i]);
            dying.Clear();
        }
        return consumed;
    }
};

}  // namespace battle
