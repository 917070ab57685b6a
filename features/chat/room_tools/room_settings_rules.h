#pragma once

#include <QString>
#include <vector>

namespace tessaly::features::chat {

// The user's role in a group by power level; direct chats have none.
enum class RoomRole { leader, deputy, member, direct };
RoomRole roomRoleOf(bool isDirect, int powerLevel);

// The header badge ("👑 Bạn là Trưởng nhóm (Toàn quyền)"...); empty in a direct chat.
QString roomRoleBadge(RoomRole role);
// The role's paragraph of the permissions tab.
QString roomRoleText(RoomRole role);
// The note under the name and topic fields.
QString roomGeneralNote(RoomRole role, bool canEdit);

// One row of the permissions table; it informs only.
struct RoomPermissionRow {
    QString title;
    QString description;
    bool allowed = false;
    // Who may do it, shown when the user may not.
    QString whoMay;
};
// The two personal rows in every room, and the administration rows in groups.
std::vector<RoomPermissionRow> roomPermissionRows(bool isDirect, int powerLevel, bool canEdit);

} // namespace tessaly::features::chat
