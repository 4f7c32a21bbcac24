#pragma once
// The process-wide synchronous event bus: subscribers register a bound callback per event kind
// and every FireEvent calls them at once, newest registration first, on the main thread.
// Callbacks may register and unregister (themselves or others) while an event is being fired;
// the walk is by index over the live list, with the consequences documented on FireEvent.
// The bus does not own the callbacks' targets: a subscriber unregisters before it dies.
#include <map>

#include "core/ClientEvent.h"
#include "core/Delegate.h"
#include "core/EventArg.h"
#include "core/MFList.h"

namespace core {

using ClientEventCallback = Delegate<void(EventArg arg)>;

class ClientEventManager {
public:
    // The single bus of the game, created on first use and kept for the life of the process.
    static ClientEventManager& Instance();

    // A separate, empty bus; the game uses Instance(), tests make their own.
    ClientEventManager() = default;
    ClientEventManager(const ClientEventManager&) = delete;
    ClientEventManager& operator=(const ClientEventManager&) = delete;

    // Appends unless an equal callback is already registered; a null callback is ignored.
    void Register(ClientEvent clientEvent, const ClientEventCallback& callback);
    // Removes the first equal callback, keeping the order of the rest; unknown ones are ignored.
    void Unregister(ClientEvent clientEvent, const ClientEventCallback& callback);
    // Calls the event's callbacks from the newest to the oldest by index over the live list.
    // A callback added meanwhile is not called in this dispatch; an index that fell off the end
    // is skipped; and if a callback unregisters one registered before it, the walk meets that
    // callback again one index lower and calls it a second time. A callback that throws stops
    // the dispatch: the exception leaves FireEvent.
    void FireEvent(ClientEvent clientEvent, EventArg arg = {});

    // The event's callback list, or null when nothing ever registered for it.
    const MFList<ClientEventCallback>* Callbacks(ClientEvent clientEvent) const;

private:
    std::map<ClientEvent, MFList<ClientEventCallback>> mCallbacksDict;
};

}  // namespace core
