/*
 * Picks the text to search by the msgtype of a content: the body of text messages, the caption of
 * media, none for other types.
 */
#include "core/rooms/people/search/room_scan.h"

#include "core/utils/json_fields.h"

#include <QRegularExpression>

namespace tessaly::core {
namespace {

using json_fields::stringMember;

// The quote of the replied-to message that clients put before a reply's text.
const QRegularExpression& replyFallback()
{
    // Matches only at the start of the body and ends with the blank line after the quote: ">
    // <@an:host> hi", a blank line and "yes" leave "yes". The optional asterisk covers a quoted
    // emote.
    static const QRegularExpression pattern(QStringLiteral("^>( \\*)? <[^>]+>[^\\n\\r]+\\r?\\n(> [^\\n]*\\r?\\n)*\\r?\\n"));
    return pattern;
}

bool hasHtmlBody(const nlohmann::ordered_json& content)
{
    const std::optional<QString> html = stringMember(content, "formatted_body");
    return stringMember(content, "format") == QStringLiteral("org.matrix.custom.html") && html && !html->isEmpty();
}

std::optional<QString> renderedBody(const nlohmann::ordered_json& content)
{
    QString body = stringMember(content, "body").value_or(QString());
    // With a non-empty HTML body the plain body is kept whole, except for the outer whitespace
    // trimmed below.
    if (!hasHtmlBody(content))
        body.remove(replyFallback());
    body = body.trimmed();
    return body.isEmpty() ? std::nullopt : std::optional(body);
}

} // namespace

std::optional<QString> searchableBody(const nlohmann::ordered_json& content)
{
    const std::optional<QString> type = stringMember(content, "msgtype");
    if (!type)
        return std::nullopt;
    if (*type == u"m.text" || *type == u"m.notice" || *type == u"m.emote")
        return renderedBody(content);
    if (*type == u"m.image" || *type == u"m.video" || *type == u"m.audio" || *type == u"m.file") {
        // Only a caption is searched, not the file's name.
        const std::optional<QString> fileName = stringMember(content, "filename");
        const std::optional<QString> body = stringMember(content, "body");
        // A file name "a.png" with the body "a.png" gives none, with the body "sunset" it gives
        // "sunset"; without a file name there is no telling, hence none.
        return fileName && body && *fileName != *body ? renderedBody(content) : std::nullopt;
    }
    return std::nullopt;
}

} // namespace tessaly::core
