/*
 * Builds post routes from optional ids, each trimmed and percent-encoded before it is joined. For
 * example, post "$a:b" with room "!r:s" gives "/posts/%24a%3Ab?roomId=!r%3As".
 */
#include "core/rooms/social_alerts/social_post_route.h"

#include <QStringList>
#include <QUrl>

namespace tessaly::core {

QString routeComponent(const QString& text)
{
    // The extra exclusions leave the same characters unencoded as JavaScript's encodeURIComponent
    // does.
    return QString::fromLatin1(QUrl::toPercentEncoding(text, "!*'()"));
}

QString buildPostRoute(const std::optional<QString>& postId, const std::optional<QString>& commentId,
                       const std::optional<QString>& targetRoomId)
{
    const QString post = postId.value_or(QString()).trimmed();
    // The literal text "null" counts as no post, just like a blank id.
    if (post.isEmpty() || post == QLatin1String("null"))
        return QStringLiteral("/feed");
    QStringList query;
    if (const QString room = targetRoomId.value_or(QString()).trimmed(); !room.isEmpty())
        query << QStringLiteral("roomId=") + routeComponent(room);
    if (const QString comment = commentId.value_or(QString()).trimmed(); !comment.isEmpty())
        query << QStringLiteral("commentId=") + routeComponent(comment);
    QString route = QStringLiteral("/posts/") + routeComponent(post);
    if (!query.isEmpty())
        route += u'?' + query.join(u'&');
    return route;
}

} // namespace tessaly::core
