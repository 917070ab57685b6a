#pragma once

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

namespace tessaly::platform::matrix {
struct StoredEvent;
struct TimelineItem;
}

namespace tessaly::core {

// Which events may stand for a room's last message, and how that message reads
// in the room list.

// The text shown for a message that could not be decrypted.
inline const QString kUndecryptablePreview = QStringLiteral("🔒 Tin nhắn chưa thể giải mã");

// The latest accepted edit of one event.
struct EditAggregate {
    QString editEventId;
    QString body;
    QDateTime timestamp;
};
// Edited event id to its latest edit.
using LatestEdits = QHash<QString, EditAggregate>;
// The edits of a timeline: an edit whose sender is proven less than the
// message's own is not applied.
struct RoomEdits {
    LatestEdits latest;
    // Edited event ids with such an edit left unapplied.
    QSet<QString> unconfirmed;
};

// A member leaving or being removed: shown, but never moves the room up.
bool isNonBumpingMemberEvent(const platform::matrix::StoredEvent& event);
bool isPrimaryConversationEvent(const std::string& type);
bool isPreviewEvent(const platform::matrix::StoredEvent& event, const std::optional<nlohmann::ordered_json>& inferredPrev);
// lastEvent stands for the room's last event; an edit qualifies only when it edits that event.
bool isPreviewCandidate(const platform::matrix::StoredEvent& event, const platform::matrix::StoredEvent* lastEvent,
                        const std::optional<nlohmann::ordered_json>& inferredPrev);

// The event an edit replaces, none for an event that is no edit.
std::optional<std::string> editTarget(const platform::matrix::StoredEvent& event);
// The plain text of a message: its HTML as text when formatted, else its body;
// for an edit its new text.
QString eventPlainText(const platform::matrix::StoredEvent& event);
// Newest first or oldest first alike: the latest own edit of each loaded event.
RoomEdits collectLatestEdits(const std::vector<platform::matrix::TimelineItem>& items);
// An edit stands for its message only where it was applied to it.
bool isUnappliedEdit(const platform::matrix::StoredEvent& event, const LatestEdits& edits);

// One line for the room list: polls and votes named, markup and spacing gone.
QString formatLastMessagePreview(const QString& text);
// A redaction's text, the decrypted body known for it, else its own text.
QString resolveCachedOrEventPlaintext(const platform::matrix::StoredEvent& event,
                                      const QHash<QString, QString>* decryptedBodies);

} // namespace tessaly::core
