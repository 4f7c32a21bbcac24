/*
 * Keeps the list of live devices, joined on construction and left on destruction, so a dead
 * resource's id reaches each of them.
 */
#include "platform/backend/RenderDevice.h"

#include <algorithm>

namespace platform {

// Built on first use, so static initialisation order does not matter.
std::vector<RenderDevice*>& RenderDevice::Live() {
    static std::vector<RenderDevice*> devices;
    return devices;
}

RenderDevice::RenderDevice() {
    Live().push_back(this);
}

RenderDevice::~RenderDevice() {
    auto& devices = Live();
    devices.erase(std::remove(devices.begin(), devices.end(), this), devices.end());
}

void RenderDevice::NotifyReleased(uint64_t resourceId) {
    for (RenderDevice* device : Live()) device->Release(resourceId);
}

}  // namespace platform
