/*
 * Keeps at most one notice per user and turns the notices into timeline rows on request. Changes
 * enter one at a time through record, or through recordKept's scan of an encrypted room's members,
 * which ends in record too. acknowledge closes a notice without removing it, so rowsFor still
 * builds its row, only with no action awaited. Rows are built anew on each call and not stored
 * here.
 */
#include "core/rooms/timeline/identity_change_notices.h"

#include "platform/matrix/room.h"

#include <algorithm>

namespace tessaly::core {

void IdentityChangeNotices::record(const QString& userId, const QDateTime& at)
{
    // Replaces an earlier notice of the same user, so an acknowledged one is open again with the
    // new time.
    notices_.insert(userId, Notice{at, false});
}

void IdentityChangeNotices::recordKept(const platform::matrix::Room& room,
                                       const std::function<bool(const std::string& userId)>& changed,
                                       const QDateTime& at)
{
    // An unencrypted room is not marked as checked, so a later call still scans it once it has
    // encryption.
    if (checkedRooms_.contains(room.id()) || !room.encryption())
        return;
    checkedRooms_.insert(room.id());
    for (const platform::matrix::RoomMember& member : room.members()) {
        const QString userId = QString::fromStdString(member.userId);
        // An acknowledged notice counts too, so scanning a second shared room does not reopen it.
        if (!notices_.contains(userId) && changed(member.userId))
            record(userId, at);
    }
}

bool IdentityChangeNotices::acknowledge(const QString& userId)
{
    const auto notice = notices_.find(userId);
    if (notice == notices_.end() || notice->acknowledged)
        return false;
    notice->acknowledged = true;
    return true;
}

std::vector<TimelineMessage> IdentityChangeNotices::rowsFor(
    const platform::matrix::Room& room, const std::function<QString(const QString& userId)>& nameOf) const
{
    std::vector<TimelineMessage> rows;
    if (notices_.isEmpty() || !room.encryption())
        return rows;
    const std::vector<platform::matrix::RoomMember> members = room.members();
    for (auto notice = notices_.cbegin(); notice != notices_.cend(); ++notice) {
        const std::string userId = notice.key().toStdString();
        if (std::none_of(members.begin(), members.end(),
                         [&](const platform::matrix::RoomMember& member) { return member.userId == userId; }))
            continue;
        TimelineMessage row;
        // The time in the id gives a repeated change a new row id; acknowledging leaves the id as
        // it was.
        row.id = row.eventId =
            QStringLiteral("identity:") + notice.key() + u':' + QString::number(notice->at.toMSecsSinceEpoch());
        row.senderId = notice.key();
        row.senderName = nameOf(notice.key());
        row.body = QStringLiteral("Danh tính của ") + row.senderName + QStringLiteral(" đã thay đổi");
        row.type = MessageType::notice;
        row.timestamp = notice->at;
        row.isSystemNotice = true;
        row.systemNoticeKind = SystemNoticeKind::identityChange;
        row.awaitsAcknowledgement = !notice->acknowledged;
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace tessaly::core
