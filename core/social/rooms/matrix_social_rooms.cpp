/*
 * Classifies rooms for the social network from their state, their tags and the service's settings,
 * without sending a request. Room content is written by other users and may have any shape, so
 * textIn and stateContent check the JSON types before a value is used, and missing data mostly
 * reads as "no". The checks build on each other: isSocialRoom and isSocialPageRoom accept a
 * partition event only through roomPartition, and _isOwnedPersonalTimelineRoom first rules out
 * pages and rooms made by others before it looks for proof of ownership.
 */
#include "core/social/matrix_social_service.h"
#include "core/matrix/own_server_name.h"

#include "platform/matrix/matrix_client.h"
#include "platform/matrix/room.h"

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;

// value() throws on anything but an object, hence the test. The default is a Json and not a
// string, so that content like {"type": 5} gives an empty text; with a string default the number
// would throw.
std::string textIn(const Json& content, const char* key)
{
    const Json value = content.is_object() ? content.value(key, Json()) : Json();
    return value.is_string() ? value.get<std::string>() : std::string();
}

std::string creationType(const platform::matrix::Room& room)
{
    const auto create = room.state("m.room.create");
    return create ? textIn(create->content, "type") : std::string();
}

// A missing event and one whose content is no object give the same nullopt. The content is copied,
// as the event ends with this function.
std::optional<Json> stateContent(const platform::matrix::Room& room, const char* type)
{
    const auto event = room.state(type);
    return event && event->content.is_object() ? std::optional<Json>(event->content) : std::nullopt;
}


// Lowered here, so callers must compare it with lowercase text.
QString lowerAlias(const platform::matrix::Room& room)
{
    const auto alias = stateContent(room, "m.room.canonical_alias");
    return alias ? QString::fromStdString(textIn(*alias, "alias")).toLower() : QString();
}

} // namespace

std::optional<platform::matrix::StoredEvent> MatrixSocialService::roomPartition(const platform::matrix::Room& room)
{
    auto partition = room.state("app.social.partition");
    if (!partition || !partition->content.is_object() || partition->sender.empty())
        return std::nullopt;
    const auto create = room.state("m.room.create");
    // The sender counts, not the "owner" written in the content: an event sent by neither the
    // room's creator nor the signed-in user is ignored. If the creation event has not arrived,
    // only the user's own partition event passes.
    if ((create && create->sender == partition->sender) || room.ownUserId() == partition->sender)
        return partition;
    return std::nullopt;
}

bool MatrixSocialService::isRoomMadeBy(const platform::matrix::Room& room, const std::string& userId)
{
    // Without this an event with an empty sender would match an empty user id.
    if (userId.empty())
        return false;
    const auto create = room.state("m.room.create");
    const auto partition = room.state("app.social.partition");
    // The sender of either event is enough, so this can hold before the creation event is there;
    // the content is not looked at.
    return (create && create->sender == userId) || (partition && partition->sender == userId);
}

bool MatrixSocialService::isSocialRoom(const platform::matrix::Room& room)
{
    try {
        // The configured feed room counts as social whatever its state says; an empty setting
        // matches no room.
        const QString legacy = settings().legacyFeedRoomId;
        if (!legacy.isEmpty() && room.id() == legacy.toStdString())
            return true;
        // The creation type is matched by prefix, so "app.social.story" and "app.social.page" both
        // pass. The tag comes last and catches rooms that are marked only in the user's own
        // account data.
        return creationType(room).starts_with("app.social.") || roomPartition(room) ||
               hasRoomTag(room, "app.social.space");
    } catch (const std::exception&) {
        return false;
    }
}

bool MatrixSocialService::isSocialPageRoom(const platform::matrix::Room& room)
{
    try {
        if (creationType(room) == "app.social.page")
            return true;
        // Compared as Json, so a partition that is a number or an object is simply unequal and
        // does not throw.
        if (const auto partition = roomPartition(room);
            partition && partition->content.value("partition", Json()) == "page")
            return true;
        const auto config = stateContent(room, "app.social.page.config");
        // Only the boolean true counts; the string "true" or the number 1 does not.
        return config && config->value("is_standalone_page", Json()) == true;
    } catch (const std::exception&) {
        return false;
    }
}

bool MatrixSocialService::hasRoomTag(const platform::matrix::Room& room, const char* tag)
{
    const auto tags = room.accountData("m.tag");
    // The order matters: on a const Json, operator[] must not be used with a missing key, so
    // contains comes before each access.
    return tags && tags->is_object() && tags->contains("tags") && (*tags)["tags"].is_object() &&
           (*tags)["tags"].contains(tag);
}

bool MatrixSocialService::hasLoadedAccessState(const platform::matrix::Room& room)
{
    return room.state("m.room.join_rules").has_value() && room.state("m.room.history_visibility").has_value();
}

// Reads the canonical alias event only. An alias that is registered on the server but not listed
// there is missing from the set, and _ensurePublicRoomAliasesAndAccess then tries to register it.
QSet<QString> MatrixSocialService::publishedRoomAliases(const platform::matrix::Room& room)
{
    QSet<QString> aliases;
    const auto state = stateContent(room, "m.room.canonical_alias");
    if (!state)
        return aliases;
    if (const std::string alias = textIn(*state, "alias"); !alias.empty())
        aliases.insert(QString::fromStdString(alias));
    if (state->contains("alt_aliases") && (*state)["alt_aliases"].is_array()) {
        for (const Json& alt : (*state)["alt_aliases"]) {
            // Entries of another type are skipped, and the set folds an alternative that repeats
            // the main alias.
            if (alt.is_string())
                aliases.insert(QString::fromStdString(alt.get<std::string>()));
        }
    }
    return aliases;
}

bool MatrixSocialService::_isOwnedPersonalTimelineRoom(const platform::matrix::Room& room,
                                                        const std::optional<QString>& userId) const
{
    // The shared feed room is nobody's own timeline, even for the user who created it.
    if (!userId || userId->isEmpty() || room.id() == settings().legacyFeedRoomId.toStdString())
        return false;
    const QString alias = lowerAlias(room);
    // These are ruled out before any proof of ownership, so a recorded id cannot turn a feed,
    // story or page into a timeline.
    if (alias.contains(QLatin1String("veska_social_feed")) || alias.startsWith(QLatin1String("#social_story_")) ||
        isSocialPageRoom(room))
        return false;
    const std::string kind = creationType(room);
    // Made under the user's alias or naming him as owner by someone else, it is not his.
    if (kind == "app.social.story" || kind == "app.social.root" || !isRoomMadeBy(room, userId->toStdString()))
        return false;
    // The ids recorded for the user's public and friends rooms settle it before the partition
    // state is read.
    const auto ids = getMySocialSpaceIds();
    for (const char* key : {"public_room_id", "friends_room_id"}) {
        if (const auto it = ids.find(QLatin1String(key)); it != ids.end() && it->second.toStdString() == room.id())
            return true;
    }
    if (const auto partition = stateContent(room, "app.social.partition")) {
        const QString owner = QString::fromStdString(textIn(*partition, "owner")).trimmed();
        const QString kindOf = QString::fromStdString(textIn(*partition, "partition")).trimmed();
        // With the user as owner, "friends" gives true at once. With another owner it falls
        // through to the alias check, while "story" ends in false whoever the owner is.
        if (owner == *userId && (kindOf == QLatin1String("public") || kindOf == QLatin1String("friends")))
            return true;
        if (kindOf == QLatin1String("story"))
            return false;
    }
    if (alias.isEmpty())
        return false;
    // The last resort, for a room with neither a recorded id nor a matching partition: its
    // canonical alias must be the user's public one, with both sides lowered so that case does not
    // matter.
    return alias == publicTimelineFullAlias(*userId, ownServerName()).toLower();
}

} // namespace tessaly::core
