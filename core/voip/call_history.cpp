#include "core/voip/call_history.h"

#include "core/utils/json_fields.h"

#include <QHash>
#include <cmath>

namespace tessaly::core {

namespace {

using json_fields::stringMember;

std::optional<bool> offersVideo(const nlohmann::ordered_json& content)
{
    if (!content.is_object() || !content.contains("offer"))
        return std::nullopt;
    const auto sdp = stringMember(content.at("offer"), "sdp");
    if (sdp && sdp->contains(QLatin1String("m=video")))
        return true;
    if (sdp && sdp->contains(QLatin1String("m=audio")))
        return false;
    return std::nullopt;
}

// Other clients report the length in seconds or, above 100,000, in milliseconds.
std::optional<qint64> reportedDurationMs(const nlohmann::ordered_json& content)
{
    if (!content.is_object())
        return std::nullopt;
    auto value = content.find("duration");
    if (value == content.end() || value->is_null())
        value = content.find("call_duration");
    if (value == content.end() || !value->is_number())
        return std::nullopt;
    const double number = value->get<double>();
    const std::optional<qint64> whole = json_fields::wholeNumberWithin(std::round(number), 0, INT64_MAX);
    if (!(number > 0) || !whole)
        return std::nullopt;
    if (number > 100000)
        return whole;
    return *whole * 1000;
}

struct CallGroup {
    const CallHistoryEvent* invite = nullptr;
    bool answered = false;
    const CallHistoryEvent* reject = nullptr;
    const CallHistoryEvent* hangup = nullptr;
};

CallHistoryOutcome outcomeOf(const CallGroup& group, CallHistoryDirection direction)
{
    if (group.reject)
        return CallHistoryOutcome::rejected;
    if (!group.hangup)
        return CallHistoryOutcome::unknown;
    const QString reason = group.hangup->reason.value_or(QString());
    if (group.answered)
        return reason == QLatin1String("ice_failed") ? CallHistoryOutcome::interrupted : CallHistoryOutcome::ended;
    if (direction == CallHistoryDirection::incoming)
        return CallHistoryOutcome::missed;
    return reason == QLatin1String("invite_timeout") ? CallHistoryOutcome::unanswered : CallHistoryOutcome::canceled;
}

} // namespace

CallHistoryEvent CallHistoryEvent::fromMatrix(const nlohmann::ordered_json& content, const QString& eventId,
                                              bool redacted, const QString& roomId, const QString& sender,
                                              qint64 originServerTs, const QString& type)
{
    CallHistoryEvent event{.roomId = roomId,
                           .eventId = eventId,
                           .type = type,
                           .sender = sender,
                           .time = QDateTime::fromMSecsSinceEpoch(originServerTs),
                           .redacted = redacted};
    if (redacted)
        return event;
    event.callId = stringMember(content, "call_id");
    event.reason = stringMember(content, "reason");
    event.durationMs = reportedDurationMs(content);
    if (type == QLatin1String("m.call.invite"))
        event.video = offersVideo(content);
    return event;
}

std::vector<ProjectedCallHistory> projectCallHistory(const std::vector<CallHistoryEvent>& events,
                                                     const QString& ownUserId,
                                                     const std::optional<QString>& directPeerUserId)
{
    // The last copy of an event wins, but a redaction once seen stays.
    QHash<QString, qsizetype> latest;
    std::vector<const CallHistoryEvent*> kept;
    for (const CallHistoryEvent& event : events) {
        const QString key = event.roomId + QLatin1Char('\n') + event.eventId;
        const auto it = latest.constFind(key);
        if (it == latest.cend()) {
            latest.insert(key, qsizetype(kept.size()));
            kept.push_back(&event);
        } else if (!kept[*it]->redacted) {
            kept[*it] = &event;
        }
    }
    QHash<QString, CallGroup> groups;
    QList<QString> order;
    for (const CallHistoryEvent* event : kept) {
        if (event->redacted || !event->callId || event->callId->isEmpty())
            continue;
        const QString key = event->roomId + QLatin1Char('\n') + *event->callId;
        if (!groups.contains(key))
            order.append(key);
        CallGroup& group = groups[key];
        if (event->type == QLatin1String("m.call.invite") && !group.invite)
            group.invite = event;
        else if (event->type == QLatin1String("m.call.answer"))
            group.answered = true;
        else if (event->type == QLatin1String("m.call.reject"))
            group.reject = event;
        else if (event->type == QLatin1String("m.call.hangup"))
            group.hangup = event;
    }
    std::vector<ProjectedCallHistory> rows;
    for (const QString& key : order) {
        const CallGroup& group = groups[key];
        // A row is the call's invite; answers and hangups alone show nothing.
        if (!group.invite)
            continue;
        const CallHistoryEvent& invite = *group.invite;
        CallHistoryDirection direction = CallHistoryDirection::unknown;
        if (!ownUserId.isEmpty() && invite.sender == ownUserId)
            direction = CallHistoryDirection::outgoing;
        else if (!invite.sender.isEmpty() && (!directPeerUserId || invite.sender == *directPeerUserId))
            direction = CallHistoryDirection::incoming;
        std::optional<QString> caller;
        if (!invite.sender.isEmpty())
            caller = invite.sender;
        std::optional<qint64> duration;
        if (group.answered && group.hangup && !group.reject)
            duration = group.hangup->durationMs;
        rows.push_back(ProjectedCallHistory{invite.eventId, invite.roomId, *invite.callId, caller, invite.time,
                                            direction, outcomeOf(group, direction), invite.video, duration});
    }
    return rows;
}

} // namespace tessaly::core
