/*
 * Tells the social network's events from other room events, with the cheap checks first. An
 * event's own type and payload keys decide in any room; only if they say no, and only in a group
 * room, is an encrypted event or a reaction's target looked up through the sources.
 */
#include "core/rooms/alerts/social_candidates.h"

#include "core/utils/json_fields.h"

namespace tessaly::core {
namespace {

using platform::matrix::StoredEvent;
using Json = nlohmann::ordered_json;

std::optional<QString> relationField(const Json& content, const char* key)
{
    return json_fields::stringMember(json_fields::objectMember(content, "m.relates_to"), key);
}

bool hasPostId(const Json& content)
{
    return content.is_object() && content.contains("post_id");
}

// A post or comment, or a thread reply that names its post.
bool isSocialTarget(const StoredEvent& target)
{
    return isDirectSocialPayload(target.type, target.content)
           || (relationField(target.content, "rel_type") == QLatin1String("m.thread") && hasPostId(target.content));
}

} // namespace

bool isDirectSocialPayload(const std::string& type, const Json& content)
{
    if (type == "app.social.post" || type == "app.social.comment" || type == "app.social.story"
        || type == "app.social.profile.like")
        return true;
    if (!content.is_object())
        return false;
    // The presence of a key is enough; its value is not looked at.
    for (const char* key : {"im.veska.post", "im.veska.comment", "im.veska.story", "app.social.profile.like"})
        if (content.contains(key))
            return true;
    return false;
}

QCoro::Task<SocialCandidate> classifySocialEvent(MessageAlertSources& sources, QString roomId,
                                                 std::optional<AlertRoom> room, StoredEvent event)
{
    SocialCandidate candidate;
    if (isDirectSocialPayload(event.type, event.content)) {
        candidate.social = true;
        co_return candidate;
    }
    if (!room || room->socialFeed || room->space || room->direct)
        co_return candidate;
    if (event.type == "m.room.encrypted") {
        // Stored in the candidate even when the event proves not to be social, so the caller need
        // not look it up again. A failed lookup counts as not social.
        candidate.readable = co_await sources.lookupEvent(roomId, QString::fromStdString(event.eventId));
        const std::optional<StoredEvent>& readable = candidate.readable;
        candidate.social = readable && isDirectSocialPayload(readable->type, readable->content);
        co_return candidate;
    }
    if (event.type != "m.reaction")
        co_return candidate;
    candidate.social = hasPostId(event.content);
    const std::optional<QString> target = relationField(event.content, "event_id");
    // A reaction that carries a post_id is settled without a lookup. Otherwise its target is read,
    // provided the id starts with $, as Matrix event ids do; a target that cannot be found leaves
    // the reaction not social.
    if (!candidate.social && target && target->startsWith(u'$')) {
        const std::optional<StoredEvent> found = co_await sources.lookupEvent(roomId, *target);
        candidate.social = found && isSocialTarget(*found);
    }
    co_return candidate;
}

} // namespace tessaly::core
