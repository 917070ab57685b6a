#include "core/rooms/matrix_room_service.h"

#include "core/matrix/matrix_service.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_store.h"
#include "platform/matrix/timeline.h"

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

std::shared_ptr<platform::matrix::Timeline> MatrixRoomService::retainRoomTimeline(const QString& roomId)
{
    if (auto open = timelines_.value(roomId).lock())
        return open;
    auto* client = session_.clientOrNull();
    if (!client || !session_.isLoggedIn() || !getRoomById(roomId))
        return nullptr;
    auto api = client->api();
    auto store = client->options().database;
    auto* timeline = new platform::matrix::Timeline(*api, *store, roomId.toStdString());
    connect(client, &platform::matrix::MatrixClient::synced, timeline, &platform::matrix::Timeline::applySync);
    client->configureTimeline(*timeline);
    // What it works on stays until the timeline itself is gone.
    connect(timeline, &QObject::destroyed, [api, store] {});
    // Later: the last holder may let go from inside one of its signals.
    std::shared_ptr<platform::matrix::Timeline> lease(timeline,
                                                      [](platform::matrix::Timeline* open) { open->deleteLater(); });
    timelines_.insert(roomId, lease);
    return lease;
}

} // namespace tessaly::core
