/*
 * Turns typed text into Matrix message content with mentions, and checks received content for a
 * mention of a user. buildTextContent collects the room's members as candidates,
 * buildMentionPayload walks the text once and writes the plain and HTML forms side by side, and
 * toEventContent makes the final JSON. The plain form, the HTML form and the list of ids must stay
 * in step, so each branch of the walk extends both texts.
 */
#include "core/rooms/text_message_content.h"

#include "platform/matrix/room.h"

#include <algorithm>

namespace tessaly::core {

namespace {

using Json = nlohmann::ordered_json;

const QString kPermalinkBase = QStringLiteral("https://matrix.to/#/");

QString escapeHtml(const QString& text)
{
    QString out = text;
    // The ampersand must go first; otherwise the "&" of a fresh "&lt;" would be escaped again into
    // "&amp;lt;".
    out.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    out.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    out.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    out.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    return out;
}

// Expects at to be a valid index. An "@" counts at the start, after a space or after an opening
// bracket or quote, so "(@Ann" qualifies and the one in "ann@example" does not.
bool startsMention(const QString& text, qsizetype at)
{
    if (text[at] != QLatin1Char('@'))
        return false;
    if (at == 0)
        return true;
    const QChar before = text[at - 1];
    return before.isSpace() || QStringLiteral("([{<\"'").contains(before);
}

} // namespace

std::optional<QString> matchRoomWideKeyword(const QString& rest)
{
    static const QStringList keywords = {QStringLiteral("everyone"), QStringLiteral("channel"),
                                         QStringLiteral("moinguoi"), QStringLiteral("tất cả"),
                                         QStringLiteral("tatca"),    QStringLiteral("here"),
                                         QStringLiteral("room"),     QStringLiteral("all")};
    for (const QString& keyword : keywords) {
        if (!rest.startsWith(keyword, Qt::CaseInsensitive))
            continue;
        // "@allan" names no room: a keyword ends where a word does.
        if (rest.size() > keyword.size()) {
            const QChar next = rest[keyword.size()];
            // Goes on to the next keyword instead of giving up, as another one may still fit.
            if (next.isLetterOrNumber() || next == QLatin1Char('_'))
                continue;
        }
        // Returned as typed, so that its length tells the caller how far to advance: "Everyone,
        // hi" gives "Everyone".
        return rest.left(keyword.size());
    }
    return std::nullopt;
}

MatrixMentionPayload buildMentionPayload(std::vector<MentionCandidate> candidates,
                                         const std::optional<QString>& ownUserId, const QString& text)
{
    // With "Ann" and "Ann Lee" in the room, "@Ann Lee" must reach the longer name before "Ann"
    // matches its start. Members with names of equal length keep their given order, so the first
    // of two namesakes is taken.
    std::stable_sort(candidates.begin(), candidates.end(), [](const MentionCandidate& a, const MentionCandidate& b) {
        return a.displayName.size() > b.displayName.size();
    });
    MatrixMentionPayload payload;
    qsizetype i = 0;
    while (i < text.size()) {
        if (!startsMention(text, i)) {
            payload.plainText += text[i];
            payload.htmlText += escapeHtml(QString(text[i]));
            ++i;
            continue;
        }
        const QString rest = text.mid(i + 1);
        // Keywords are tried before members, so "@all" addresses the room even if a member is
        // called "All".
        if (const auto keyword = matchRoomWideKeyword(rest)) {
            payload.plainText += QStringLiteral("@room");
            payload.htmlText += QStringLiteral("@room");
            payload.mentionsRoom = true;
            i += 1 + keyword->size();
            continue;
        }
        const auto named = std::find_if(candidates.cbegin(), candidates.cend(), [&](const MentionCandidate& candidate) {
            // The emptiness test is needed because every text starts with an empty name.
            return !candidate.displayName.isEmpty() && rest.startsWith(candidate.displayName, Qt::CaseInsensitive);
        });
        if (named == candidates.cend()) {
            // An "@" that names nobody stays as plain text, and the walk resumes right after it.
            payload.plainText += QLatin1Char('@');
            payload.htmlText += QLatin1Char('@');
            ++i;
            continue;
        }
        // The sender's own name still becomes a link but adds no id. Without an ownUserId nobody
        // is left out.
        if (named->userId != ownUserId && !payload.userIds.contains(named->userId))
            payload.userIds.append(named->userId);
        payload.htmlText += QStringLiteral("<a href=\"") + escapeHtml(kPermalinkBase + named->userId)
            + QStringLiteral("\">") + escapeHtml(named->displayName) + QStringLiteral("</a>");
        // Uses the member's own spelling: "@ann" is sent as "@Ann". In "Hi @Ann" the walk is at 3
        // and moves on by 1 + 3 to 7, the end.
        payload.plainText += QLatin1Char('@') + named->displayName;
        i += 1 + named->displayName.size();
    }
    return payload;
}

Json MatrixTextContent::toEventContent(const Json& extraContent) const
{
    Json content{{"msgtype", "m.text"},
                 {"body", body.toStdString()},
                 {"format", "org.matrix.custom.html"},
                 {"formatted_body", formattedBody.toStdString()},
                 {"m.mentions", mentions}};
    // The default null is no object and adds nothing. An entry replaces the whole value of its
    // key, so an "m.mentions" given here is not merged with the one built above.
    if (extraContent.is_object())
        for (const auto& [key, value] : extraContent.items())
            content[key] = value;
    return content;
}

bool mentionsUser(const Json& content, const QString& userId)
{
    // An empty id has to be refused first, because every body contains the empty string.
    if (userId.isEmpty() || !content.is_object())
        return false;
    const auto body = content.find("body");
    if (body != content.end() && body->is_string()
        && QString::fromStdString(body->get<std::string>()).contains(userId))
        return true;
    const auto mentions = content.find("m.mentions");
    // The object check also guards the value call below, which throws on other JSON types.
    if (mentions == content.end() || !mentions->is_object())
        return false;
    // Just the boolean true counts; a string "true" or a number does not.
    if (mentions->value("room", Json()) == Json(true))
        return true;
    const auto ids = mentions->find("user_ids");
    const std::string id = userId.toStdString();
    return ids != mentions->end() && ids->is_array() && std::find(ids->begin(), ids->end(), Json(id)) != ids->end();
}

MatrixTextContent buildTextContent(const platform::matrix::Room& room, const QString& ownUserId, const QString& text)
{
    std::vector<MentionCandidate> candidates;
    for (const auto& member : room.members()) {
        // Trimmed because names are compared with the text directly after the "@"; members left
        // without a name cannot be mentioned.
        const QString name = QString::fromStdString(member.displayName).trimmed();
        if (!name.isEmpty())
            candidates.push_back({member.userId.empty() ? QStringLiteral("@unknown:unknown")
                                                        : QString::fromStdString(member.userId),
                                  name});
    }
    const MatrixMentionPayload payload = buildMentionPayload(std::move(candidates), ownUserId, text);
    MatrixTextContent content{payload.plainText, payload.htmlText, Json::object()};
    // Both keys are added when there is something to put in them, so a text without mentions
    // carries an empty object.
    if (payload.mentionsRoom)
        content.mentions["room"] = true;
    if (!payload.userIds.isEmpty()) {
        Json ids = Json::array();
        for (const QString& id : payload.userIds)
            ids.push_back(id.toStdString());
        content.mentions["user_ids"] = std::move(ids);
    }
    return content;
}

} // namespace tessaly::core
