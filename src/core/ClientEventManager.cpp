#include "core/ClientEventManager.h"

namespace core {

ClientEventManager& ClientEventManager::Instance() {
    static ClientEventManager mInstance;
    return mInstance;
}

void ClientEventManager::Register(ClientEvent clientEvent, const ClientEventCallback& callback) {
    if (!callback) return;
    auto& list = mCallbacksDict[clientEvent];
    if (!list.Contains(callback)) list.Add(callback);
}

void ClientEventManager::Unregister(ClientEvent clientEvent, const ClientEventCallback& callback) {
    if (!callback) return;
    auto it = mCallbacksDict.find(clientEvent);
    if (it == mCallbacksDict.end()) return;
    it->second.Remove(callback);
}

void ClientEventManager::FireEvent(ClientEvent clientEvent, EventArg arg) {
    auto it = mCallbacksDict.find(clientEvent);
    if (it == mCallbacksDict.end()) return;
    // Map nodes are stable, so the list survives callbacks that register for other events.
    MFList<ClientEventCallback>& list = it->second;
    for (int32_t i = list.size - 1; i >= 0; --i) {
        if (i >= list.size) continue;
        if (!list[i]) {
            list.RemoveAt(i);
            continue;
        }
        // A copy: the callback may register and so move the list's storage under its own entry.
        ClientEventCallback callback = list[i];
        callback(arg);
    }
}

const MFList<ClientEventCallback>* ClientEventManager::Callbacks(ClientEvent clientEvent) const {
    auto it = mCallbacksDict.find(clientEvent);
    return it == mCallbacksDict.end() ? nullptr : &it->second;
}

}  // namespace core
