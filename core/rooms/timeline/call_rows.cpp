/*
 * Turns the call signalling events among a room's loaded items into timeline rows. A first pass
 * gathers them as CallHistoryEvent values; projectCallHistory then combines these into calls, and
 * a second pass dresses each call as a TimelineMessage. The row's body is the fixed label
 * callOutcomeText gives for the outcome, not text from an event.
 */
#include "core/rooms/timeline/call_rows.h"

#include "core/rooms/timeline/event_fields.h"
#include "core/rooms/timeline/timeline_visibility.h"

namespace tessaly::core {

using namespace event_fields;

QString callOutcomeText(CallHistoryOutcome outcome)
{
    switch (outcome) {
    case CallHistoryOutcome::ended:
        return QStringLiteral("Đã kết thúc");
    case CallHistoryOutcome::missed:
        return QStringLiteral("Cuộc gọi nhỡ");
    case CallHistoryOutcome::rejected:
        return QStringLiteral("Đã từ chối");
    case CallHistoryOutcome::canceled:
        return QStringLiteral("Đã hủy");
    case CallHistoryOutcome::interrupted:
        return QStringLiteral("Bị gián đoạn");
    case CallHistoryOutcome::unanswered:
        return QStringLiteral("Không được trả lời");
    case CallHistoryOutcome::failed:
        return QStringLiteral("Cuộc gọi thất bại");
    case CallHistoryOutcome::unknown:
        // Leaves the switch for the shared label below, which also catches a value outside the
        // enum.
        break;
    }
    return QStringLiteral("Chưa rõ kết quả");
}

std::vector<TimelineMessage> projectLoadedCallMessages(const QString& roomId,
                                                       const std::vector<platform::matrix::TimelineItem>& items,
                                                       const QString& ownUserId,
                                                       const std::optional<QString>& directPeerUserId)
{
    std::vector<CallHistoryEvent> calls;
    for (const auto& item : items) {
        // The type comes from the decrypted event when there is one, so signalling sent encrypted
        // is found as well.
        const auto& event = effectiveEvent(item);
        const QString type = text(event.type);
        if (isVoipSignalingEventType(type))
            calls.push_back(CallHistoryEvent::fromMatrix(event.content, text(event.eventId), isRedacted(item), roomId,
                                                         text(event.sender),
                                                         QDateTime::fromMSecsSinceEpoch(event.originServerTs), type));
    }
    std::vector<TimelineMessage> rows;
    for (ProjectedCallHistory& call : projectCallHistory(calls, std::optional<QString>(ownUserId), directPeerUserId)) {
        TimelineMessage row;
        row.id = row.eventId = call.eventId;
        // A call without a known caller keeps its row, with an empty sender.
        row.senderId = call.callerId.value_or(QString());
        row.body = callOutcomeText(call.outcome);
        row.type = MessageType::call;
        row.timestamp = call.timestamp;
        row.isMe = call.direction == CallHistoryDirection::outgoing;
        // The move comes after the last read of call; done earlier, it could leave the id, caller
        // and timestamp above emptied.
        row.callHistory = std::move(call);
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace tessaly::core
