/*
 * Splits an mxc URI into server and media id by a strict pattern and builds the homeserver's
 * download URL from the two parts.
 */
#include "core/matrix/mxc_uri.h"

#include <QRegularExpression>

namespace tessaly::core {

std::optional<MxcUri> MxcUri::parse(const QString& text)
{
    // Group 1 is the server with its port, group 2 the media id. Anchoring rejects a further path
    // segment or a query after the id.
    static const QRegularExpression mxc(QRegularExpression::anchoredPattern(
        QStringLiteral(R"(mxc://((?:[A-Za-z0-9-]+(?:\.[A-Za-z0-9-]+)*|\[[0-9A-Fa-f:.]+\]))")
        + QStringLiteral(R"((?::[0-9]{1,5})?)/([A-Za-z0-9_-]+))")));
    const QRegularExpressionMatch match = mxc.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return MxcUri{match.captured(1), match.captured(2)};
}

QString MxcUri::downloadPath(const char* version) const
{
    // ":" of a port and "[]" of an address may stay within the segment.
    return QStringLiteral("_matrix/media/") + QLatin1String(version) + QStringLiteral("/download/")
        + QString::fromLatin1(QUrl::toPercentEncoding(serverName, ":[]")) + u'/'
        + QString::fromLatin1(QUrl::toPercentEncoding(mediaId));
}

std::optional<QString> homeserverMediaUrl(const QUrl& homeserver, const std::optional<QString>& uri, const char* version)
{
    const auto mxc = uri ? MxcUri::parse(uri->trimmed()) : std::nullopt;
    if (!mxc || !homeserver.isValid() || homeserver.host().isEmpty())
        return std::nullopt;
    // Resolving a relative path replaces whatever follows the base's last slash, so a homeserver
    // under "/base" would lose that segment without the slash added here.
    QUrl base = homeserver;
    if (!base.path().endsWith(u'/'))
        base.setPath(base.path() + u'/');
    return base.resolved(QUrl(mxc->downloadPath(version))).toString();
}

} // namespace tessaly::core
