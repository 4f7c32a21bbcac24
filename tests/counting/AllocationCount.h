#pragma once
// The running count of heap allocations in an executable that links the counting allocator
// (the test_allocation_count object library). Replacing the global operator new is the only way
// to see every allocation a frame or a tick makes, so the replacement is linked only into the
// executables that measure, and never into a sanitised test that checks new/delete pairing.
#include <cstdint>

namespace testsupport {

uint64_t AllocationCount();

}  // namespace testsupport
