/*
 * Chooses what a room's row shows as its latest message and works out the times that go with it.
 * Timeline items and the room list's last event become candidates, from which selectEvents picks
 * one event to preview and one to date the room's activity. fillFromEvent writes the previewed one
 * into the record, and fillFromMessages then overrides it where a projected message is newer or
 * readable. fillRoomPreview runs these steps in order and ends with fallbacks for missing times
 * and text.
 */
#include "core/rooms/list/room_info_preview.h"

#include "core/rooms/list/room_preview.h"
#include "core/rooms/room_event_texts.h"
#include "core/rooms/sender_identity.h"
#include "core/rooms/timeline/event_fields.h"
#include "core/rooms/timeline/event_projection.h"
#include "core/rooms/timeline/message_text.h"
#include "core/rooms/timeline/timeline_message.h"
#include "core/utils/display_name_sanitizer.h"
#include "platform/matrix/room.h"
#include "platform/matrix/timeline.h"

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;
using platform::matrix::Room;
using platform::matrix::StoredEvent;
using platform::matrix::TimelineItem;

// An event with what the row needs besides its content. The room list's last event has no timeline
// item behind it, so it is entered as synced.
struct Candidate {
    StoredEvent event;
    MessageStatus status = MessageStatus::synced;
    bool notEncrypted = false;
};

MessageStatus statusOf(TimelineItem::Status status)
{
    switch (status) {
    case TimelineItem::Status::Sending:
        return MessageStatus::sending;
    case TimelineItem::Status::Sent:
        return MessageStatus::sent;
    case TimelineItem::Status::Failed:
        return MessageStatus::error;
    case TimelineItem::Status::Synced:
        break;
    }
    return MessageStatus::synced;
}

// Newest first, read as decrypted where the timeline could.
std::vector<Candidate> timelineCandidates(const platform::matrix::Timeline* timeline, bool roomEncrypted)
{
    std::vector<Candidate> out;
    if (!timeline)
        return out;
    const auto& items = timeline->items();
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        out.push_back(Candidate{event_fields::readableEvent(*it), statusOf(it->status),
                                isClearItemInEncryptedRoom(*it, roomEncrypted)});
    return out;
}

std::vector<StoredEvent> eventsOf(const std::vector<Candidate>& candidates)
{
    std::vector<StoredEvent> events;
    events.reserve(candidates.size());
    for (const Candidate& candidate : candidates)
        events.push_back(candidate.event);
    return events;
}

QDateTime timeOf(const StoredEvent& event)
{
    return QDateTime::fromMSecsSinceEpoch(event.originServerTs);
}

std::optional<Json> inferredFor(const InferredPrevContent& inferred, const StoredEvent& event)
{
    const auto it = inferred.constFind(QString::fromStdString(event.eventId));
    return it == inferred.cend() ? std::nullopt : std::optional<Json>(*it);
}

// Strictly later, so on equal times the candidate considered first stays. Timeline candidates run
// newest first, which makes the newer item win a tie.
bool laterThan(const Candidate* candidate, const Candidate* current)
{
    return !current || candidate->event.originServerTs > current->event.originServerTs;
}

// A name as short as the list shows it: the part before an employee suffix.
QString shortSenderName(const QString& name, const QString& senderId)
{
    // The generic member label counts as no name, so the row shows something made from the
    // sender's id instead.
    if (DisplayNameSanitizer::isRawOrInvalid(name) || name == QStringLiteral("Thành viên"))
        return DisplayNameSanitizer::cleanMatrixId(senderId);
    const qsizetype dash = name.indexOf('-');
    // Cuts at the first hyphen: "Support - 1024" has it at index 8, and the eight characters
    // before it trim to "Support".
    return dash < 0 ? name : name.left(dash).trimmed();
}

QString senderNameOf(const Room& room, const QString& senderId, const RoomInfoSources& sources,
                     const InferredPrevContent& inferred)
{
    // A sender that cannot be resolved must not stop the whole record from being built, so a
    // standard exception ends in the cleaned id.
    try {
        SenderIdentityInputs inputs;
        inputs.room = &room;
        inputs.inferredPrevContent = &inferred;
        inputs.client = sources.client;
        return shortSenderName(resolveSenderIdentity(senderId, inputs).displayName, senderId);
    } catch (const std::exception&) {
        return DisplayNameSanitizer::cleanMatrixId(senderId);
    }
}

// The two differ when the newest previewable event is a membership change that must not bump the
// room: it can be shown while activity stays with an older event. Both point into the caller's
// candidates or last event, which must outlive this.
struct Selection {
    const Candidate* preview = nullptr;
    const Candidate* activity = nullptr;
};

Selection selectEvents(const std::vector<Candidate>& candidates, const Candidate* last, const InferredPrevContent& inferred,
                       const LatestEdits& edits)
{
    Selection chosen;
    const Candidate* primary = nullptr;
    const Candidate* secondary = nullptr;
    const StoredEvent* lastEvent = last ? &last->event : nullptr;
    const auto consider = [&](const Candidate& candidate) {
        if (!isPreviewCandidate(candidate.event, lastEvent, inferredFor(inferred, candidate.event))
            || isUnappliedEdit(candidate.event, edits))
            return;
        // Activity ignores the primary and secondary split; it is the latest passing event that
        // may bump the room.
        if (!isNonBumpingMemberEvent(candidate.event) && laterThan(&candidate, chosen.activity))
            chosen.activity = &candidate;
        // A reference to the pointer itself, so the assignment below updates primary or secondary,
        // whichever the event type selects.
        const Candidate*& slot = isPrimaryConversationEvent(candidate.event.type) ? primary : secondary;
        if (laterThan(&candidate, slot))
            slot = &candidate;
    };
    for (const Candidate& candidate : candidates)
        consider(candidate);
    // Considered after the timeline on purpose: when both hold the same event, the times tie and
    // the timeline's copy, with its delivery status and decrypted content, is kept.
    if (last)
        consider(*last);
    chosen.preview = primary;
    // A secondary event must be strictly newer to displace a conversation event: against a message
    // at 100, one at 100 loses and one at 101 wins. With no primary the secondary is taken, which
    // may be null.
    if (!primary || (secondary && secondary->event.originServerTs > primary->event.originServerTs))
        chosen.preview = secondary;
    // Reached when nothing passed the candidate test, so activity is still null too. The last
    // event then gets a second chance under isPreviewEvent.
    if (!chosen.preview && last && isPreviewEvent(last->event, inferredFor(inferred, last->event))) {
        chosen.preview = last;
        if (!isNonBumpingMemberEvent(last->event))
            chosen.activity = last;
    }
    return chosen;
}

std::optional<QDateTime> editedTime(const LatestEdits& edits, const StoredEvent& event)
{
    const auto edit = edits.constFind(QString::fromStdString(event.eventId));
    const QDateTime own = timeOf(event);
    // An edit moves the shown time forward only: sent at 10:00 and edited at 10:05 gives 10:05.
    // selectEvents compares the events' own times, so this does not affect which event is picked.
    return edit != edits.cend() && edit->timestamp > own ? edit->timestamp : own;
}

void fillFromEvent(RoomInfo& info, const Candidate& chosen, const Room& room, const RoomInfoSources& sources,
                   const LatestEdits& edits, const InferredPrevContent& inferred)
{
    const StoredEvent& event = chosen.event;
    const auto edit = edits.constFind(QString::fromStdString(event.eventId));
    // The text is looked up in order: the latest edit of this event, then the event's own text if
    // it is itself an edit, then the decrypted or plain body. It is a lambda so that other event
    // types skip the work.
    const auto body = [&] {
        if (edit != edits.cend())
            return edit->body;
        if (editTarget(event))
            return cleanQuoteFallback(eventPlainText(event));
        return resolveCachedOrEventPlaintext(event, sources.decryptedBodies);
    };
    if (event.type == "m.room.message") {
        info.lastMessage = formatLastMessagePreview(body());
    } else if (event.type == "m.room.encrypted") {
        const QString text = body();
        // The placeholder is also a marker. fillFromMessages and isRoomInfoCacheValid compare
        // against this exact constant to know that readable text may replace it.
        info.lastMessage = text.isEmpty() || isUndecryptedText(text) ? kUndecryptablePreview : formatLastMessagePreview(text);
    } else {
        // Previous content is looked up for membership events alone; the others are described
        // without it.
        const auto prev = event.type == "m.room.member" ? inferredFor(inferred, event) : std::nullopt;
        info.lastMessage = eventDescription(event, prev, sources.ownUserId, &room);
    }
    info.lastMessageTime = editedTime(edits, event);
    info.lastMessageStatus = chosen.status;
    info.lastMessageNotEncrypted = chosen.notEncrypted;
    const QString sender = QString::fromStdString(event.sender);
    info.lastMessageSenderId = sender;
    // The empty check matters without a session: an empty sender would otherwise equal an empty
    // ownUserId and be shown as the user.
    info.lastMessageIsMine = !sender.isEmpty() && sender == sources.ownUserId;
    info.lastMessageSenderName = info.lastMessageIsMine ? QStringLiteral("Bạn") : senderNameOf(room, sender, sources, inferred);
}

// What the projected messages know better than the events: a decrypted text, a newer message.
void fillFromMessages(RoomInfo& info, std::optional<QDateTime>& activity, const RoomInfoSources& sources)
{
    bool conversational = false;
    const TimelineMessage* message = previewMessage(sources.cachedMessages, conversational);
    if (!message)
        return;
    // System notices do not count as activity, so a notice alone never moves the room's activity
    // time here.
    if (conversational && (!activity || message->timestamp > *activity))
        activity = message->timestamp;
    const bool decryptable = !isUndecryptedText(message->body);
    const bool placeholder = !info.lastMessage || info.lastMessage->isEmpty() || *info.lastMessage == kUndecryptablePreview;
    // The event's preview stays unless the message is strictly newer, or the preview is a
    // placeholder and the message is readable. With both at 10:00, a readable preview is kept but
    // an undecryptable one is replaced.
    if (info.lastMessageTime && message->timestamp <= *info.lastMessageTime && !(placeholder && decryptable))
        return;
    if (decryptable)
        info.lastMessage = formatLastMessagePreview(message->body);
    else if (!info.lastMessage)
        info.lastMessage = kUndecryptablePreview;
    // Replacing a placeholder with an older message must not move the time back, so it is only
    // ever raised here.
    if (!info.lastMessageTime || *info.lastMessageTime < message->timestamp)
        info.lastMessageTime = message->timestamp;
    info.lastMessageSenderId = message->senderId;
    info.lastMessageIsMine = message->isMe;
    info.lastMessageNotEncrypted = message->authenticity == MessageAuthenticity::notEncrypted;
    info.lastMessageSenderName = message->isMe ? QStringLiteral("Bạn") : shortSenderName(message->senderName, message->senderId);
}

std::optional<QDateTime> laterOf(const std::optional<QDateTime>& a, const std::optional<QDateTime>& b)
{
    // An empty side yields the other one, and two empty sides yield empty.
    if (!a)
        return b;
    return b && *b > *a ? b : a;
}

} // namespace

// Looks first for the newest ordinary message with text and only then for a system notice, so a
// recent notice does not hide a conversation. It relies on the vector being newest first. The
// result points into that vector, or is null when it is absent or has no text. The validity check
// uses this function too, so both judge the same message.
const TimelineMessage* previewMessage(const std::vector<TimelineMessage>* messages, bool& conversational)
{
    conversational = false;
    if (!messages)
        return nullptr;
    const auto hasBody = [](const TimelineMessage& message) { return !message.body.trimmed().isEmpty(); };
    for (const TimelineMessage& message : *messages)
        if (!message.isSystemNotice && hasBody(message)) {
            conversational = true;
            return &message;
        }
    for (const TimelineMessage& message : *messages)
        if (hasBody(message))
            return &message;
    return nullptr;
}

// Returns whether an event was chosen, not whether any text was written: a preview made from
// projected messages or a fallback text alone still returns false, and fromRoom may then ask for
// healing.
bool fillRoomPreview(RoomInfo& info, const Room& room, const RoomInfoSources& sources)
{
    const std::vector<Candidate> candidates = timelineCandidates(sources.timeline, info.isEncrypted);
    const std::vector<StoredEvent> events = eventsOf(candidates);
    const InferredPrevContent inferred = sources.timeline ? inferMissingMembershipPrevContent(events) : InferredPrevContent();
    const LatestEdits edits = sources.timeline ? collectLatestEdits(sources.timeline->items()).latest : LatestEdits();
    // Kept in a local because chosen may point into it, as it may into candidates; neither may be
    // changed or moved from until the end.
    const std::optional<Candidate> last =
        sources.lastEvent ? std::optional<Candidate>(Candidate{*sources.lastEvent, MessageStatus::synced,
                                                               sources.lastEventNotEncrypted})
                          : std::nullopt;
    const Selection chosen = selectEvents(candidates, last ? &*last : nullptr, inferred, edits);

    std::optional<QDateTime> activity;
    if (chosen.activity)
        activity = editedTime(edits, chosen.activity->event);
    if (chosen.preview)
        fillFromEvent(info, *chosen.preview, room, sources, edits, inferred);
    fillFromMessages(info, activity, sources);

    const std::optional<QDateTime>& created = sources.createdAt;
    // The creation time is a lower bound: a message dated 09:00 in a room created at 10:00 shows
    // 10:00. With no message time, the last event's time is used unless it is a membership event
    // or has no positive timestamp.
    if (info.lastMessageTime)
        info.lastMessageTime = laterOf(info.lastMessageTime, created);
    else if (last && last->event.type != "m.room.member" && last->event.originServerTs >= 1)
        info.lastMessageTime = timeOf(last->event);
    else
        info.lastMessageTime = created;

    const auto createState = room.state("m.room.create");
    const QString roomId = QString::fromStdString(room.id());
    // Unless the preview is a membership event that must not bump the room, activity is the chosen
    // time, again no earlier than creation, and is remembered for later builds.
    if (!chosen.preview || !isNonBumpingMemberEvent(chosen.preview->event)) {
        info.lastActivityTime = laterOf(activity ? activity : info.lastMessageTime, created);
        if (info.lastActivityTime && sources.lastActivityByRoom)
            sources.lastActivityByRoom->insert(roomId, *info.lastActivityTime);
    } else if (activity) {
        info.lastActivityTime = activity;
    } else if (sources.lastActivityByRoom && sources.lastActivityByRoom->contains(roomId)) {
        // The remembered time keeps the room in place when only such a membership event is left to
        // preview. These branches do not write to the map, so the stored value survives.
        info.lastActivityTime = sources.lastActivityByRoom->value(roomId);
    } else if (created) {
        info.lastActivityTime = created;
    } else if (const auto own = room.state("m.room.member", sources.ownUserId.toStdString()); own && own->originServerTs > 0) {
        // No newer: the user joined after the room was made.
        info.lastActivityTime = timeOf(*own);
    } else if (createState && !createState->eventId.empty()) {
        info.lastActivityTime = timeOf(*createState);
    }

    if (!info.lastMessage || info.lastMessage->trimmed().isEmpty()) {
        // An unread room without readable text still has to show that something arrived, so this
        // goes before the text for a newly created room.
        if (info.isUnread || info.highlightCount > 0)
            info.lastMessage = QStringLiteral("Tin nhắn mới");
        // An invitation is no new room of the user's yet: its rows say it is an invitation.
        else if ((created || createState) && info.membership != QStringLiteral("invite"))
            info.lastMessage = info.isDirectChat ? QStringLiteral("Cuộc trò chuyện đã được tạo")
                                        : QStringLiteral("Nhóm trò chuyện mới đã được tạo");
    }
    return chosen.preview != nullptr;
}

} // namespace tessaly::core
