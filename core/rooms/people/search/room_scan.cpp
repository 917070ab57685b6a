/*
 * Keeps one hit per matching message of a room, in step with edits and redactions. consider files
 * each event as a message or as an edit of one, then refresh rebuilds that message's hit from what
 * is stored. Because the rebuild starts afresh each time, an edit may arrive before or after the
 * message it changes. sortedHits reads the outcome at any point of the scan.
 */
#include "core/rooms/people/search/room_scan.h"

#include "core/utils/json_fields.h"
#include "core/utils/vietnamese_text.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace tessaly::core {
namespace {

using platform::matrix::StoredEvent;
using Json = nlohmann::ordered_json;

const Json& relationOf(const StoredEvent& event)
{
    return json_fields::objectMember(event.content, "m.relates_to");
}

std::optional<std::string> textMember(const Json& object, const char* key)
{
    const std::optional<QString> text = json_fields::stringMember(object, key);
    return text ? std::optional(text->toStdString()) : std::nullopt;
}

bool hasRelation(const StoredEvent& event, const char* relationType)
{
    // An event without a rel_type gives none, which compares unequal to every type.
    return textMember(relationOf(event), "rel_type") == relationType;
}

QString localpartOf(const QString& userId)
{
    // The first colon ends the localpart, as a server name may hold a port: "@an:host:8448" gives
    // "an". With nothing between "@" and the colon the result is empty.
    const qsizetype colon = userId.indexOf(u':');
    return userId.startsWith(u'@') && colon > 1 ? userId.mid(1, colon - 1) : QString();
}

} // namespace

bool isRedactedEvent(const StoredEvent& event)
{
    return event.unsignedData.is_object() && event.unsignedData.contains("redacted_because");
}

std::optional<std::string> editTargetOf(const StoredEvent& event)
{
    if (!hasRelation(event, "m.replace"))
        return std::nullopt;
    return textMember(relationOf(event), "event_id");
}

RoomScan::RoomScan(platform::matrix::Room room, QString query) : room_(std::move(room)), query_(std::move(query)) {}

std::optional<QDateTime> RoomScan::oldestTimestamp() const
{
    return oldest_ ? std::optional(QDateTime::fromMSecsSinceEpoch(*oldest_, Qt::UTC)) : std::nullopt;
}

void RoomScan::consider(const StoredEvent& event)
{
    // A redacted copy of a known event goes on, so that the redaction takes effect.
    if (!examined_.insert(event.eventId).second && !isRedactedEvent(event))
        return;
    // Taken before the type check, so events that are no messages move the date back too: it tells
    // how far the scan has come.
    if (!oldest_ || event.originServerTs < *oldest_)
        oldest_ = event.originServerTs;
    if (event.type != "m.room.message")
        return;
    // A redaction strips the relation: the edit it removes is known by its id.
    if (const auto known = editTargets_.find(event.eventId); known != editTargets_.end() && isRedactedEvent(event)) {
        // A copy, because erasing the entry below destroys the string that refresh still needs.
        const std::string target = known->second;
        // Without this edit the message falls back to its next latest valid edit, or to its own
        // content.
        edits_[target].erase(event.eventId);
        editTargets_.erase(known);
        refresh(target);
        return;
    }
    if (hasRelation(event, "m.replace")) {
        const std::optional<std::string> target = editTargetOf(event);
        // A replacement that names no event is dropped; it must not become a message of its own.
        if (!target)
            return;
        // Stored even if the message has not been seen: going backwards through history, edits
        // come first. refresh then makes no hit, and the message picks the edit up when it
        // arrives.
        edits_[*target][event.eventId] = event;
        editTargets_[event.eventId] = *target;
        refresh(*target);
        return;
    }
    // A redacted edit not seen before has lost its relation and lands here too; refresh makes no
    // hit for it.
    baseMessages_[event.eventId] = event;
    if (isRedactedEvent(event))
        edits_.erase(event.eventId);
    refresh(event.eventId);
}

void RoomScan::refresh(const std::string& baseEventId)
{
    // Removed first, so that each early return below leaves the message without a hit, for example
    // when an edit took the searched word out.
    hits_.erase(baseEventId);
    const auto base = baseMessages_.find(baseEventId);
    if (base == baseMessages_.end() || isRedactedEvent(base->second))
        return;
    const StoredEvent& message = base->second;

    // Only edits by the message's own sender count. The pointers lead into edits_, which stays
    // unchanged until the function ends.
    std::vector<const StoredEvent*> valid;
    if (const auto edits = edits_.find(baseEventId); edits != edits_.end())
        for (const auto& [id, edit] : edits->second)
            if (!isRedactedEvent(edit) && edit.sender == message.sender
                && json_fields::objectMember(edit.content, "m.new_content").is_object())
                valid.push_back(&edit);
    // Equal times are decided by event id, so the order of arrival does not matter: of "$a" and
    // "$b", both at 5, "$b" wins.
    const auto latest = std::max_element(valid.begin(), valid.end(), [](const StoredEvent* a, const StoredEvent* b) {
        return std::tie(a->originServerTs, a->eventId) < std::tie(b->originServerTs, b->eventId);
    });
    const Json& content = latest == valid.end() ? message.content : (*latest)->content.at("m.new_content");

    const std::optional<QString> body = searchableBody(content);
    if (!body || !VietnameseText::matches(body, query_))
        return;
    // Read at the first hit and then kept, so all hits of a scan carry the same room name.
    if (!roomName_)
        roomName_ = QString::fromStdString(room_.displayName());
    // Read from the message itself, as the relation of an edit is m.replace and names no thread.
    std::optional<QString> threadRoot;
    if (hasRelation(message, "m.thread"))
        if (const auto root = textMember(relationOf(message), "event_id"))
            threadRoot = QString::fromStdString(*root);
    // Only the body follows the edit: a message sent at 100 and edited at 900 keeps its own id and
    // sorts at 100.
    hits_[baseEventId] = MessageSearchHit{QString::fromStdString(room_.id()),
                                          QString::fromStdString(baseEventId),
                                          senderName(message.sender),
                                          *body,
                                          QDateTime::fromMSecsSinceEpoch(message.originServerTs, Qt::UTC),
                                          threadRoot,
                                          *roomName_};
}

QString RoomScan::senderName(const std::string& userId) const
{
    // A missing or blank display name falls back to the localpart, and an id without one is shown
    // whole.
    if (const auto member = room_.memberState(userId)) {
        const std::optional<QString> name = json_fields::stringMember(member->content, "displayname");
        if (name && !name->trimmed().isEmpty())
            return *name;
    }
    const QString id = QString::fromStdString(userId);
    const QString localpart = localpartOf(id);
    return localpart.isEmpty() ? id : localpart;
}

QList<MessageSearchHit> RoomScan::sortedHits() const
{
    QList<MessageSearchHit> sorted;
    for (const auto& [id, hit] : hits_)
        sorted.append(hit);
    std::sort(sorted.begin(), sorted.end(),
              [](const MessageSearchHit& a, const MessageSearchHit& b) { return a.timestamp > b.timestamp; });
    return sorted;
}

} // namespace tessaly::core
