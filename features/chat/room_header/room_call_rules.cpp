/*
 * Picks the user a call aims at and decides what a call button does. Choosing the callee reads the
 * room's members, while the route and the refusal text depend only on the arguments handed in. A
 * caller fills the facts, takes the route and asks for a text when that route is a refusal.
 */
#include "features/chat/room_header/room_call_rules.h"

#include "platform/matrix/room.h"

#include <QRegularExpression>
#include <algorithm>

namespace tessaly::features::chat {

bool isCallableUserId(const QString& userId)
{
    // The server part may hold further colons, so "@an:example.org:8448" passes, while "@an" and
    // "@a n:example.org" fail.
    static const QRegularExpression pattern(QStringLiteral("^@[^:\\s]+:[^\\s]+$"));
    return userId != QStringLiteral("@unknown:unknown") && pattern.match(userId).hasMatch();
}

std::optional<QString> roomCalleeUserId(const platform::matrix::Room& room, const QString& ownUserId, bool isDirect)
{
    try {
        const std::vector<platform::matrix::RoomMember> members = room.members();
        auto isMember = [&](const QString& userId) {
            return std::any_of(members.begin(), members.end(),
                               [&](const auto& member) { return QString::fromStdString(member.userId) == userId; });
        };
        if (isDirect) {
            if (const auto partner = room.directPeer(ownUserId.toStdString())) {
                const QString id = QString::fromStdString(*partner);
                // If the other members are @b:example.org and then @c:example.org, a partner
                // @c:example.org is returned here; once that user has left, the loop below returns
                // @b:example.org.
                if (id != ownUserId && isCallableUserId(id) && isMember(id))
                    return id;
            }
        }
        for (const auto& member : members) {
            const QString id = QString::fromStdString(member.userId);
            if (id != ownUserId && isCallableUserId(id))
                return id;
        }
    } catch (const std::exception&) {
        // An unreadable member list names nobody.
    }
    return std::nullopt;
}

CallRoute routeCallButton(const CallButtonFacts& facts)
{
    if (facts.peerUnavailable)
        return CallRoute::refusedUnavailable;
    // A room not yet described also arrives with isGroup false, so this test must come before the
    // last line, or a known callee would be called directly.
    if (!facts.kindKnown)
        return CallRoute::kindUnknown;
    if (facts.isGroup)
        return CallRoute::group;
    return facts.callee ? CallRoute::direct : CallRoute::noCallee;
}

QString callRefusalText(CallRoute route, bool video)
{
    switch (route) {
    case CallRoute::refusedUnavailable:
        return video ? QStringLiteral("Không thể gọi video cho liên hệ không hoạt động.")
                     : QStringLiteral("Không thể gọi cho liên hệ không hoạt động.");
    case CallRoute::kindUnknown:
        return QStringLiteral("Đang tải thông tin cuộc trò chuyện. Vui lòng thử lại sau giây lát.");
    case CallRoute::noCallee:
        return QStringLiteral("Không có người nhận cuộc gọi trong cuộc trò chuyện này.");
    case CallRoute::group:
    case CallRoute::direct:
        break;
    }
    return {};
}

} // namespace tessaly::features::chat
