/*
 * Decides which timeline items become visible rows, in what order the rows stand and which of them
 * can be answered. isDisplayableEvent works on raw items, while sorting and canReplyTo work on the
 * finished records and their send status.
 */
#include "core/rooms/timeline/timeline_visibility.h"

#include "core/rooms/timeline/event_fields.h"
#include "core/rooms/timeline/message_text.h"
#include "core/utils/server_reply_id.h"
#include "core/veska/poll_task_markers.h"
#include "platform/matrix/event_redaction.h"

#include <algorithm>

namespace tessaly::core {

using namespace event_fields;

bool isVoipSignalingEventType(const QString& eventType)
{
    static const QStringList types = {QStringLiteral("m.call.invite"),    QStringLiteral("m.call.answer"),
                                      QStringLiteral("m.call.candidates"), QStringLiteral("m.call.hangup"),
                                      QStringLiteral("m.call.reject"),    QStringLiteral("m.call.negotiate"),
                                      QStringLiteral("m.call.select_answer")};
    return types.contains(eventType);
}

bool isDisplayableEvent(const platform::matrix::TimelineItem& item, ProjectionContext& context)
{
    const auto& event = effectiveEvent(item);
    const QString type = text(event.type);
    if (isVoipSignalingEventType(type) || type.startsWith(QLatin1String("app.social.")))
        return false;
    static const char* const socialKeys[] = {"im.veska.social.post", "im.veska.social.comment",
                                             "im.veska.social.story"};
    if (event.content.is_object() && std::any_of(std::begin(socialKeys), std::end(socialKeys), [&](const char* key) {
            return event.content.contains(key);
        }))
        return false;
    if (isEditRelationEvent(event))
        return false;
    // A reaction still encrypted, removed or unreadable, has nothing to show.
    if (type == QLatin1String("m.room.encrypted") && platform::matrix::isEncryptedAnnotation(item.event))
        return false;
    // The relay test needs the cleaned text, so the body is worked out only after the checks that
    // need no text. Relay messages carry votes and updates for other messages and get no row of
    // their own.
    const QString body = cleanQuoteFallback(messageBody(item, context));
    if (relayKindOf(body, event.content) != RelayKind::none)
        return false;
    if (isRoomStateNoticeEvent(type) && body.trimmed().isEmpty())
        return false;
    // Types not listed here stay hidden, even if they passed every check above; a plain
    // m.reaction, for example, never becomes a row.
    return type == QLatin1String("m.room.message") || type == QLatin1String("m.room.encrypted")
        || type == QLatin1String("m.sticker") || type == QLatin1String("m.room.member")
        || type == QLatin1String("m.room.encryption");
}

// Messages in flight come first, then the rest, each group newest first. A synced 10, a synced 30
// and a sending 20 come out as 20, 30, 10. A failed message counts as not in flight and takes its
// place by time.
std::vector<TimelineMessage> sortTimelineNewestFirst(std::vector<TimelineMessage> messages)
{
    const auto inFlight = [](const TimelineMessage& message) {
        return message.status == MessageStatus::sending || message.status == MessageStatus::sent;
    };
    // Each time is read once: comparing local times converts them every time.
    struct Key {
        bool inFlight;
        qint64 time;
        size_t index;
    };
    std::vector<Key> keys;
    keys.reserve(messages.size());
    for (size_t i = 0; i < messages.size(); ++i)
        keys.push_back({inFlight(messages[i]), messages[i].timestamp.toMSecsSinceEpoch(), i});
    // The stable sort keeps messages with equal times in the order they were given.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        if (a.inFlight != b.inFlight)
            return a.inFlight;
        return a.time > b.time;
    });
    std::vector<TimelineMessage> sorted;
    sorted.reserve(messages.size());
    // Each index occurs once, so every record is moved exactly once, and the sort itself shifts
    // only the small keys.
    for (const Key& key : keys)
        sorted.push_back(std::move(messages[key.index]));
    return sorted;
}

bool canReplyTo(const TimelineMessage& message)
{
    // Both must hold: a message being sent or failed is refused whatever its id, and a sent one
    // still needs a server event id to point the reply at.
    return (message.status == MessageStatus::sent || message.status == MessageStatus::synced)
        && isServerReplyId(message.eventId);
}

} // namespace tessaly::core
