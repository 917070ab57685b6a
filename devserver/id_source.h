#pragma once

#include <cstdint>
#include <string>

namespace tessaly::devserver {

// Milliseconds on a monotonic clock, for timeouts.
std::int64_t steadyNowMs();

// Ids, secrets and the clock; counters and a fixed epoch when deterministic
// so that test runs are reproducible.
class IdSource {
public:
    explicit IdSource(bool deterministic) : deterministic_(deterministic) {}

    // prefix + random (or counted) url-safe text.
    std::string make(const std::string& prefix);
    std::string randomBytes(std::size_t count);
    std::int64_t nowMs();

    // Counters survive restarts so that ids stay unique.
    std::uint64_t counter() const { return counter_; }
    std::int64_t fakeClock() const { return fakeClock_; }
    void restore(std::uint64_t counter, std::int64_t fakeClock)
    {
        counter_ = counter;
        fakeClock_ = fakeClock;
    }

private:
    bool deterministic_;
    std::uint64_t counter_ = 0;
    std::int64_t fakeClock_ = 1700000000000;
};

} // namespace tessaly::devserver
