#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace tessaly::devserver {

// Token bucket per key, refilled at `perSecond`, holding one second's worth.
class RateLimiter {
public:
    explicit RateLimiter(int perSecond) : perSecond_(perSecond) {}

    // Milliseconds until the next request is allowed, or nullopt to go ahead.
    std::optional<std::int64_t> take(const std::string& key, std::int64_t nowMs);

private:
    struct Bucket {
        double tokens;
        std::int64_t lastMs;
    };
    int perSecond_;
    std::map<std::string, Bucket> buckets_;
};

} // namespace tessaly::devserver
