/*
 * Decides whether a stored RoomInfo can be kept, by comparing it with the room's present counts,
 * tags, state and messages. The first difference ends the check with false, and neither the record
 * nor the room is changed. The comparisons mirror how RoomInfo::fromRoom fills the fields, so a
 * change to one of those rules there needs the same change here.
 */
#include "core/rooms/list/room_info_cache_validity.h"

#include "core/rooms/list/room_info_preview.h"
#include "core/rooms/list/room_preview.h"
#include "core/rooms/list/room_state_text.h"
#include "core/rooms/room_account_data.h"
#include "core/rooms/room_event_texts.h"
#include "core/rooms/timeline/timeline_message.h"
#include "platform/matrix/room.h"

namespace tessaly::core {
namespace {

QString stateText(const platform::matrix::Room& room, const char* type, const char* key)
{
    return roomStateText(room, type, key).trimmed();
}

bool sameOrder(const std::optional<double>& a, const std::optional<double>& b)
{
    return a.has_value() == b.has_value() && (!a || *a == *b);
}

// A newer projected message, or a decrypted one behind an undecryptable preview, asks for a build.
bool messagesAgree(const RoomInfo& info, const RoomInfoSources& sources)
{
    bool conversational = false;
    const TimelineMessage* message = previewMessage(sources.cachedMessages, conversational);
    if (!message)
        return true;
    // Equal times agree: a record at 10:00 stands against a message of 10:00 and fails against one
    // of 10:01.
    if (!info.lastMessageTime || message->timestamp > *info.lastMessageTime)
        return false;
    const bool undecryptable = !info.lastMessage || *info.lastMessage == kUndecryptablePreview;
    // A placeholder preview is out of date only once the message has readable text; if both are
    // still undecrypted, a build would gain nothing.
    return !undecryptable || isUndecryptedText(message->body);
}

bool lastEventAgrees(const RoomInfo& info, const RoomInfoSources& sources)
{
    const auto& last = sources.lastEvent;
    if (!last)
        return !info.lastEventId && !info.lastEventTime;
    if (info.lastEventId != QString::fromStdString(last->eventId) ||
        info.lastEventTime != QDateTime::fromMSecsSinceEpoch(last->originServerTs))
        return false;
    // The same event may have been decrypted since the build. Its id in decryptedBodies means the
    // placeholder can now be replaced.
    return info.lastMessage != kUndecryptablePreview || !sources.decryptedBodies ||
           !sources.decryptedBodies->contains(QString::fromStdString(last->eventId));
}

} // namespace

bool isRoomInfoCacheValid(const platform::matrix::Room& room, const RoomInfo& info, const RoomInfoSources& sources)
{
    const auto unread = room.unreadNotifications();
    // Compared with the server's own figure, not unreadCount, which would differ whenever call
    // signalling had been taken off.
    if (unread.notificationCount != info.serverUnreadCount || unread.highlightCount != info.highlightCount)
        return false;
    // unreadCount is the record's own value, so what this catches is a changed unread mark.
    if ((info.unreadCount > 0 || isMarkedUnread(room)) != info.isUnread)
        return false;
    const bool favourite = hasFavouriteTag(room);
    if (favourite != info.isFavourite || !sameOrder(favourite ? sources.favouriteOrder : std::nullopt, info.favouriteOrder))
        return false;
    if (QString::fromStdString(room.membership()) != info.membership ||
        room.state("m.room.encryption").has_value() != info.isEncrypted)
        return false;
    if (!messagesAgree(info, sources) || !lastEventAgrees(info, sources))
        return false;
    // Without a room name, info.name holds a title resolved from other fields, so there is nothing
    // to compare it with here.
    if (const QString name = stateText(room, "m.room.name", "name"); !name.isEmpty() && name != info.name)
        return false;
    return stateText(room, "m.room.topic", "topic") == info.topic.trimmed() && sources.isMuted == info.isMuted;
}

} // namespace tessaly::core
