#pragma once

#include "core/rooms/social_alerts/social_event_rules.h"
#include "core/utils/json_fields.h"

#include <QStringList>
#include <nlohmann/json.hpp>

namespace tessaly::core {
struct SocialEventParties;
}

namespace tessaly::core::social {

using Json = nlohmann::ordered_json;

// The text under key, trimmed; empty when it is none.
QString trimmedText(const Json& object, const char* key);
// The content with the entries of its nested payload laid over it.
Json overlaid(const Json& content, const char* nestedKey);
inline const Json& relation(const Json& content)
{
    return json_fields::objectMember(content, "m.relates_to");
}
bool hasKey(const Json& object, const char* key);
// The trimmed texts of the list under key.
QStringList idList(const Json& object, const char* key);
// The payload's "mentions", then the content's "m.mentions" user ids.
QStringList mentionedIds(const Json& payload, const Json& content);
// ": " and the quoted text, cut at limit UTF-16 units; empty for a blank text.
QString snippet(const QString& text, int limit);
QString titleFor(const QString& label, const QString& senderName);

struct SocialInput {
    const platform::matrix::StoredEvent& event;
    const Json& content;
    const SocialRoomFacts& facts;
    const SocialViewer& viewer;
    SocialAccount& account;
};

SocialEventParties partiesFor(const SocialInput& in, const char* kind, const QString& body,
                              const QStringList& mentioned = {});

std::optional<SocialAlert> postAlert(const SocialInput& in);
QCoro::Task<std::optional<SocialAlert>> commentAlert(const SocialInput& in);
QCoro::Task<std::optional<SocialAlert>> reactionAlert(const SocialInput& in);
std::optional<SocialAlert> profileLikeAlert(const SocialInput& in);

} // namespace tessaly::core::social
