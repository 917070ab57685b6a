/*
 * Matches decoded path segments against a pattern split once at construction, and builds paths
 * from those same pattern segments. The two directions mirror each other: match hands out decoded
 * values, fill encodes them again.
 */
#include "platform/router/route_pattern.h"

#include "platform/router/location.h"

#include <stdexcept>

namespace tessaly::platform::router {
namespace {

bool isParameter(const QString& segment)
{
    // A lone ":" counts as a literal.
    return segment.startsWith(u':') && segment.size() > 1;
}

} // namespace

RoutePattern::RoutePattern(QString pattern) : text_(std::move(pattern)), segments_(text_.split(u'/')) {}

std::optional<PathParameters> RoutePattern::match(const QStringList& segments) const
{
    // Splitting keeps empty segments, so "/feed/" has three and does not match "/feed", which has
    // two.
    if (segments.size() != segments_.size())
        return std::nullopt;
    PathParameters parameters;
    for (qsizetype i = 0; i < segments_.size(); ++i) {
        const QString& expected = segments_[i];
        if (isParameter(expected)) {
            if (segments[i].isEmpty())
                return std::nullopt;
            // The key loses its colon: "/chats/:chatId" against "/chats/42" stores "42" under
            // "chatId".
            parameters.insert(expected.mid(1), segments[i]);
        } else if (expected.compare(segments[i], Qt::CaseInsensitive) != 0) {
            return std::nullopt;
        }
    }
    return parameters;
}

QString RoutePattern::fill(const PathParameters& parameters) const
{
    QStringList filled;
    for (const QString& segment : segments_) {
        if (!isParameter(segment)) {
            filled << segment;
            continue;
        }
        const QString value = parameters.value(segment.mid(1));
        // An empty value would give a path that match refuses.
        if (value.isEmpty())
            throw std::invalid_argument("missing path parameter " + segment.mid(1).toStdString() + " of " +
                                        text_.toStdString());
        filled << encodeComponent(value);
    }
    return filled.join(u'/');
}

} // namespace tessaly::platform::router
