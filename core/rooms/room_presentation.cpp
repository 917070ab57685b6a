/*
 * Packs a room's title, member counts and online counts into one value and words the counts in
 * Vietnamese for display.
 */
#include "core/rooms/room_presentation.h"

namespace tessaly::core {
namespace {

const QString kMembersLoading = QStringLiteral("Đang tải thông tin thành viên");

} // namespace

RoomPresentation RoomPresentation::fromRoomInfo(const RoomInfo& info, bool membersComplete, bool onlineExact,
                                                int loadedJoinedCount, std::optional<int> onlineCount)
{
    const RoomTitle title = RoomTitleResolver::resolve(info);
    // The values are matched to the struct's fields by position, so both must keep the same order;
    // neighbours of the same type would swap unnoticed.
    return {title.title,       title.source,    info.isDirectChat, info.joinedMemberCount, info.invitedMemberCount,
            loadedJoinedCount, membersComplete, onlineCount,       onlineExact};
}

RoomPresentation RoomPresentation::group(int loadedJoinedCount)
{
    return {QStringLiteral("Nhóm trò chuyện"), RoomTitleSource::fallback, false, std::nullopt, 0,
            loadedJoinedCount, false, std::nullopt, false};
}

QString RoomPresentation::memberLabel() const
{
    if (!memberCount)
        return kMembersLoading;
    return QString::number(*memberCount) + QStringLiteral(" thành viên");
}

QString RoomPresentation::mobileSubtitle() const
{
    // Without either count only the member label is shown. With 3 online, 12 members and
    // onlineExact false the result is "Ít nhất 3 trực tuyến · 12 thành viên".
    if (!memberCount || !onlineCount)
        return memberLabel();
    QString subtitle = onlineExact ? QString() : QStringLiteral("Ít nhất ");
    subtitle += QString::number(*onlineCount);
    subtitle += QStringLiteral(" trực tuyến · ");
    subtitle += memberLabel();
    return subtitle;
}

} // namespace tessaly::core
