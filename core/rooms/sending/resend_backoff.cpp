#include "core/rooms/sending/resend_backoff.h"

#include <algorithm>

namespace tessaly::core {

ResendBackoff::ResendBackoff(Clock clock)
    : clock_(std::move(clock))
{
}

bool ResendBackoff::due(const QString& transactionId) const
{
    const auto it = waits_.constFind(transactionId);
    return it == waits_.cend() || clock_() >= it->until;
}

void ResendBackoff::failed(const QString& transactionId)
{
    Wait& wait = waits_[transactionId];
    // Past the ceiling the shift would only overflow.
    const int exponent = std::min(wait.failures, 16);
    const auto delay = std::min<std::chrono::milliseconds>(kFirstWait * (1LL << exponent), kLongestWait);
    ++wait.failures;
    wait.until = clock_() + delay;
}

void ResendBackoff::forget(const QString& transactionId)
{
    waits_.remove(transactionId);
}

} // namespace tessaly::core
