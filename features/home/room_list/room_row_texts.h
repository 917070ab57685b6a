#pragma once

#include "core/providers/web_frame_providers.h"
#include "core/rooms/list/room_info.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace tessaly::core {
class L10n;
}

namespace tessaly::features::home {

// The count of a pill: "99+" above 99.
QString countText(int count);
// "@" for one mention, "@" and the count for more; empty for none.
QString mentionText(int highlightCount);
// A row's time in local time: "Vừa xong", minutes, the clock, "Hôm qua",
// days ago, then the date; empty without a time.
QString formatRoomListTime(const std::optional<QDateTime>& time, const QDateTime& now = QDateTime::currentDateTime());

// Unread by the flag, the count or a mention.
bool isUnreadRow(const core::RoomInfo& room);
enum class RoomRole { none, moderator, admin };
// Only in rooms that are not direct chats.
RoomRole ownRole(const core::RoomInfo& room);

// The preview line; an invitation says who invited, a room without a message
// shows the given text.
QString previewText(const core::RoomInfo& room, const QString& withoutMessage);
// The sender before a group's preview: "Bạn" for the user's own, else the
// sender's usable name or cleaned id; empty when none is known.
QString senderPrefix(const core::RoomInfo& room);

// The desktop pane's title for a rail section.
QString sectionTitle(core::WebNavSection section, const core::L10n& l10n);
// The snack bar after marking every room read: only the rooms the server
// marked count, and a refusal is told.
QString markAllReadMessage(int marked, int refused);

// The texts the lists carry themselves, in the label set's language.
struct RoomListTexts {
    QString searchHint;
    QString noSearchResults;
    QString inviteChip;
    QString adminChip;
    QString adminTooltip;
    QString moderatorChip;
    QString moderatorTooltip;
    QString emptyTitle;
    QString newMessage;

    static RoomListTexts of(const core::L10n& l10n);
};

// An entry of the narrow list's create sheet.
struct CreateOption {
    QString icon;
    QString title;
    QString subtitle;
    QString route;
};
std::vector<CreateOption> createOptionsOf(const core::L10n& l10n);

} // namespace tessaly::features::home
