#pragma once
// Scoped timers for the hot paths: PROFILE_SCOPE("Tick.Formations") adds the scope's wall time
// to a named accumulator that benchmarks and the development overlay read. Compiled out of
// optimised builds unless GAME_PROFILE is set (-DGAME_PROFILE=ON), so shipped code pays nothing.
// Main thread only.
#include <chrono>
#include <cstdint>
#include <span>
#include <string_view>

namespace platform {

struct ProfileCounter {
    std::string_view name;
    int64_t calls = 0;
    int64_t totalNanoseconds = 0;
    int64_t worstNanoseconds = 0;
};

class Profiler {
public:
    // The counter for a name; call sites keep the returned reference in a static.
    static ProfileCounter& Counter(std::string_view name);
    static std::span<ProfileCounter* const> Counters();
    static void ResetAll();
};

class ProfileScope {
public:
    explicit ProfileScope(ProfileCounter& counter) : counter_(counter), start_(Clock::now()) {}
    ~ProfileScope() {
        int64_t ns = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start_).count();
        ++counter_.calls;
        counter_.totalNanoseconds += ns;
        if (ns > counter_.worstNanoseconds) counter_.worstNanoseconds = ns;
    }
    ProfileScope(const ProfileScope&) = delete;
    ProfileScope& operator=(const ProfileScope&) = delete;

private:
    using Clock = std::chrono::steady_clock;
    ProfileCounter& counter_;
    Clock::time_point start_;
};

}  // namespace platform

#if defined(GAME_PROFILE) || !defined(NDEBUG)
namespace platform {
// Whether PROFILE_SCOPE records in this build; readers of the counters report them only then.
inline constexpr bool PROFILE_ENABLED = true;
}  // namespace platform
#define GAME_PROFILE_CONCAT_(a, b) a##b
#define GAME_PROFILE_CONCAT(a, b) GAME_PROFILE_CONCAT_(a, b)
#define PROFILE_SCOPE(name)                                                             \
    static ::platform::ProfileCounter& GAME_PROFILE_CONCAT(profileCounter_, __LINE__) = \
        ::platform::Profiler::Counter(name);                                            \
    ::platform::ProfileScope GAME_PROFILE_CONCAT(profileScope_,                         \
                                                 __LINE__)(GAME_PROFILE_CONCAT(profileCounter_, __LINE__))
#else
namespace platform {
inline constexpr bool PROFILE_ENABLED = false;
}  // namespace platform
#define PROFILE_SCOPE(name) ((void)0)
#endif
