/*
 * Limits requests per key with token buckets that are refilled lazily, from the time passed since
 * the key's last call.
 */
#include "devserver/rate_limiter.h"

#include <algorithm>
#include <cmath>

namespace tessaly::devserver {

std::optional<std::int64_t> RateLimiter::take(const std::string& key, std::int64_t nowMs)
{
    const double capacity = perSecond_;
    // An unknown key starts with a full bucket.
    auto [it, inserted] = buckets_.try_emplace(key, Bucket{capacity, nowMs});
    Bucket& bucket = it->second;
    bucket.tokens = std::min(capacity, bucket.tokens + (nowMs - bucket.lastMs) * capacity / 1000.0);
    bucket.lastMs = nowMs;
    if (bucket.tokens >= 1.0) {
        bucket.tokens -= 1.0;
        return std::nullopt;
    }
    // With 0.5 tokens left at 2 per second, the wait is 0.5 * 1000 / 2 = 250 ms.
    return static_cast<std::int64_t>(std::ceil((1.0 - bucket.tokens) * 1000.0 / capacity));
}

} // namespace tessaly::devserver
