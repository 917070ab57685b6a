/*
 * Sorts the text of a scanned code: scannedUserId looks for a user to open, and scannedRequest
 * tells what a text without one is.
 */
#include "features/qr/logic/qr_scan_rules.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QRegularExpression>

namespace tessaly::features::qr {
namespace {

constexpr qsizetype kMaxUserIdBytes = 255;

// The id without the query a link may carry.
QString withoutQuery(const QString& id)
{
    return id.section(u'?', 0, 0);
}

} // namespace

bool isValidScannedUserId(const QString& id)
{
    // Localpart of the user id grammar; the server a DNS name, IPv4 or
    // bracketed IPv6 address with an optional port.
    static const QRegularExpression grammar(QRegularExpression::anchoredPattern(
        QStringLiteral(R"(@[a-z0-9._=\-/+]+:(?:[A-Za-z0-9\-.]+|\[[0-9A-Fa-f:.]+\])(?::[0-9]{1,5})?)")));
    // The limit counts UTF-8 bytes, not characters. The pattern is anchored, so the whole text
    // must be an id, not just a part of it.
    return id.toUtf8().size() <= kMaxUserIdBytes && grammar.match(id).hasMatch();
}

std::optional<QString> scannedUserId(const QString& text, const QString& marker)
{
    // The forms are tried in order, and the link forms lack the "@", which is put back:
    // "matrix:u/an:host?action=chat" gives "@an:host". In the last form the text is known to
    // contain the marker, so the split has a second part to read.
    static const QString linkPrefix = QStringLiteral("matrix:u/");
    QString id;
    if (text.startsWith(u'@') && text.contains(u':'))
        id = text;
    else if (text.startsWith(linkPrefix))
        id = u'@' + withoutQuery(text.mid(linkPrefix.size()));
    else if (text.contains(marker))
        id = u'@' + withoutQuery(text.split(marker).at(1));
    else
        return std::nullopt;
    if (!isValidScannedUserId(id))
        return std::nullopt;
    return id;
}

ScannedRequest scannedRequest(const QString& text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        return {ScannedRequest::Kind::notJson, error.errorString()};
    if (!document.isObject())
        return {ScannedRequest::Kind::notObject, {}};
    const QJsonObject object = document.object();
    // Only presence is tested: a key that is absent reads as undefined, while an empty string or 0
    // passes.
    for (const char* key : {"i", "k", "v"}) {
        const QJsonValue value = object.value(QLatin1String(key));
        if (value.isUndefined() || value.isNull())
            return {ScannedRequest::Kind::incomplete, {}};
    }
    return {ScannedRequest::Kind::signIn, {}};
}

} // namespace tessaly::features::qr
