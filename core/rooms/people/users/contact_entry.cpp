/*
 * Turns a directory profile into a contact row, using one sanitised name for display and for
 * search, so both agree.
 */
#include "core/rooms/people/users/contact_entry.h"

#include "core/matrix/matrix_service.h"
#include "core/utils/display_name_sanitizer.h"
#include "core/utils/vietnamese_text.h"

namespace tessaly::core {

ContactEntry ContactEntry::fromProfile(const MatrixProfile& profile)
{
    const QString name = DisplayNameSanitizer::sanitizeUserName(profile.displayName);
    // Every availability other than active marks the row inactive.
    return {profile.userId, name, profile.avatarUrl, profile.availability != PeerAvailabilityStatus::active,
            VietnameseText::fold(name)};
}

} // namespace tessaly::core
