/*
 * Builds timeline rows from timeline items, drawing on event content, room state and stored
 * annotations. processRelayMessages walks a whole list and feeds votes, poll closes and task
 * updates to the annotations, so that eventToMessage, run afterwards, can apply them to the polls
 * and tasks it parses. Both share the ProjectionContext, whose memo holds bodies, members,
 * identities, the time zone and the room's encryption, and is consulted before any of these is
 * worked out. The room and the annotations may be absent; the steps that need them are then
 * skipped or fall back.
 */
#include "core/rooms/timeline/event_projection.h"

#include "core/rooms/room_event_texts.h"
#include "core/rooms/sending/send_failure.h"
#include "core/rooms/timeline/event_fields.h"
#include "core/rooms/timeline/event_media.h"
#include "core/rooms/timeline/message_text.h"
#include "core/rooms/timeline/timeline_annotations.h"
#include "core/rooms/timeline/voice_message_metadata.h"
#include "core/utils/display_name_sanitizer.h"
#include "core/veska/poll_task_markers.h"
#include "platform/matrix/room.h"

namespace tessaly::core {

using namespace event_fields;
using platform::matrix::StoredEvent;
using platform::matrix::TimelineItem;

namespace {

struct Relations {
    std::optional<QString> threadRootId;
    std::optional<QString> replyToEventId;
};

Relations relationsOf(const TimelineItem& item)
{
    const Json& relation = relatesTo(item);
    const QString ownId = text(item.event.eventId);
    const auto relType = stringMember(relation, "rel_type");
    const auto relEventId = stringMember(relation, "event_id");
    Relations out;
    // An event that names itself as its thread root is not taken for a reply; otherwise it would
    // be counted in its own thread.
    if (relType == QStringLiteral("m.thread") && relEventId && !relEventId->isEmpty() && *relEventId != ownId)
        out.threadRootId = relEventId;
    // The nested reply object is preferred and may stand beside a thread relation, so one message
    // can have both a root and a reply target. The rel_type form is read only when that object is
    // absent and no thread was found.
    if (const Json& inReplyTo = objectMember(relation, "m.in_reply_to"); inReplyTo.is_object())
        out.replyToEventId = stringMember(inReplyTo, "event_id");
    else if (!out.threadRootId && relType == QStringLiteral("m.in_reply_to"))
        out.replyToEventId = relEventId;
    return out;
}

// Looks a member up in the room state once per memo. A user without state, or a context without a
// room, also gets an entry, with a name made from the user id, so the lookup is not repeated.
const ProjectionMemo::Member& memberOf(ProjectionContext& context, const QString& userId)
{
    auto it = context.memo.members.find(userId);
    if (it != context.memo.members.end())
        return *it;
    ProjectionMemo::Member member;
    if (const auto state = context.room ? context.room->state("m.room.member", userId.toStdString()) : std::nullopt) {
        // An empty name or avatar in the state counts as absent, which lets the fallbacks take
        // over.
        const auto nonEmpty = [&](const char* key) {
            const auto value = stringMember(state->content, key);
            return value && !value->isEmpty() ? value : std::nullopt;
        };
        member = {nonEmpty("displayname"), nonEmpty("avatar_url"), {}};
    }
    // The last branch dereferences the name, so this relies on isRawOrInvalid being true for an
    // absent one.
    member.shownName = DisplayNameSanitizer::isRawOrInvalid(member.displayName)
        ? DisplayNameSanitizer::cleanMatrixId(userId)
        : *member.displayName;
    return *context.memo.members.insert(userId, member);
}

// Gives the name and avatar shown on a row. It starts from the member state but lets
// resolveSenderIdentity weigh other inputs, so the name can differ from shownName, which is used
// for poll and task creators and for voters. The reference is to the memo's own entry and lives no
// longer than it.
const SenderIdentity& identityOf(ProjectionContext& context, const QString& userId)
{
    auto it = context.memo.identities.find(userId);
    if (it != context.memo.identities.end())
        return *it;
    const ProjectionMemo::Member& member = memberOf(context, userId);
    return *context.memo.identities.insert(
        userId, resolveSenderIdentity(userId, SenderIdentityInputs{context.room, context.inferredPrevContent,
                                                                   context.client, member.displayName,
                                                                   member.avatarUrl}));
}

// The answer holds for the life of the memo, and a context without a room counts as not encrypted.
bool roomIsEncrypted(ProjectionContext& context)
{
    // A later event naming no algorithm does not turn a room's encryption off.
    if (!context.memo.roomEncrypted)
        context.memo.roomEncrypted = context.room && context.room->state("m.room.encryption").has_value();
    return *context.memo.roomEncrypted;
}

struct ProjectedThread {
    int count = 0;
    std::optional<QString> latest;
    std::optional<QDateTime> latestAt;
    bool latestIsMine = false;
};

// Reads the thread summary bundled with the event as received, as the unsigned data is not part of
// what decryption gives. Without a bundle, the count is 0 and the rest stays empty.
ProjectedThread threadSummaryOf(const TimelineItem& item, ProjectionContext& context)
{
    const Json& thread = objectMember(objectMember(item.event.unsignedData, "m.relations"), "m.thread");
    ProjectedThread summary;
    if (!thread.is_object())
        return summary;
    // Clamped as a double before the cast, because casting a value outside the range of int is
    // undefined: -2 gives 0, 3.0 gives 3 and 1e12 gives INT_MAX.
    if (const auto count = thread.find("count"); count != thread.end() && count->is_number())
        summary.count = int(std::clamp(count->get<double>(), 0.0, double(INT_MAX)));
    const Json& latest = objectMember(thread, "latest_event");
    const auto sender = stringMember(latest, "sender");
    const auto body = stringMember(objectMember(latest, "content"), "body");
    // Only a whole number from 1 up to the limit becomes a time, so a timestamp of 0 leaves
    // latestAt empty.
    if (const auto ts = latest.find("origin_server_ts"); latest.is_object() && ts != latest.end() && ts->is_number())
        if (const auto ms = json_fields::wholeNumberWithin(*ts, 1, json_fields::kMaxEpochMs))
            summary.latestAt = QDateTime::fromMSecsSinceEpoch(*ms);
    summary.latestIsMine = sender && *sender == context.ownUserId;
    // A latest reply without a clear text body, as when it is encrypted, gets no preview line,
    // though its count and time are still filled in.
    if (body) {
        const QString name = sender ? identityOf(context, *sender).displayName : QStringLiteral("Thành viên");
        summary.latest = name + QStringLiteral(": ") + formatNotificationBody(*body);
    }
    return summary;
}

MessageAuthenticity authenticityOf(const TimelineItem& item)
{
    using platform::matrix::crypto::SenderTrust;
    // An event that was not decrypted, or whose decryption gave no verdict on the sender, carries
    // no flag. Verified and unverified senders end the same way below.
    if (!item.decrypted || !item.decrypted->senderTrust)
        return MessageAuthenticity::unflagged;
    switch (*item.decrypted->senderTrust) {
    case SenderTrust::unknownDevice:
    case SenderTrust::unauthenticated:
        return MessageAuthenticity::notGuaranteed;
    case SenderTrust::unsignedDevice:
        return MessageAuthenticity::unsignedDevice;
    case SenderTrust::senderMismatch:
        return MessageAuthenticity::senderMismatch;
    case SenderTrust::verified:
    case SenderTrust::unverified:
        break;
    }
    return MessageAuthenticity::unflagged;
}

// A local echo has no sender until the sync brings the server's copy: it is ours.
QString senderOfItem(const TimelineItem& item, const StoredEvent& event, const ProjectionContext& context)
{
    // A synced event without a sender keeps the empty id and is not taken for ours.
    if (event.sender.empty() && item.status != TimelineItem::Status::Synced)
        return context.ownUserId;
    return text(event.sender);
}

} // namespace

QString senderDisplayName(const QString& senderId, ProjectionContext& context)
{
    return memberOf(context, senderId).shownName;
}

MessageStatus messageStatusFromEventStatus(TimelineItem::Status status)
{
    switch (status) {
    case TimelineItem::Status::Failed:
        return MessageStatus::error;
    case TimelineItem::Status::Sending:
        return MessageStatus::sending;
    case TimelineItem::Status::Sent:
        return MessageStatus::sent;
    case TimelineItem::Status::Synced:
        break;
    }
    return MessageStatus::synced;
}

bool isRoomStateNoticeEvent(const QString& eventType)
{
    static const QStringList types = {QStringLiteral("m.room.member"), QStringLiteral("m.room.name"),
                                      QStringLiteral("m.room.topic"),  QStringLiteral("m.room.avatar"),
                                      QStringLiteral("m.room.create"), QStringLiteral("m.room.encryption")};
    return types.contains(eventType);
}

// Judges the event as received: one that was decrypted still has the type m.room.encrypted here
// and is not flagged. A redacted message is left out.
bool isClearMessageInEncryptedRoom(const StoredEvent& received, bool roomEncrypted)
{
    const bool redacted = received.unsignedData.is_object() && received.unsignedData.contains("redacted_because");
    return roomEncrypted && !redacted && (received.type == "m.room.message" || received.type == "m.sticker");
}

bool isClearItemInEncryptedRoom(const TimelineItem& item, bool roomEncrypted)
{
    // An echo can hold its content in the clear before the server's copy arrives, so only synced
    // items are judged.
    return item.status == TimelineItem::Status::Synced && isClearMessageInEncryptedRoom(item.event, roomEncrypted);
}

// The target must be present, not empty and not the event itself, so an event cannot count as an
// edit of itself.
bool isEditRelation(const Json& content, const QString& eventId)
{
    const Json& relation = objectMember(content, "m.relates_to");
    const auto target = stringMember(relation, "event_id");
    return stringMember(relation, "rel_type") == QStringLiteral("m.replace") && target && !target->isEmpty()
        && *target != eventId;
}

bool isEditRelationEvent(const StoredEvent& event)
{
    return isEditRelation(event.content, text(event.eventId));
}

// Prefers the formatted replacement and passes over one that is only whitespace: a formatted body
// of spaces with the body " hi " gives "hi".
std::optional<QString> extractEditedBodyFromContent(const Json& content)
{
    const Json& replacement = objectMember(content, "m.new_content");
    for (const char* key : {"formatted_body", "body"})
        if (const auto value = stringMember(replacement, key); value && !value->trimmed().isEmpty())
            return value->trimmed();
    return std::nullopt;
}

std::optional<QString> editedEventIdOf(const Json& content)
{
    const Json& relation = objectMember(content, "m.relates_to");
    return stringMember(relation, "rel_type") == QStringLiteral("m.replace") ? stringMember(relation, "event_id")
                                                                              : std::nullopt;
}

// Projects one item into a row. Body and type are worked out first because the poll and task steps
// test the body and then overwrite the type. The steps with annotations can also change stored
// state, so projecting a vote or a task update does more than build its row.
TimelineMessage eventToMessage(const TimelineItem& item, ProjectionContext& context)
{
    const StoredEvent& event = effectiveEvent(item);
    // A local echo goes by its transaction id until the server gives it an event id.
    const QString eventId = event.eventId.empty() && item.event.transactionId ? text(*item.event.transactionId)
                                                                             : text(event.eventId);
    const QString sender = senderOfItem(item, event, context);
    const QDateTime time = localEventTime(event.originServerTs, context);
    const Relations relations = relationsOf(item);
    const ProjectedThread thread = threadSummaryOf(item, context);

    TimelineMessage message;
    message.body = cleanQuoteFallback(messageBody(item, context));
    message.type = messageType(item, context);

    const QString creatorName = senderDisplayName(sender, context);
    if (isPollMessageBody(message.body)) {
        // A body that has the poll marker but does not parse stays an ordinary message with the
        // type found above.
        if (const auto poll = MatrixPoll::parseFromMessageBody(message.body, eventId, sender, creatorName, time)) {
            // The body gives the poll as it was created; the votes and closes gathered in the
            // annotations are laid over it here.
            message.poll =
                context.annotations ? context.annotations->applyToPoll(context.roomId, *poll, eventId) : *poll;
            message.type = MessageType::poll;
        }
    } else if (const RelayKind relay = relayKindOf(message.body, event.content);
               context.annotations && (relay == RelayKind::pollVote || relay == RelayKind::pollClose)) {
        context.annotations->processIncomingVoteEvent(context.roomId, message.body, eventId, sender,
                                                      senderDisplayName(sender, context), time);
    }
    if (isTaskMessageBody(message.body)) {
        if (const auto task = MatrixTask::parseFromMessageBody(message.body, eventId, sender, creatorName, time)) {
            MatrixTask applied =
                context.annotations ? context.annotations->applyToTask(context.roomId, *task, eventId) : *task;
            // Set before the reminder callback and the move below, so both the callback and the
            // row get a task that knows its room.
            applied.roomId = context.roomId;
            if (context.scheduleTaskReminder)
                context.scheduleTaskReminder(memberOf(context, context.ownUserId).displayName.value_or(QString()),
                                             context.ownUserId, context.roomId, applied);
            message.task = std::move(applied);
            message.type = MessageType::task;
        }
    } else if (context.annotations && relayKindOf(message.body, Json()) == RelayKind::taskUpdate) {
        context.annotations->processIncomingTaskUpdateEvent(context.roomId, message.body, eventId, sender, time);
    }

    const SenderIdentity& identity = identityOf(context, sender);
    const Json& file = objectMember(event.content, "org.matrix.msc1767.file");
    const QString eventType = text(event.type);

    message.id = message.eventId = eventId;
    message.senderId = sender;
    message.senderName = identity.displayName;
    message.senderAvatar = identity.avatarUrl;
    // The clear-message test comes first. Only an item that passes it is judged by the trust found
    // at decryption.
    message.authenticity = isClearItemInEncryptedRoom(item, roomIsEncrypted(context)) ? MessageAuthenticity::notEncrypted
                                                                                      : authenticityOf(item);
    // The mismatch is tested before the type, because messageType calls such an event encrypted
    // too and the second branch would otherwise pick the failure kind from its content.
    if (message.authenticity == MessageAuthenticity::senderMismatch)
        message.decryptionFailureKind = DecryptionFailureKind::integrityFailure;
    else if (message.type == MessageType::encrypted)
        message.decryptionFailureKind = decryptionFailureKindFromContent(event.content);
    message.timestamp = time;
    // Without the test for an empty sender, an event with no sender would count as ours whenever
    // the own user id is empty.
    message.isMe = !sender.isEmpty() && sender == context.ownUserId;
    const bool echo = item.status != TimelineItem::Status::Synced;
    // An echo's event may not be of the encrypted type yet, so in an encrypted room it is marked
    // by the room's state instead.
    message.isEncrypted = item.event.type == "m.room.encrypted" || (echo && roomIsEncrypted(context));
    message.isRedacted = isRedacted(item);
    message.replyToEventId = relations.replyToEventId;
    message.threadRootId = relations.threadRootId;
    message.threadReplyCount = thread.count;
    message.threadLatestReply = thread.latest;
    message.threadLatestReplyAt = thread.latestAt;
    message.threadLatestReplyIsMine = thread.latestIsMine;
    message.isSystemNotice = isRoomStateNoticeEvent(eventType);
    if (event.type == "m.room.member")
        message.systemNoticeKind = membershipNoticeKind(event, inferredPrevContentOf(event, context));
    message.editedEventId = editedEventIdOf(event.content);
    if (context.annotations) {
        TimelineAnnotations::Reactions reactions = context.annotations->reactionsFor(eventId);
        message.reactions = std::move(reactions.counts);
        message.myReactions = std::move(reactions.mine);
        message.reactionUsers = std::move(reactions.users);
    }
    message.status = messageStatusFromEventStatus(item.status);
    // A send put back from an earlier run has only its stored text.
    if (item.status == TimelineItem::Status::Failed)
        message.sendFailure = item.failure ? describeSendFailure(item.failure) : text(item.error);
    message.mediaUrl = attachmentUrl(event.content, context.mediaUrl);
    message.thumbnailUrl = thumbnailUrl(event.content, context.mediaUrl);
    message.width = mediaInfo(event.content, "w");
    message.height = mediaInfo(event.content, "h");
    message.size = mediaInfo(event.content, "size");
    message.mimetype = mediaInfoMimetype(event.content);
    // The MIME type and the file name each fall back to the nested file object separately, so one
    // may come from each place.
    if (!message.mimetype)
        message.mimetype = stringMember(file, "mimetype");
    message.filename = stringMember(event.content, "filename");
    if (!message.filename)
        message.filename = stringMember(file, "name");
    message.audioWaveform = VoiceMessageMetadata::parseWaveform(event.content);
    message.audioDurationMs = VoiceMessageMetadata::parseDurationMs(event.content);
    // An audio row is treated as a voice message even when its content carries no voice marker.
    message.isVoiceMessage = VoiceMessageMetadata::isVoiceMessage(event.content) || message.type == MessageType::audio;
    return message;
}

namespace {

// Whether a clear message could be a vote, a close or a task update: every
// marker names one of these, in its body, its formatted body or its type.
// Most messages are none, and need no body built to tell.
bool mayBeRelay(const StoredEvent& event)
{
    // The search is case-sensitive, hence both spellings. A chance hit, such as a message that
    // mentions POLL_VOTE, only costs building the body, since relayKindOf makes the decision.
    static constexpr std::string_view tokens[] = {"POLL_VOTE", "POLL_CLOSE", "TASK_UPDATE",
                                                  "poll_vote", "poll_close", "task_update"};
    for (const char* key : {"body", "formatted_body", "type"}) {
        const auto it = event.content.is_object() ? event.content.find(key) : event.content.end();
        if (it == event.content.end() || !it->is_string())
            continue;
        // Taken by reference, so scanning a long body copies nothing.
        const std::string& value = it->get_ref<const std::string&>();
        for (const std::string_view token : tokens)
            if (value.find(token) != std::string::npos)
                return true;
    }
    return false;
}

} // namespace

// The system zone is looked up once per memo, so a change of zone shows only with a fresh memo.
QDateTime localEventTime(qint64 msSinceEpoch, ProjectionContext& context)
{
    if (!context.memo.zone)
        context.memo.zone = QTimeZone::systemTimeZone();
    return QDateTime::fromMSecsSinceEpoch(msSinceEpoch, *context.memo.zone);
}

// Passes each relay message to the annotations and marks what it has examined, so a later pass
// over the same list reads only new events and those it could not read before.
void processRelayMessages(const std::vector<TimelineItem>& items, ProjectionContext& context)
{
    if (!context.annotations)
        return;
    TimelineAnnotations& annotations = *context.annotations;
    // Every shown event's body is read in this pass or the next step.
    context.memo.bodies.reserve(items.size());
    // Goes from the back of the list to the front, which is the order in which the annotations
    // receive votes and updates.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        // A send that failed was taken back and counts for nothing.
        if (it->status == TimelineItem::Status::Failed)
            continue;
        const StoredEvent& event = effectiveEvent(*it);
        const QString eventId = text(event.eventId);
        // Tested before any body is built, which keeps repeated passes over a long room cheap.
        if (annotations.wasExamined(eventId))
            continue;
        // An encrypted one is told only once its body can be read.
        const bool encrypted = it->event.type == "m.room.encrypted";
        // An encrypted message is read in any case, while a clear one must first show a marker.
        // Events of other types skip the block and are marked examined at once.
        if ((event.type == "m.room.message" && (encrypted || mayBeRelay(event))) || event.type == "m.room.encrypted") {
            const QString body = cleanQuoteFallback(messageBody(*it, context));
            const QString sender = senderOfItem(*it, event, context);
            const RelayKind kind = relayKindOf(body, event.content);
            // Kept as a function so that the time is converted only for events that turn out to be
            // relays.
            const auto time = [&] { return localEventTime(event.originServerTs, context); };
            if (kind == RelayKind::pollVote || kind == RelayKind::pollClose)
                annotations.processIncomingVoteEvent(context.roomId, body, eventId, sender,
                                                     senderDisplayName(sender, context), time());
            else if (kind == RelayKind::taskUpdate)
                annotations.processIncomingTaskUpdateEvent(context.roomId, body, eventId, sender, time());
            // Read again once its key arrives.
            if (!isReadableText(body, event.type == "m.room.encrypted"))
                continue;
        }
        // Clear messages without a marker get here as well, so their content is not searched
        // again.
        annotations.markExamined(eventId);
    }
    // Reached once per pass, even when every item was skipped.
    annotations.endRelayPass();
}

} // namespace tessaly::core
