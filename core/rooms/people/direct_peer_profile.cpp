#include "core/rooms/people/direct_peer_profile.h"

#include "core/utils/display_name_sanitizer.h"

namespace tessaly::core {

bool DirectPeerProfile::hasUsableDisplayName() const
{
    return !DisplayNameSanitizer::isRawOrInvalid(displayName);
}

QString directPeerProfileDisplayName(const std::optional<DirectPeerProfile>& profile, const QString& fallback)
{
    return profile && profile->hasUsableDisplayName() ? *profile->displayName : fallback;
}

} // namespace tessaly::core
