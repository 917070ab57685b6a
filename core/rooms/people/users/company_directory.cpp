/*
 * Builds the people list from the members of the viewer's rooms and turns it into contact rows.
 * Names and pictures pass through ViewerPeerIdentityStore in both directions: gaps are filled from
 * it, and usable names are put back for later.
 */
#include "core/rooms/people/users/company_directory.h"

#include "core/rooms/people/viewer_peer_identity_store.h"
#include "core/utils/display_name_sanitizer.h"
#include "platform/matrix/room.h"

#include <QSet>

namespace tessaly::core {
namespace {

std::optional<QString> nonEmpty(const std::string& text)
{
    return text.empty() ? std::nullopt : std::optional(QString::fromStdString(text));
}

MatrixProfile profileOf(const platform::matrix::RoomMember& member)
{
    const QString userId = QString::fromStdString(member.userId);
    ViewerPeerIdentityStore& identities = ViewerPeerIdentityStore::instance();
    // Read before remember() below, so the fallbacks come from earlier knowledge and not from this
    // member.
    const std::optional<PeerIdentity> remembered = identities.get(userId);
    std::optional<QString> name = nonEmpty(member.displayName);
    if (DisplayNameSanitizer::isRawOrInvalid(name))
        name = remembered ? std::optional(remembered->displayName) : std::nullopt;
    std::optional<QString> avatar = nonEmpty(member.avatarUrl);
    // Name and picture fall back separately, so a new name can appear with a remembered picture.
    if (!avatar && remembered)
        avatar = remembered->avatarUrl;
    // A stand-in name would hide the peer's real one once it is known.
    if (name)
        identities.remember(avatar, *name, userId);
    return {userId, name.value_or(DisplayNameSanitizer::cleanMatrixId(userId)), avatar, PeerAvailabilityStatus::active};
}

} // namespace

QList<MatrixProfile> buildCompanyDirectory(const QString& ownUserId, const std::vector<platform::matrix::Room>& rooms)
{
    QList<MatrixProfile> directory;
    // Starting with the own id leaves the viewer out by the same test that drops duplicates.
    QSet<QString> seen{ownUserId};
    for (const platform::matrix::Room& room : rooms)
        for (const platform::matrix::RoomMember& member : room.participants()) {
            const QString userId = QString::fromStdString(member.userId);
            // The first listing wins: a peer without a name in room 1 and called "Lan" in room 2
            // is built from room 1 alone, with the remembered name or cleaned id.
            if (seen.contains(userId))
                continue;
            seen.insert(userId);
            directory.append(profileOf(member));
        }
    return directory;
}

QList<ContactEntry> buildKnownContacts(const QList<MatrixProfile>& profiles)
{
    QList<ContactEntry> contacts;
    contacts.reserve(profiles.size());
    for (const MatrixProfile& profile : profiles)
        contacts.append(ContactEntry::fromProfile(profile));
    return contacts;
}

} // namespace tessaly::core
