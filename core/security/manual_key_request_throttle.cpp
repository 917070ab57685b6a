/*
 * Grants a key when its last grant is at least a minute old; refusals do not extend the wait.
 */
#include "core/security/manual_key_request_throttle.h"

namespace tessaly::core {

bool ManualKeyRequestThrottle::tryClaim(const QString& key)
{
    const qint64 now = now_();
    const auto last = claims_.constFind(key);
    if (last != claims_.cend() && now - *last < kWindow.count())
        return false;
    claims_.insert(key, now);
    return true;
}

} // namespace tessaly::core
