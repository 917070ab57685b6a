/*
 * Small readers that the social rules share to take texts, id lists and nested payloads out of
 * event content. Missing or wrongly typed values come back empty instead of raising, so the rules
 * can test for emptiness alone. The rest shapes the alert's quoted text and title and fills the
 * record that decides whether to notify.
 */
#include "core/rooms/social_alerts/social_payload.h"

#include "core/social/matrix_social_service.h"
#include "core/utils/json_fields.h"

namespace tessaly::core::social {

QString trimmedText(const Json& object, const char* key)
{
    return json_fields::stringMember(object, key).value_or(QString()).trimmed();
}

// Nested entries win over outer ones: {"body":"a","im.veska.post":{"body":"b"}} read with
// im.veska.post gives body "b". Content that is not an object counts as an empty one.
Json overlaid(const Json& content, const char* nestedKey)
{
    Json payload = content.is_object() ? content : Json::object();
    if (const auto nested = payload.find(nestedKey); nested != payload.end() && nested->is_object()) {
        // A copy is needed because adding keys to an ordered_json can move its entries and leave
        // the nested reference dangling.
        const Json entries = *nested;
        for (const auto& [key, value] : entries.items())
            payload[key] = value;
    }
    return payload;
}

bool hasKey(const Json& object, const char* key)
{
    return object.is_object() && object.contains(key);
}

QStringList idList(const Json& object, const char* key)
{
    QStringList ids;
    if (!object.is_object() || !object.contains(key) || !object.at(key).is_array())
        return ids;
    // Entries that are not strings are skipped, while blank ones stay as empty texts.
    for (const Json& id : object.at(key))
        if (id.is_string())
            ids << QString::fromStdString(id.get<std::string>()).trimmed();
    return ids;
}

QStringList mentionedIds(const Json& payload, const Json& content)
{
    // value() throws on anything but an object, hence the check; the null used instead yields an
    // empty list.
    return idList(payload, "mentions") + idList(content.is_object() ? content.value("m.mentions", Json()) : Json(),
                                                 "user_ids");
}

QString snippet(const QString& text, int limit)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    // With a limit of 60, a text of 60 units is shown whole and one of 61 becomes its first 60 and
    // "...".
    const QString shown = trimmed.size() <= limit ? trimmed : trimmed.left(limit) + QStringLiteral("...");
    return QStringLiteral(": \"") + shown + u'"';
}

QString titleFor(const QString& label, const QString& senderName)
{
    return QStringLiteral("Nhật ký • ") + (label.isEmpty() ? senderName : label);
}

SocialEventParties partiesFor(const SocialInput& in, const char* kind, const QString& body, const QStringList& mentioned)
{
    return {.kind = QLatin1String(kind),
            .ownUserId = in.viewer.userId,
            .senderId = QString::fromStdString(in.event.sender),
            .bodyText = body,
            .mentionedUserIds = mentioned,
            .myDisplayName = in.viewer.displayName,
            .myLocalpart = in.viewer.localpart};
}

} // namespace tessaly::core::social
