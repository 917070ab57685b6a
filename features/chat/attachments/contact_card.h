#pragma once

#include "platform/matrix/room.h"

#include <QList>
#include <QString>
#include <optional>
#include <vector>

namespace tessaly::features::chat {

// One person offered for a contact card.
struct ContactEntry {
    QString userId;
    // Never empty; free of control characters and line breaks.
    QString displayName;
    std::optional<QString> avatarUrl;
    bool inCurrentRoom = false;

    bool operator==(const ContactEntry&) const = default;
};

// Everyone the user shares a room with, the current room's members first,
// then by lower-cased name in plain character order. Participants without a
// user id are left out; the own id never appears.
QList<ContactEntry> collectKnownContacts(const std::optional<QString>& ownUserId,
                                         const std::vector<platform::matrix::RoomMember>& currentRoom,
                                         const std::vector<std::vector<platform::matrix::RoomMember>>& otherRooms);

// The card's three lines; a name or id cannot add lines of its own.
QString contactCardText(const ContactEntry& entry);

// The composer's text with the card after an empty line, its trailing
// white space dropped; the card alone for an empty composer.
QString composerTextWithContactCard(const QString& composerText, const ContactEntry& entry);

// Whether the entry matches a search, by name or account, accents ignored.
bool contactMatches(const ContactEntry& entry, const QString& query);

} // namespace tessaly::features::chat
