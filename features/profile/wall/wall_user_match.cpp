/*
 * Compares Matrix user ids for the wall and uses that comparison to find a user's posts and joined
 * rooms. Both sides go through comparableUserId first, so spelling differences such as case or a
 * missing "@" do not matter.
 */
#include "features/profile/wall/wall_user_match.h"

#include "core/veska/post_dto.h"
#include "platform/matrix/room.h"

#include <QUrl>

namespace tessaly::features::profile {

QString comparableUserId(const QString& id, const QString& ownServer)
{
    // Decoding comes first so that the later steps see the real characters: "%40An%3AHost" becomes
    // "@an:host" and then "an:host". A bare "an" with the own server "Host" ends up the same.
    QString text = QUrl::fromPercentEncoding(id.toUtf8()).trimmed().toLower();
    if (text.startsWith(u'@'))
        text.remove(0, 1);
    // Stops a blank id or a lone "@" from turning into ":" plus the own server.
    if (text.isEmpty())
        return {};
    if (!text.contains(u':'))
        text += u':' + ownServer.trimmed().toLower();
    return text;
}

bool isUserMatch(const QString& a, const QString& b, const QString& ownServer)
{
    if (a.isEmpty())
        return false;
    const QString left = comparableUserId(a, ownServer);
    // Without the emptiness check two blank ids would count as the same user.
    return !left.isEmpty() && left == comparableUserId(b, ownServer);
}

bool isWallPost(const core::PostDto& post, const QStringList& userIds, const QString& ownServer)
{
    for (const QString& userId : userIds) {
        if (isUserMatch(post.author().id(), userId, ownServer) || isUserMatch(post.author().matrixId(), userId, ownServer))
            return true;
        for (const QString& mention : post.mentions()) {
            if (isUserMatch(mention, userId, ownServer))
                return true;
        }
    }
    return false;
}

bool hasJoinedMember(const std::vector<platform::matrix::RoomMember>& members, const QString& userId,
                     const QString& ownServer)
{
    for (const auto& member : members) {
        const QString id = member.userId.empty() ? QStringLiteral("@unknown:unknown") : QString::fromStdString(member.userId);
        if (member.membership == "join" && isUserMatch(id, userId, ownServer))
            return true;
    }
    return false;
}

QString serverOfUserId(const QString& id)
{
    // Cutting at the first colon keeps a port with the server: "@an:host:8448" gives "host:8448".
    const qsizetype colon = id.indexOf(u':');
    return colon < 0 ? QString() : id.mid(colon + 1);
}

QString localpartName(const QString& id)
{
    const qsizetype colon = id.indexOf(u':');
    if (colon < 0)
        return id;
    return id.left(colon).remove(u'@');
}

} // namespace tessaly::features::profile
