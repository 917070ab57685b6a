/*
 * Decides which address an avatar is fetched from and whether the access token goes along, and
 * works out the placeholder's initials and colours. The token decision and the check of plain web
 * addresses rest on one strict test of origin and path, isHomeserverMedia(). The session variants
 * read the homeserver and token from MatrixService and pass them to the functions that take them
 * as parameters.
 */
#include "shared/widgets/avatar/veska_avatar.h"

#include "core/theme/color_contrast.h"

#include "core/matrix/matrix_service.h"
#include "platform/http/loopback_host.h"
#include "platform/matrix/matrix_client.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>

namespace tessaly::widgets {
namespace {

// An address without a port counts as using its default, so an https address equals one that
// spells out 443.
int effectivePort(const QUrl& url) { return url.port(url.scheme() == u"https" ? 443 : 80); }

// Splits before decoding, so an encoded slash (%2F) stays inside its segment, where
// isPlainSegment() can reject it, and does not pass as a separator. The empty text before the
// leading slash is dropped.
QStringList decodedSegments(const QUrl& url)
{
    QStringList segments = url.path(QUrl::FullyEncoded).split(QLatin1Char('/'));
    if (!segments.isEmpty() && segments.front().isEmpty())
        segments.removeFirst();
    for (QString& segment : segments)
        segment = QUrl::fromPercentEncoding(segment.toUtf8());
    return segments;
}

// Counts the segments exactly: _matrix/media/v3/download/server/id has six,
// _matrix/client/v1/media/download/server/id has seven. A longer or shorter path fails; the last
// two segments are left for the caller to check.
bool isMediaPath(const QStringList& s)
{
    const auto transfer = [](const QString& v) { return v == u"download" || v == u"thumbnail"; };
    if (s.size() == 6)
        return s[0] == u"_matrix" && s[1] == u"media" && (s[2] == u"r0" || s[2] == u"v3") && transfer(s[3]);
    if (s.size() == 7)
        return s[0] == u"_matrix" && s[1] == u"client" && s[2] == u"v1" && s[3] == u"media" && transfer(s[4]);
    return false;
}

bool isPlainSegment(const QString& segment)
{
    return !segment.isEmpty() && segment != u"." && segment != u".." && !segment.contains(QLatin1Char('/')) &&
           !segment.contains(QLatin1Char('\\'));
}

// A download or thumbnail address of the homeserver's own media API.
bool isHomeserverMedia(const QUrl& address, const QUrl& homeserver)
{
    const QString scheme = address.scheme();
    if ((scheme != u"https" && scheme != u"http") || scheme != homeserver.scheme() || address.host().isEmpty() ||
        address.host() != homeserver.host() || effectivePort(address) != effectivePort(homeserver) ||
        !address.userInfo().isEmpty())
        return false;
    const QStringList segments = decodedSegments(address);
    // isMediaPath() must come first: it guarantees six or seven segments, so reading the last two
    // stays in range.
    return isMediaPath(segments) && isPlainSegment(segments.at(segments.size() - 2)) &&
           isPlainSegment(segments.back());
}

// The signed-in client's homeserver, when it has a token and an address.
std::optional<QUrl> signedInHomeserver()
{
    const auto* client = core::MatrixService::instance().clientOrNull();
    if (!client || !client->isLogged() || client->homeserver().isEmpty())
        return std::nullopt;
    return client->homeserver();
}

} // namespace

std::optional<platform::http::HttpHeaders> VeskaAvatar::authHeadersFor(const QString& url,
                                                                       const std::optional<QUrl>& homeserver,
                                                                       const std::optional<QString>& accessToken)
{
    const QUrl address(url, QUrl::StrictMode);
    if (!address.isValid() || !homeserver || !accessToken || accessToken->isEmpty())
        return std::nullopt;
    if (address.scheme() == u"http" && !platform::http::isLoopbackHost(address))
        return std::nullopt;
    if (!isHomeserverMedia(address, *homeserver))
        return std::nullopt;
    return platform::http::HttpHeaders{{"Authorization", "Bearer " + accessToken->toUtf8()}};
}

std::optional<platform::http::HttpHeaders> VeskaAvatar::sessionAuthHeaders(const QString& url)
{
    auto& session = core::MatrixService::instance();
    const auto* client = session.clientOrNull();
    if (!session.isReady() || !client)
        return std::nullopt;
    const auto token = client->accessToken();
    return authHeadersFor(url, client->homeserver(),
                          token ? std::optional(QString::fromStdString(*token)) : std::nullopt);
}

std::optional<QString> VeskaAvatar::resolveAvatarUrl(const std::optional<QString>& avatarUrl,
                                                     const std::optional<QUrl>& homeserver, const QUrl& mediaOrigin)
{
    if (!avatarUrl)
        return std::nullopt;
    const QString trimmed = avatarUrl->trimmed();
    if (!trimmed.startsWith(u"mxc://")) {
        // Only our own media addresses: a peer's web address is never fetched.
        const QUrl address(trimmed, QUrl::StrictMode);
        if (address.isValid() && isHomeserverMedia(address, mediaOrigin))
            return trimmed;
        return std::nullopt;
    }
    const QUrl mxc(trimmed, QUrl::StrictMode);
    if (!mxc.isValid())
        return std::nullopt;
    const QString host = mxc.host(QUrl::FullyEncoded);
    const QString path = mxc.path(QUrl::FullyEncoded);
    if (homeserver) {
        const QString port = mxc.port() >= 0 ? QStringLiteral(":%1").arg(mxc.port()) : QString();
        // Server example.org and path /abc give _matrix/media/r0/download/example.org/abc. There
        // is no leading slash, so a homeserver path that ends in a slash is kept in front of it.
        const QUrl relative(QStringLiteral("_matrix/media/r0/download/") + host + port + path);
        return homeserver->resolved(relative).toString(QUrl::FullyEncoded);
    }
    // The path brings its own leading slash, which is removed because the separator is written
    // here.
    return QStringLiteral("https://") + host + QStringLiteral("/_matrix/media/r0/download/") + host +
           QLatin1Char('/') + QString(path).remove(QLatin1Char('/'));
}

std::optional<QString> VeskaAvatar::resolveSessionAvatarUrl(const std::optional<QString>& avatarUrl)
{
    const std::optional<QUrl> homeserver = signedInHomeserver();
    return resolveAvatarUrl(avatarUrl, homeserver,
                            homeserver.value_or(QUrl(core::MatrixService::defaultHomeserverUrl())));
}

std::optional<QString> VeskaAvatar::homeserverMediaMxc(const QString& url, const QUrl& homeserver)
{
    const QUrl address(url.trimmed(), QUrl::StrictMode);
    if (!address.isValid() || !isHomeserverMedia(address, homeserver))
        return std::nullopt;
    // Both path forms end in server and media id, so the last two segments are enough; any query
    // is dropped.
    const QStringList segments = decodedSegments(address);
    return QStringLiteral("mxc://") + segments.at(segments.size() - 2) + u'/' + segments.back();
}

// Inside the name only spaces separate words, and a run of them counts once. "red green blue"
// gives "RB", "blue" gives "BL", and a blank name gives "?".
QString VeskaAvatar::initials(const QString& name)
{
    const QStringList parts = name.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return QStringLiteral("?");
    if (parts.size() == 1)
        return parts.front().left(2).toUpper();
    return (parts.front().left(1) + parts.back().left(1)).toUpper();
}

// Adds up the UTF-16 units and takes the remainder by the palette's length, so a name keeps its
// colour between runs. "ab" is 97 + 98 = 195, which is index 5. Reordering or resizing the palette
// recolours existing names.
QColor VeskaAvatar::colorFromName(const QString& name)
{
    static constexpr std::array<QRgb, 10> palette{0xFF6366F1, 0xFF8B5CF6, 0xFFEC4899, 0xFFEF4444, 0xFFF97316,
                                                  0xFFF59E0B, 0xFF10B981, 0xFF14B8A6, 0xFF06B6D4, 0xFF3B82F6};
    unsigned sum = 0;
    for (const QChar unit : name)
        sum += unit.unicode();
    return QColor::fromRgba(palette[sum % palette.size()]);
}

// Takes the colour with the higher contrast ratio; white wins a tie.
QColor VeskaAvatar::initialsColorOn(const QColor& placeholder)
{
    const QColor white(Qt::white);
    const QColor ink = QColor::fromRgba(0xFF1E293B);
    return core::contrastRatio(white, placeholder) >= core::contrastRatio(ink, placeholder) ? white : ink;
}

// Rounds up so the decode is not smaller than the drawing: 40.5 at ratio 1.5 is 60.75 and gives
// 61. A zero size still gives 1.
int VeskaAvatar::targetSize(double size, double devicePixelRatio)
{
    return std::max(1, int(std::ceil(size * devicePixelRatio)));
}

} // namespace tessaly::widgets
