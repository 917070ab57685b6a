/*
 * Backs the contact card sheet by collecting people from the rooms, filtering them by the query
 * and turning a pick into a signal that carries text. refresh replaces the full list in all_, and
 * contacts() filters that list on each read, so a new query needs no new collection. The room has
 * to be set before refresh, which uses it to decide who is in the current room; changing it later
 * does not collect again.
 */
#include "chat_contact_card_controller.h"

#include "core/matrix/matrix_service.h"
#include "core/rooms/matrix_room_service.h"

#include <algorithm>

namespace tessaly::features::chat {

ChatContactCardController::ChatContactCardController(QObject* parent)
    : QObject(parent)
{
}

void ChatContactCardController::setRoomId(const QString& roomId)
{
    if (roomId_ == roomId)
        return;
    roomId_ = roomId;
    Q_EMIT roomIdChanged();
}

void ChatContactCardController::setComposerText(const QString& text)
{
    if (composerText_ == text)
        return;
    composerText_ = text;
    Q_EMIT composerTextChanged();
}

void ChatContactCardController::setQuery(const QString& query)
{
    const QString trimmed = query.trimmed();
    // Compared after trimming, so typing a space after "an" neither changes the query nor rebuilds
    // the list.
    if (query_ == trimmed)
        return;
    query_ = trimmed;
    Q_EMIT contactsChanged();
}

QVariantList ChatContactCardController::contacts() const
{
    QVariantList list;
    for (const ContactEntry& entry : all_)
        if (contactMatches(entry, query_))
            list.append(QVariantMap{{QStringLiteral("userId"), entry.userId},
                                    {QStringLiteral("displayName"), entry.displayName},
                                    {QStringLiteral("avatarUrl"), entry.avatarUrl.value_or(QString())},
                                    {QStringLiteral("inCurrentRoom"), entry.inCurrentRoom}});
    return list;
}

void ChatContactCardController::setContacts(QList<ContactEntry> contacts)
{
    all_ = std::move(contacts);
    Q_EMIT contactsChanged();
}

void ChatContactCardController::refresh()
{
    // A room that cannot be found adds nobody: if the current one is missing, its members appear
    // only through other rooms, marked as not in the current one.
    std::vector<platform::matrix::RoomMember> current;
    std::vector<std::vector<platform::matrix::RoomMember>> others;
    // Only an existing room service: opening the sheet creates none.
    if (core::MatrixRoomService* rooms = core::MatrixRoomService::existing()) {
        if (const std::optional<platform::matrix::Room> room = rooms->getRoomById(roomId_))
            current = room->participants();
        for (const core::RoomInfo& info : rooms->getRooms())
            if (info.roomId != roomId_)
                if (const std::optional<platform::matrix::Room> room = rooms->getRoomById(info.roomId))
                    others.push_back(room->participants());
    }
    // Also runs without a room service, so contacts from an earlier refresh are replaced by an
    // empty list.
    setContacts(collectKnownContacts(core::MatrixService::instance().userId(), current, others));
}

void ChatContactCardController::pick(const QString& userId, bool sendNow)
{
    // Searches the full list, not the filtered one, so a query that changed in the meantime does
    // not lose the pick. An unknown id emits nothing.
    const auto found =
        std::find_if(all_.cbegin(), all_.cend(), [&](const ContactEntry& entry) { return entry.userId == userId; });
    if (found == all_.cend())
        return;
    // The first branch leaves the draft alone; the second emits the whole new composer text, draft
    // included.
    if (sendNow)
        Q_EMIT sendTextRequested(contactCardText(*found));
    else
        Q_EMIT composerTextRequested(composerTextWithContactCard(composerText_, *found));
}

} // namespace tessaly::features::chat
