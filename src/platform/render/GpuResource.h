#pragma once
// The identity that ties a CPU-side texture, mesh or render target to what a render device
// made for it. The device keys its GPU objects by Id() and re-uploads when Revision() moved on;
// when the resource dies, every live device is told to free its copy. Not copyable as such:
// a copy is a new resource with a new id (the owning classes implement that).
#include <cstdint>

namespace platform {

class GpuResource {
public:
    uint64_t Id() const { return id_; }
    // Grows whenever the CPU-side contents change.
    uint64_t Revision() const { return revision_; }

protected:
    GpuResource();
    GpuResource(const GpuResource&);
    GpuResource& operator=(const GpuResource&);
    ~GpuResource();
    void Touch() { ++revision_; }

private:
    uint64_t id_;
    uint64_t revision_ = 1;
};

}  // namespace platform
