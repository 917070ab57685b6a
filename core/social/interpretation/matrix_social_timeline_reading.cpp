/*
 * Gives the timeline readers their common ground: tolerant JSON access, a list of usable events
 * from a raw timeline, and answers about who sent an item and which id it may bear. honouredItemId
 * records accepted claims in run.itemSenders and consults them first, so the order in which events
 * are interpreted can decide who holds an id.
 */
#include "core/social/interpretation/matrix_social_timeline_reading.h"

#include "core/social/rooms/matrix_social_room_events.h"
#include "core/social/matrix_social_service.h"
#include "core/veska/json_fields.h"
#include "platform/matrix/timeline.h"

namespace tessaly::core {

// The pointer leads into the given JSON, which must outlive it unchanged; null stands for a
// missing key or a value that is not an object.
const ModelJson* objectAt(const ModelJson& map, const char* key)
{
    if (!map.is_object())
        return nullptr;
    const auto it = map.find(key);
    return it != map.end() && it->is_object() ? &*it : nullptr;
}

QString textAt(const ModelJson& map, const char* key)
{
    return map.is_object() ? json_fields::asText(json_fields::field(map, {key})).value_or(QString()) : QString();
}

// The result runs in the reverse of the timeline's own order.
std::vector<SocialRoomEvent> confirmedEvents(const platform::matrix::Timeline& timeline)
{
    std::vector<SocialRoomEvent> events;
    const auto& items = timeline.items();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        const platform::matrix::StoredEvent& outer = it->event;
        // Server event ids begin with "$"; items without one, such as messages still being sent,
        // are skipped.
        if (!outer.eventId.starts_with('$'))
            continue;
        // Redaction is judged on the outer event, before any decrypted content is put in its
        // place.
        SocialRoomEvent entry{.event = outer, .encrypted = outer.type == "m.room.encrypted", .redacted = isRedactedEvent(outer)};
        // After a failed decryption the entry keeps its encrypted type and content. After a
        // successful one the encrypted flag stays true, though type and content are now the
        // readable ones.
        if (entry.encrypted && it->decrypted && it->decrypted->type != "m.bad.encrypted") {
            entry.event.type = it->decrypted->type;
            entry.event.content = it->decrypted->content;
        }
        events.push_back(std::move(entry));
    }
    return events;
}

QDateTime serverTime(const platform::matrix::StoredEvent& event)
{
    return QDateTime::fromMSecsSinceEpoch(event.originServerTs);
}

QString eventBody(const platform::matrix::StoredEvent& event)
{
    return json_fields::stringText(json_fields::field(event.content, {"body"})).value_or(QString());
}

QString cachedOwnDisplayName()
{
    const auto profile = MatrixService::instance().cachedCurrentUserProfile();
    return profile ? profile->displayName.value_or(QString()).trimmed() : QString();
}

bool isEditEvent(const platform::matrix::StoredEvent& event)
{
    const ModelJson* relation = objectAt(event.content, "m.relates_to");
    return relation && relation->value("rel_type", ModelJson()) == "m.replace";
}

// A name given in the post wins over the room's. The room's name serves only for a social page or
// a room that is neither a social room nor the legacy feed. A given name of blanks alone yields no
// name, without falling back to the room.
std::optional<QString> notificationGroupName(const SocialRoomScan& scan, const ModelJson& postData)
{
    QString name;
    if (const auto given = json_fields::stringText(json_fields::field(postData, {"group_name", "groupName"})))
        name = *given;
    else if (!(scan.socialRoom || scan.legacyFeed) || MatrixSocialService::isSocialPageRoom(scan.room))
        name = QString::fromStdString(scan.room.displayName());
    name = name.trimmed();
    return name.isEmpty() ? std::nullopt : std::optional<QString>(name);
}

// The scan is asked first; the stored lookup is optional and is used only for event ids.
std::optional<QString> roomEventSender(const SocialRoomScan& scan, const SocialTimelineRun& run, const QString& id)
{
    if (const SocialRoomEvent* here = scan.findItem(id))
        return QString::fromStdString(here->event.sender);
    if (run.storedSender && id.startsWith(u'$'))
        return run.storedSender(QString::fromStdString(scan.room.id()), id);
    return std::nullopt;
}

bool belongsToRoom(const SocialRoomScan& scan, SocialTimelineRun& run, const QString& id, const QString& sender)
{
    if (!id.startsWith(u'$'))
        return sender == run.userId;
    // An unknown event id gets the benefit of the doubt: it is refused only when roomHolding
    // reports a holder and neither the scan nor the sender lookup ties it to this room.
    return scan.postIds.contains(id) || roomEventSender(scan, run, id) || !run.roomHolding(id);
}

// If event "$b" claims origin "$a", the result is "$a" when both have the same sender, and "$b"
// otherwise.
QString honouredItemId(const SocialRoomScan& scan, SocialTimelineRun& run, const SocialRoomEvent& entry,
                       const std::optional<QString>& originId, const std::optional<QString>& originRoomId)
{
    const QString eventId = QString::fromStdString(entry.event.eventId);
    const QString sender = QString::fromStdString(entry.event.sender);
    if (!originId || *originId == eventId)
        return eventId;
    std::optional<QString> originalSender;
    // An earlier claim outranks the other sources, so a later sender cannot take over an id
    // already held.
    if (const auto known = run.itemSenders.constFind(*originId); known != run.itemSenders.constEnd())
        originalSender = *known;
    else if (const SocialRoomEvent* here = scan.find(*originId))
        originalSender = QString::fromStdString(here->event.sender);
    else if (run.storedSender && originId->startsWith(u'$'))
        originalSender = run.storedSender(originRoomId.value_or(QString::fromStdString(scan.room.id())), *originId);
    else if (!originId->startsWith(u'$'))
        originalSender = sender; // a local id names no event: the first sender to show it claims it
    // An original whose sender could not be found compares unequal too, so the event falls back to
    // its own id.
    if (originalSender != sender)
        return eventId;
    run.itemSenders.insert(*originId, sender);
    return *originId;
}

} // namespace tessaly::core
