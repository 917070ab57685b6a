#pragma once

#include "core/media/pending_media_message.h"
#include "core/rooms/receipts/read_receipt_info.h"
#include "core/rooms/timeline/timeline_message.h"
#include "core/services/chat_preferences.h"
#include "features/chat/bubbles/bubble_content.h"
#include "features/chat/room_shell/message_row_frame.h"

#include <QHash>
#include <QUrl>
#include <functional>
#include <optional>
#include <vector>

namespace tessaly::core {
class L10n;
}

namespace tessaly::features::chat {

enum class TimelineRowKind { pending, message, history };

// One row of the room's list, from the bottom (newest) up.
struct TimelineRow {
    TimelineRowKind kind = TimelineRowKind::history;
    // Stable across rebuilds: the event id, the pending upload's local id, or "history".
    QString key;
    std::optional<core::TimelineMessage> message;
    std::optional<core::PendingMediaMessage> pending;
    std::optional<core::TimelineMessage> replied;
    TimelineRowPlacement placement;
    MessageRowFrame frame;
    // Above the row; empty for none.
    QString separatorText;
    QString timeText;
    QString fullTime;
    std::vector<core::ReadReceiptInfo> readers;
    BubbleContent content;
    // The room service can send the failed message again.
    bool canRetry = false;
    // What became of the sender's account; empty for nothing to say.
    QString senderStatusLabel;

    bool operator==(const TimelineRow&) const = default;
};

struct TimelineRowSources {
    // Visible messages, newest first.
    const std::vector<core::TimelineMessage>* visible = nullptr;
    // Every message of the state, for the replied ones.
    const std::vector<core::TimelineMessage>* all = nullptr;
    // Oldest first; the last one sits at the very bottom.
    const std::vector<core::PendingMediaMessage>* pending = nullptr;
    const QHash<QString, std::vector<core::ReadReceiptInfo>>* receipts = nullptr;
    core::ChatPreferences preferences;
    double bubbleRadius = 16;
    bool compact = false;
    QDateTime now;
    QUrl mapSearchBase;
    // Older history can be asked for; at the start of the room there is no history row.
    bool hasOlder = true;
    // Unset: no retries and no account states.
    std::function<bool(const core::TimelineMessage&)> canRetry;
    std::function<QString(const QString& senderId)> senderStatusLabel;
};

// Pending uploads, then the messages with their separators, then the history row while older history exists.
std::vector<TimelineRow> buildTimelineRows(const TimelineRowSources& sources, const core::L10n& l10n);

} // namespace tessaly::features::chat
