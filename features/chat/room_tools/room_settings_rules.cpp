/*
 * Derives the user's role from the chat kind and power level and supplies the matching Vietnamese
 * texts and permission rows. The functions keep no state and work only from their arguments;
 * RoomSettingsController calls them with the values it loaded. They describe rights for display
 * and change none.
 */
#include "features/chat/room_tools/room_settings_rules.h"

namespace tessaly::features::chat {
namespace {

constexpr int kLeaderLevel = 100;
constexpr int kDeputyLevel = 50;

} // namespace

// The direct check comes first, so a level of 100 in a direct chat still gives direct. In a group
// 100 is a leader, 99 and 50 are deputies and 49 is a member.
RoomRole roomRoleOf(bool isDirect, int powerLevel)
{
    if (isDirect)
        return RoomRole::direct;
    if (powerLevel >= kLeaderLevel)
        return RoomRole::leader;
    return powerLevel >= kDeputyLevel ? RoomRole::deputy : RoomRole::member;
}

// A direct chat has no ranks and gets an empty string, whereas roomRoleText() has a sentence for
// it.
QString roomRoleBadge(RoomRole role)
{
    switch (role) {
    case RoomRole::leader:
        return QStringLiteral("👑 Bạn là Trưởng nhóm (Toàn quyền)");
    case RoomRole::deputy:
        return QStringLiteral("🛡️ Bạn là Phó nhóm (Quản trị viên)");
    case RoomRole::member:
        return QStringLiteral("👤 Bạn là Thành viên");
    case RoomRole::direct:
        break;
    }
    return {};
}

QString roomRoleText(RoomRole role)
{
    switch (role) {
    case RoomRole::leader:
        return QStringLiteral("Bạn là Trưởng nhóm (Admin): Có toàn quyền cấu hình, phân vai trò và kiểm duyệt phòng.");
    case RoomRole::deputy:
        return QStringLiteral(
            "Bạn là Phó nhóm (Quản trị viên): Có quyền đổi thông tin, ghim tin, mời và kiểm duyệt thành viên.");
    case RoomRole::member:
        return QStringLiteral(
            "Bạn là Thành viên: Có toàn quyền cài đặt cá nhân (thông báo, âm báo riêng, ghim yêu thích).");
    case RoomRole::direct:
        break;
    }
    return QStringLiteral("Cuộc trò chuyện 1-1: Cả hai bên có quyền trao đổi bình đẳng.");
}

QString roomGeneralNote(RoomRole role, bool canEdit)
{
    if (role == RoomRole::direct)
        return QStringLiteral("Tên và ảnh đại diện cuộc trò chuyện 1-1 lấy từ hồ sơ cá nhân của liên hệ.");
    // canEdit is tested before the role, so the two notes that announce a change for the whole
    // group reach only users who may make it.
    if (!canEdit)
        return QStringLiteral("👤 Bạn là Thành viên: Chỉ Trưởng nhóm hoặc Phó nhóm mới có quyền đổi tên và chủ đề "
                              "phòng. Các cài đặt cá nhân ở Tab Thông báo vẫn do bạn toàn quyền quyết định.");
    if (role == RoomRole::leader)
        return QStringLiteral(
            "👑 Bạn là Trưởng nhóm: Thay đổi này sẽ cập nhật ngay cho toàn bộ thành viên trong nhóm.");
    return QStringLiteral("🛡️ Bạn là Phó nhóm: Thay đổi này sẽ cập nhật ngay cho toàn bộ thành viên trong nhóm.");
}

// Gives two rows for a direct chat and seven for a group. At level 50 with canEdit set, six of the
// seven are allowed and only the appointment of deputies is refused.
std::vector<RoomPermissionRow> roomPermissionRows(bool isDirect, int powerLevel, bool canEdit)
{
    // These two are allowed for everyone. The controller puts the last text of a row in the badge
    // only when the row is refused, so it does not show it for them.
    std::vector<RoomPermissionRow> rows{
        {QStringLiteral("Gửi tin nhắn & tệp đính kèm"), QStringLiteral("Nhắn tin, gửi ảnh, video, tài liệu, bình chọn"),
         true, QStringLiteral("Mọi thành viên")},
        {QStringLiteral("Cài đặt thông báo & âm báo riêng"),
         QStringLiteral("Tùy chỉnh thông báo cá nhân không ảnh hưởng người khác"), true, QStringLiteral("Cá nhân")},
    };
    if (isDirect)
        return rows;
    const QString admins = QStringLiteral("Trưởng/Phó nhóm");
    const bool deputy = powerLevel >= kDeputyLevel;
    // Follows canEdit instead of the power level, so that this row agrees with whether the dialog
    // lets the user save the name and topic. The next three rows go by the deputy threshold.
    rows.push_back({QStringLiteral("Chỉnh sửa tên & chủ đề nhóm"),
                    QStringLiteral("Đồng bộ tên và mô tả mới đến toàn bộ thành viên"), canEdit, admins});
    rows.push_back({QStringLiteral("Ghim tin nhắn lên đầu phòng"),
                    QStringLiteral("Ghim các chỉ đạo hoặc thông báo quan trọng"), deputy, admins});
    rows.push_back({QStringLiteral("Mời thành viên mới vào nhóm"),
                    QStringLiteral("Thêm đồng nghiệp bằng Matrix ID hoặc danh bạ"), deputy, admins});
    rows.push_back({QStringLiteral("Xóa hoặc kích thành viên vi phạm"),
                    QStringLiteral("Dọn dẹp thành viên không còn tham gia dự án"), deputy, admins});
    // The one row that needs the leader level, hence its own text for who may do it.
    rows.push_back({QStringLiteral("Bổ nhiệm & phân quyền Phó nhóm"),
                    QStringLiteral("Ủy quyền quản trị cho các thành viên nòng cốt"), powerLevel >= kLeaderLevel,
                    QStringLiteral("Chỉ Trưởng nhóm")});
    return rows;
}

} // namespace tessaly::features::chat
