#pragma once

#include "core/rooms/list/room_info.h"
#include "core/rooms/timeline/timeline_message.h"

#include <QDateTime>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tessaly::platform::matrix {
class Room;
}

namespace tessaly::features::chat {

// What one message offers in its menus, fixed when a menu opens.
struct MessageMenuFlags {
    bool own = false;
    bool mayRecall = false;
    bool pinned = false;
    bool starred = false;
    bool media = false;
    bool mayMakeTask = false;
    bool maySelectText = false;
    bool mayEdit = false;
};

// Whether the user may redact other members' events: joined, and at least
// the room's redact level (50 when the levels do not say).
bool mayRedactOthers(const platform::matrix::Room& room, const QString& userId);
MessageMenuFlags messageMenuFlags(const core::TimelineMessage& message, bool mayRedactOthersInRoom, bool pinned,
                                  bool starred);

// The desktop menu's frame inside the overlay: its width is fixed, its
// height estimated from its entries; it opens upwards near the lower edge.
struct ContextMenuPlacement {
    static constexpr double kWidth = 236;
    static constexpr double kMargin = 8;
    double x = 0;
    double y = 0;
    // Longer content scrolls.
    double maxHeight = 0;
};
ContextMenuPlacement placeContextMenu(QPointF pointer, QSizeF overlay, int listedEntries);

inline const QString kPermalinkBase = QStringLiteral("https://matrix.to");
// Both ids as they are, unescaped.
QString messageLink(const QString& roomId, const QString& eventId, const QString& base = kPermalinkBase);

// The saved file's name when the message names none.
QString defaultAttachmentName(const core::TimelineMessage& message, qint64 nowMs);
QString defaultShareName(const core::TimelineMessage& message);

// The body without the reply fallback, tags and entities, trimmed.
QString selectableMessageText(const QString& body);

// The reminder dialog's fixed rows, from the moment it opened.
enum class ReminderChoice { in15Minutes, in1Hour, thisEvening, tomorrowMorning };
struct ReminderRow {
    ReminderChoice choice;
    QString label;
};
// "Chiều nay lúc 17:00" only while 17:00 today is still ahead.
std::vector<ReminderRow> reminderRows(const QDateTime& openedAt);
// The relative rows count from the tap, the others from the opening.
QDateTime reminderTime(ReminderChoice choice, const QDateTime& openedAt, const QDateTime& tappedAt);
// "HH:mm dd/MM/yyyy".
QString reminderTimeText(const QDateTime& at);

// The rooms whose names hold the query, accents and case ignored; all for a blank one.
std::vector<core::RoomInfo> forwardCandidates(const std::vector<core::RoomInfo>& rooms, const QString& query);

// The reaction rows of the three surfaces, each key sent as written.
QStringList contextMenuReactions();
QStringList actionSheetReactions();
QStringList quickReactionPopupReactions();

} // namespace tessaly::features::chat
