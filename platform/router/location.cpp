/*
 * Turns location texts into parts and parts back into text. Parsing drops the fragment and an
 * empty query, so texts that differ only there come out equal. Segments and query items are stored
 * decoded, and encoding is applied again when a text is built.
 */
#include "platform/router/location.h"

#include <QUrl>
#include <QUrlQuery>

namespace tessaly::platform::router {

std::optional<QString> Location::queryParameter(const QString& name) const
{
    for (const auto& [key, value] : query) {
        if (key == name)
            return value;
    }
    return std::nullopt;
}

Location parseLocation(const QString& text)
{
    // Without a "#", indexOf gives -1 and left(-1) keeps the whole text.
    QString rest = text.left(text.indexOf(u'#'));
    const qsizetype mark = rest.indexOf(u'?');
    Location location;
    location.path = mark < 0 ? rest : rest.left(mark);
    if (location.path.isEmpty())
        location.path = QStringLiteral("/");
    const QString queryText = mark < 0 ? QString() : rest.mid(mark + 1);
    // A bare "?" is dropped: "/feed?#top" becomes "/feed".
    location.text = queryText.isEmpty() ? location.path : location.path + u'?' + queryText;

    // Split before decoding, so that an encoded "/" stays inside its segment.
    for (const QString& raw : location.path.split(u'/'))
        location.segments << QUrl::fromPercentEncoding(raw.toUtf8());

    const QUrlQuery query(queryText);
    for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded))
        location.query.append({key, value});
    return location;
}

QString encodeComponent(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QString locationText(const QString& path, const QueryItems& query)
{
    // The path is taken as already encoded; only names and values are encoded here, so an "&" in a
    // value becomes "%26".
    QString text = path;
    for (qsizetype i = 0; i < query.size(); ++i) {
        text += i == 0 ? u'?' : u'&';
        text += encodeComponent(query[i].first) + u'=' + encodeComponent(query[i].second);
    }
    return text;
}

} // namespace tessaly::platform::router
