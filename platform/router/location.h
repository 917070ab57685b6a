#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

namespace tessaly::platform::router {

using QueryItems = QList<std::pair<QString, QString>>;

// A location text split into what routing reads: the path (as written, "/"
// when empty), its percent-decoded segments (the text before the first "/"
// included, so "/feed" gives "" and "feed") and the decoded query items.
struct Location {
    QString text; // path and query, with the path normalised
    QString path;
    QStringList segments;
    QueryItems query;

    // The first value given for the name, decoded; none when it is absent.
    std::optional<QString> queryParameter(const QString& name) const;
};

Location parseLocation(const QString& text);

// Percent-encodes everything but the unreserved characters of RFC 3986, so
// the text is safe as a path segment or a query value.
QString encodeComponent(const QString& text);

// The path followed by "?" and the encoded query items, when there are any.
QString locationText(const QString& path, const QueryItems& query);

} // namespace tessaly::platform::router
