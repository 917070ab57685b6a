#pragma once

#include <QDateTime>
#include <QString>
#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

namespace tessaly::core {

enum class CallHistoryDirection { incoming, outgoing, unknown };
// failed: a side could not take part (no microphone, an offer its engine refused).
enum class CallHistoryOutcome { unknown, ended, missed, rejected, canceled, interrupted, unanswered, failed };

// One call signalling event reduced to what the call history needs.
struct CallHistoryEvent {
    QString roomId;
    QString eventId;
    QString sender;
    QString type;
    QDateTime timestamp;
    // Absent for a redacted event or when "call_id" is no text or empty.
    std::optional<QString> callId;
    // Only the reasons the outcome rules read.
    std::optional<QString> reason;
    // An invite's media kind: a first video section with port 0 is a voice call.
    std::optional<bool> isVideo;
    // The call's length as a client reported it ("duration", else "call_duration").
    std::optional<std::chrono::milliseconds> duration;
    bool isRedacted = false;

    static CallHistoryEvent fromMatrix(const nlohmann::ordered_json& content, const QString& eventId, bool isRedacted,
                                       const QString& roomId, const QString& sender, const QDateTime& timestamp,
                                       const QString& type);
};

// One call of a room.
struct ProjectedCallHistory {
    QString roomId;
    // The anchor: the earliest invite, else the earliest event of the call.
    QString eventId;
    // The earliest invite's sender; absent without invite.
    std::optional<QString> callerId;
    QDateTime timestamp;
    std::optional<bool> isVideo;
    CallHistoryDirection direction = CallHistoryDirection::unknown;
    CallHistoryOutcome outcome = CallHistoryOutcome::unknown;
    // Only for a connected call whose terminal event reports it.
    std::optional<std::chrono::milliseconds> duration;

    bool operator==(const ProjectedCallHistory&) const = default;
};

// One record per (room, call id) of the invite, answer, reject and hangup
// events, in the order each call first appears; linear, never sorts.
std::vector<ProjectedCallHistory> projectCallHistory(const std::vector<CallHistoryEvent>& events,
                                                     const std::optional<QString>& currentUserId,
                                                     const std::optional<QString>& peerUserId);

} // namespace tessaly::core
