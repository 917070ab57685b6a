#pragma once

#include "core/social/records/social_timeline_run.h"
#include "core/veska/model_json.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace tessaly::platform::matrix {
class Timeline;
}

namespace tessaly::core {

// The object under key, none when it is anything else.
const ModelJson* objectAt(const ModelJson& map, const char* key);
// The value under key in its text form; empty when missing.
QString textAt(const ModelJson& map, const char* key);
// The server-confirmed events, newest first, decrypted where the client holds the keys.
std::vector<SocialRoomEvent> confirmedEvents(const platform::matrix::Timeline& timeline);
QDateTime serverTime(const platform::matrix::StoredEvent& event);
// The event's own "body", whatever its payload says.
QString eventBody(const platform::matrix::StoredEvent& event);
// The signed-in user's cached profile name, trimmed; empty without one.
QString cachedOwnDisplayName();
// Whether the relation replaces another event.
bool isEditEvent(const platform::matrix::StoredEvent& event);
// The group name a notification shows for a post of that data in the scanned room.
std::optional<QString> notificationGroupName(const SocialRoomScan& scan, const ModelJson& postData);
// The sender of the event an id names in the scanned room, from its events or the store; none for an
// event of another room.
std::optional<QString> roomEventSender(const SocialRoomScan& scan, const SocialTimelineRun& run, const QString& id);
// Whether an item of that sender may point at the id from this room: an event of the room, one that no
// room has brought yet (history not loaded), or one of the user's own local posts, which live on the device only.
bool belongsToRoom(const SocialRoomScan& scan, SocialTimelineRun& run, const QString& id, const QString& sender);
// The id a copy is shown under: its origin only when the original's sender sent the copy too.
QString honouredItemId(const SocialRoomScan& scan, SocialTimelineRun& run, const SocialRoomEvent& entry,
                       const std::optional<QString>& originId, const std::optional<QString>& originRoomId);

} // namespace tessaly::core
