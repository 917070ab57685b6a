/*
 * Decides from plain values which role a member row shows and which menu entries it offers. The
 * functions read no room or client state: the caller fills MemberRowFacts and MemberViewer first.
 * Role and chip share the same level limits, while the menu compares the viewer's level with the
 * member's and with the room's kick and ban levels.
 */
#include "features/chat/room_header/room_member_rules.h"

namespace tessaly::features::chat {
namespace {

constexpr int kOwnerLevel = 100;
constexpr int kDeputyLevel = 50;
constexpr int kShownIdLength = 18;

} // namespace

MemberRole memberRole(const MemberRowFacts& member)
{
    // Power is tested before membership, so an invited member with level 50 is labelled deputy,
    // not invited. The menu tests membership itself and still offers to revoke that invitation.
    if (member.powerLevel >= kOwnerLevel)
        return MemberRole::owner;
    if (member.powerLevel >= kDeputyLevel)
        return MemberRole::deputy;
    if (member.membership == QStringLiteral("invite"))
        return MemberRole::invited;
    if (member.membership == QStringLiteral("ban"))
        return MemberRole::banned;
    return MemberRole::member;
}

QString memberRoleLabel(MemberRole role)
{
    switch (role) {
    case MemberRole::owner:
        return QStringLiteral("👑 Trưởng nhóm");
    case MemberRole::deputy:
        return QStringLiteral("⭐ Phó nhóm");
    case MemberRole::invited:
        return QStringLiteral("Đã mời — chờ tham gia");
    case MemberRole::banned:
        return QStringLiteral("Đã bị chặn khỏi nhóm");
    case MemberRole::member:
        break;
    }
    return QStringLiteral("Thành viên");
}

QString memberRoleChip(int powerLevel)
{
    if (powerLevel >= kOwnerLevel)
        return memberRoleLabel(MemberRole::owner);
    if (powerLevel >= kDeputyLevel)
        return memberRoleLabel(MemberRole::deputy);
    return {};
}

QString copyIdLabel(const QString& userId)
{
    // An id of exactly 18 characters stays whole; one of 19 shows its first 18 and the ellipsis.
    // Only the label is cut.
    const QString shown = userId.size() > kShownIdLength ? userId.left(kShownIdLength) + QStringLiteral("…") : userId;
    return QStringLiteral("Sao chép ID: ") + shown;
}

std::vector<MemberMenuEntry> memberMenuEntries(const MemberRowFacts& member, const MemberViewer& viewer)
{
    const bool me = member.userId == viewer.userId;
    std::vector<MemberMenuEntry> entries{{QStringLiteral("view_profile"), QStringLiteral("Xem thông tin")}};
    if (!me)
        entries.push_back({QStringLiteral("direct_chat"), QStringLiteral("Nhắn tin riêng")});
    entries.push_back({QStringLiteral("copy_id"), copyIdLabel(member.userId)});
    // The server takes a membership change only from a joined member above the target.
    if (me || !viewer.joined || member.powerLevel >= viewer.powerLevel)
        return entries;
    // Past this point the member's level is strictly below the viewer's: a viewer at 50 gets no
    // such entries for another member at 50.
    const bool mayKick = viewer.powerLevel >= viewer.kickLevel;
    const bool mayBan = viewer.powerLevel >= viewer.banLevel;
    if (member.membership == QStringLiteral("invite")) {
        if (mayKick)
            entries.push_back({QStringLiteral("kick"), QStringLiteral("Thu hồi lời mời"), true});
        return entries;
    }
    if (member.membership == QStringLiteral("ban")) {
        // Matrix treats an unban as a move from ban to leave, which needs the ban level and the
        // kick level together.
        if (mayBan && mayKick)
            entries.push_back({QStringLiteral("unban"), QStringLiteral("Gỡ chặn khỏi nhóm"), true});
        return entries;
    }
    // The divider belongs to the first entry of the pair. With kick at 60, ban at 50 and a viewer
    // at 50, only the ban entry appears and it carries the divider.
    bool divided = true;
    if (mayKick) {
        entries.push_back({QStringLiteral("kick"), QStringLiteral("Xóa khỏi nhóm"), divided});
        divided = false;
    }
    if (mayBan)
        entries.push_back({QStringLiteral("ban"), QStringLiteral("Chặn khỏi nhóm"), divided});
    return entries;
}

} // namespace tessaly::features::chat
