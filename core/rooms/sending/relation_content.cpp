#include "core/rooms/sending/relation_content.h"

#include "core/utils/json_fields.h"
#include "platform/matrix/sync_changes.h"

#include <QStringList>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;

QString quoted(const QString& sender, const QString& body)
{
    QStringList lines = body.split(QLatin1Char('\n'));
    QString out;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        out += QStringLiteral("> ");
        if (i == 0)
            out += QStringLiteral("<%1> ").arg(sender);
        out += lines[i];
        out += QLatin1Char('\n');
    }
    return out;
}

} // namespace

Json replyContent(Json content, const platform::matrix::StoredEvent& target, const QString& roomId)
{
    const QString sender = QString::fromStdString(target.sender);
    const QString link = QStringLiteral("https://matrix.to/#/%1/%2").arg(roomId, QString::fromStdString(target.eventId));
    const QString targetBody = json_fields::textOf(target.content, "body");
    QString targetHtml = json_fields::textOf(target.content, "formatted_body");
    if (targetHtml.isEmpty())
        targetHtml = targetBody.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    QString fallbackHtml = QStringLiteral("<mx-reply><blockquote><a href=\"%1\">In reply to</a> "
                                          "<a href=\"https://matrix.to/#/%2\">%2</a><br>%3</blockquote></mx-reply>")
                               .arg(link, sender.toHtmlEscaped(), targetHtml);
    QString body = quoted(sender, targetBody);
    body += QLatin1Char('\n');
    body += json_fields::textOf(content, "body");
    fallbackHtml += json_fields::textOf(content, "formatted_body");
    content["body"] = body.toStdString();
    content["format"] = "org.matrix.custom.html";
    content["formatted_body"] = fallbackHtml.toStdString();
    content["m.relates_to"] = {{"m.in_reply_to", {{"event_id", target.eventId}}}};
    return content;
}

Json editContent(const Json& newContent, const QString& eventId)
{
    Json content = newContent;
    content["body"] = "* " + newContent.value("body", std::string());
    if (newContent.contains("formatted_body"))
        content["formatted_body"] = "* " + newContent.value("formatted_body", std::string());
    content["m.new_content"] = newContent;
    content["m.relates_to"] = {{"rel_type", "m.replace"}, {"event_id", eventId.toStdString()}};
    return content;
}

Json threadReplyContent(Json content, const QString& rootId, const std::optional<QString>& target)
{
    const QString repliedTo = target.value_or(rootId);
    content["m.relates_to"] = {{"rel_type", "m.thread"},
                               {"event_id", rootId.toStdString()},
                               {"is_falling_back", repliedTo == rootId},
                               {"m.in_reply_to", {{"event_id", repliedTo.toStdString()}}}};
    return content;
}

} // namespace tessaly::core
