#pragma once

#include <QDateTime>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

namespace tessaly::core {

enum class CallHistoryOutcome { unknown, ended, missed, rejected, canceled, interrupted, unanswered };
enum class CallHistoryDirection { incoming, outgoing, unknown };

// One call signalling event reduced to what the call history needs.
struct CallHistoryEvent {
    QString roomId;
    QString eventId;
    QString type;
    QString sender;
    QDateTime time;
    bool redacted = false;
    std::optional<QString> callId;
    std::optional<QString> reason;
    // True for a video offer, false for a voice one; none when the invite tells neither.
    std::optional<bool> video;
    // The call's length as the event reports it ("duration" or "call_duration").
    std::optional<qint64> durationMs;

    // A redacted event keeps no call id, reason or video flag.
    static CallHistoryEvent fromMatrix(const nlohmann::ordered_json& content, const QString& eventId, bool redacted,
                                       const QString& roomId, const QString& sender, qint64 originServerTs,
                                       const QString& type);
};

// One call of a room, from its invite to its end.
struct ProjectedCallHistory {
    // The event id of the call's invite.
    QString id;
    QString roomId;
    QString callId;
    std::optional<QString> callerUserId;
    QDateTime time;
    CallHistoryDirection direction = CallHistoryDirection::unknown;
    CallHistoryOutcome outcome = CallHistoryOutcome::unknown;
    std::optional<bool> video;
    // Only for a call that was answered and then hung up.
    std::optional<qint64> durationMs;
};

// One row per call (room and call id) of the invite, answer, reject and
// hangup events; redacted events and events without a call id are left out.
std::vector<ProjectedCallHistory> projectCallHistory(const std::vector<CallHistoryEvent>& events,
                                                     const QString& ownUserId,
                                                     const std::optional<QString>& directPeerUserId);

} // namespace tessaly::core
