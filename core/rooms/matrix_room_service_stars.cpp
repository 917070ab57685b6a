#include "core/rooms/matrix_room_service.h"

#include "core/matrix/matrix_service.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_store.h"

#include <algorithm>

namespace tessaly::core {

std::vector<StarredMessage> MatrixRoomService::getStarredMessages() const
{
    std::vector<StarredMessage> messages;
    if (!session_.isLoggedIn())
        return messages;
    const auto data = session_.client().database().accountData("im.veska.starred_messages");
    if (!data || !data->contains("messages") || !(*data)["messages"].is_array())
        return messages;
    for (const auto& entry : (*data)["messages"])
        if (entry.is_object())
            messages.push_back(StarredMessage::fromJson(entry));
    std::stable_sort(messages.begin(), messages.end(),
                     [](const StarredMessage& a, const StarredMessage& b) { return a.starredAt > b.starredAt; });
    return messages;
}

std::vector<StarredMessage> MatrixRoomService::getStarredMessagesInRoom(const QString& roomId) const
{
    std::vector<StarredMessage> inRoom;
    for (StarredMessage& message : getStarredMessages())
        if (message.roomId == roomId)
            inRoom.push_back(std::move(message));
    return inRoom;
}

QMetaObject::Connection MatrixRoomService::starredMessagesStream(
    QObject* context, std::function<void(const std::vector<StarredMessage>&)> listener)
{
    listener(getStarredMessages());
    return connect(this, &MatrixRoomService::starredMessagesChanged, context, std::move(listener));
}

QStringList MatrixRoomService::getPinnedEventIds(const QString& roomId) const
{
    QStringList ids;
    const auto room = getRoomById(roomId);
    const auto pinned = room ? room->state("m.room.pinned_events") : std::nullopt;
    if (!pinned || !pinned->content.contains("pinned") || !pinned->content["pinned"].is_array())
        return ids;
    for (const auto& id : pinned->content["pinned"])
        if (id.is_string())
            ids << QString::fromStdString(id.get<std::string>());
    return ids;
}

void MatrixRoomService::emitPinnedEvents(const QString& roomId)
{
    Q_EMIT pinnedEventIdsChanged(roomId, getPinnedEventIds(roomId));
}

QMetaObject::Connection MatrixRoomService::pinnedEventIdsStream(const QString& roomId, QObject* context,
                                                                std::function<void(const QStringList&)> listener)
{
    listener(getPinnedEventIds(roomId));
    return connect(this, &MatrixRoomService::pinnedEventIdsChanged, context,
                   [roomId, listener](const QString& changed, const QStringList& ids) {
                       if (changed == roomId)
                           listener(ids);
                   });
}

} // namespace tessaly::core
