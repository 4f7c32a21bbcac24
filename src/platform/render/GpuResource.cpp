#include "platform/render/GpuResource.h"

#include "platform/backend/RenderDevice.h"

namespace platform {
namespace {

uint64_t NextId() {
    static uint64_t next = 1;
    return next++;
}

}  // namespace

GpuResource::GpuResource() : id_(NextId()) {}

GpuResource::GpuResource(const GpuResource&) : id_(NextId()) {}

GpuResource& GpuResource::operator=(const GpuResource&) {
    // Keeps its own identity; the new contents need a fresh upload.
    Touch();
    return *this;
}

GpuResource::~GpuResource() {
    RenderDevice::NotifyReleased(id_);
}

}  // namespace platform
