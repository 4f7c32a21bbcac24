#include "platform/Profile.h"

#include <deque>
#include <vector>

namespace platform {
namespace {

// A deque keeps every counter at a stable address as more names are added.
std::deque<ProfileCounter>& Storage() {
    static std::deque<ProfileCounter> counters;
    return counters;
}
std::vector<ProfileCounter*>& Index() {
    static std::vector<ProfileCounter*> index;
    return index;
}

}  // namespace

ProfileCounter& Profiler::Counter(std::string_view name) {
    for (ProfileCounter* counter : Index())
        if (counter->name == name) return *counter;
    ProfileCounter& counter = Storage().emplace_back();
    counter.name = name;
    Index().push_back(&counter);
    return counter;
}

std::span<ProfileCounter* const> Profiler::Counters() {
    return Index();
}

void Profiler::ResetAll() {
    for (ProfileCounter* counter : Index()) {
        counter->calls = 0;
        counter->totalNanoseconds = 0;
        counter->worstNanoseconds = 0;
    }
}

}  // namespace platform
