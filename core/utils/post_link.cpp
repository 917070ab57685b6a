/*
 * Builds a post's in-app path and its public address from the same encoded id, so both end alike.
 */
#include "core/utils/post_link.h"

#include <QUrl>

namespace tessaly::core {

QString encodePostIdSegment(const QString& postId)
{
    // RFC 3986 pchar: unreserved (never encoded by Qt), sub-delims, ":" and "@".
    return QString::fromLatin1(QUrl::toPercentEncoding(postId, QByteArrayLiteral("!$&'()*+,;=:@")));
}

QString postRoutePath(const QString& postId)
{
    return QStringLiteral("/posts/") + encodePostIdSegment(postId);
}

QString publicWebBaseUrl()
{
    QString base = qEnvironmentVariable("TESSALY_PUBLIC_WEB_URL").trimmed();
    if (base.isEmpty())
        base = QStringLiteral("https://orvex.example");
    // The route path brings its own leading slash, so one left here would double it. A base passed
    // to publicPostLink directly is not trimmed.
    while (base.endsWith(u'/'))
        base.chop(1);
    return base;
}

QString publicPostLink(const QString& postId, const QString& base)
{
    return base + postRoutePath(postId);
}

} // namespace tessaly::core
