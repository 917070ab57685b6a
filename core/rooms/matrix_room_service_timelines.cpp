#include "core/rooms/matrix_room_service.h"

#include "core/matrix/matrix_service.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/timeline.h"

namespace tessaly::core {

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
