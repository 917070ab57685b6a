#include "core/voip/call_history.h"

#include "core/utils/json_fields.h"

#include <QHash>

namespace tessaly::core {

namespace {

using json_fields::stringMember;

bool offersVideo(const nlohmann::ordered_json& content)
{
    if (!content.is_object() || !content.contains("offer"))
        return false;
    const auto sdp = stringMember(content.at("offer"), "sdp");
    return sdp && sdp->contains(QLatin1String("m=video"));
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
    CallHistoryEvent event{roomId, eventId, type, sender, QDateTime::fromMSecsSinceEpoch(originServerTs), redacted,
                           std::nullopt, std::nullopt, std::nullopt};
    if (redacted)
        return event;
    event.callId = stringMember(content, "call_id");
    event.reason = stringMember(content, "reason");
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
        rows.push_back(ProjectedCallHistory{invite.eventId, invite.roomId, *invite.callId, caller, invite.time,
                                            direction, outcomeOf(group, direction), invite.video.value_or(false)});
    }
    return rows;
}

} // namespace tessaly::core
