/*
 * Turns a partition name into the keys, aliases and createRoom request of a social room, with one
 * table as the source of what differs between the rooms. Lookups go through recipeOf, and the
 * request takes its power levels and encryption settings from two builders of MatrixSocialService.
 * The functions only compute values; sending the request is left to the caller.
 */
#include "core/social/rooms/matrix_social_room_recipe.h"

#include "core/social/matrix_social_service.h"

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;

// The pointers refer to string literals, so a row can be constexpr and handed out by reference. A
// null aliasPrefix marks a room that gets no alias.
struct Recipe {
    const char* partition;
    const char* preset;
    const char* creationType;
    const char* name;
    const char* topic;
    const char* aliasPrefix;
};

// The public row must stay at index 1, where recipeOf falls back to it. Public and friends share
// one creation type, so only the app.social.partition state tells those rooms apart.
constexpr Recipe kRecipes[] = {
    {"root", "private_chat", "app.social.root", "Không gian Mạng xã hội Cá nhân", "app.social.root", nullptr},
    {"public", "public_chat", "app.social.timeline", "Bảng tin Công khai", "app.social.timeline.public",
     "social_timeline_"},
    {"friends", "private_chat", "app.social.timeline", "Bảng tin Bạn bè", "app.social.timeline.friends", nullptr},
    {"story", "public_chat", "app.social.story", "Tin 24h", "app.social.story", "social_story_"},
};

const Recipe& recipeOf(const QString& partition)
{
    for (const Recipe& recipe : kRecipes) {
        if (partition == QLatin1String(recipe.partition))
            return recipe;
    }
    return kRecipes[1];
}

// Callers pass the content in double braces, which nlohmann reads as an object; {"join_rule",
// "public"} in single braces would become an array of two strings.
Json stateEvent(const char* type, Json content)
{
    return {{"type", type}, {"state_key", ""}, {"content", std::move(content)}};
}

} // namespace

QString socialPartition(const QString& partition)
{
    for (const char* known : {"root", "friends", "story"}) {
        if (partition == QLatin1String(known))
            return partition;
    }
    return QStringLiteral("public");
}

std::string socialSpaceIdKey(const QString& partition)
{
    if (partition == QLatin1String("root"))
        return "root_space_id";
    if (partition == QLatin1String("friends"))
        return "friends_room_id";
    // An unknown partition gets the public key, the same default as in socialPartition and
    // recipeOf.
    return partition == QLatin1String("story") ? "story_room_id" : "public_room_id";
}

QString ownSocialAlias(const QString& partition, const QString& userId, const QString& server)
{
    if (partition == QLatin1String("public"))
        return MatrixSocialService::publicTimelineFullAlias(userId, server);
    if (partition == QLatin1String("story"))
        return MatrixSocialService::storyRoomFullAlias(userId, server);
    // No public default here: an unknown name gets no alias, just like root and friends.
    return {};
}

QString legacySocialAlias(const QString& partition, const QString& userId, const QString& server)
{
    // For an unknown partition recipeOf gives the public row with its prefix set, so the name
    // itself is tested as well.
    const char* prefix = recipeOf(partition).aliasPrefix;
    if (!prefix || (partition != QLatin1String("public") && partition != QLatin1String("story")))
        return {};
    // With the localpart "a=b", the partition "story" and the server "host" this gives
    // "#social_story_ab:host".
    return QStringLiteral("#") + QLatin1String(prefix) + MatrixSocialService::extractLocalpart(userId).remove(u'=') +
           QStringLiteral(":") + server;
}

nlohmann::ordered_json socialRoomCreationRequest(const QString& partition, const QString& userId, bool withAlias)
{
    const Recipe& recipe = recipeOf(partition);
    const std::string owner = userId.toStdString();
    // A private visibility only keeps the room out of the server's room directory; a public_chat
    // room can still be joined by those who know it.
    Json request = {{"preset", recipe.preset},
                    {"creation_content", {{"type", recipe.creationType}, {"m.federate", true}}},
                    {"name", recipe.name},
                    {"topic", recipe.topic},
                    {"visibility", "private"}};
    // The homeserver adds "#" and its own name to this localpart. An alias already taken makes it
    // refuse the whole request, so a request without the alias can still succeed.
    if (withAlias && recipe.aliasPrefix)
        request["room_alias_name"] = recipe.aliasPrefix + MatrixSocialService::extractLocalpart(userId).toStdString();
    // Taken from the row, not the argument, so an unknown partition that fell back to public also
    // gets the public access rules and is recorded as public.
    const QString kind = QLatin1String(recipe.partition);
    if (kind != QLatin1String("root"))
        request["power_level_content_override"] =
            MatrixSocialService::buildTimelinePowerLevels(kind == QLatin1String("story"), owner);
    Json state = Json::array();
    if (kind == QLatin1String("public") || kind == QLatin1String("story")) {
        state.push_back(stateEvent("m.room.history_visibility", {{"history_visibility", "world_readable"}}));
        state.push_back(stateEvent("m.room.join_rules", {{"join_rule", "public"}}));
        state.push_back(stateEvent("m.room.guest_access", {{"guest_access", "can_join"}}));
    } else if (kind == QLatin1String("friends")) {
        // The join rule stays the invite-only one of the private_chat preset.
        state.push_back(stateEvent("m.room.history_visibility", {{"history_visibility", "shared"}}));
        // Part of the creation, so that no event can be sent in the clear before encryption is on.
        state.push_back(stateEvent("m.room.encryption", MatrixSocialService::buildFriendsEncryptionState()));
    }
    // Sent by the room's creator, which is what roomPartition asks for before it believes the
    // event.
    state.push_back(stateEvent("app.social.partition", {{"partition", recipe.partition}, {"owner", owner}, {"version", "1.0"}}));
    request["initial_state"] = state;
    return request;
}

nlohmann::ordered_json MatrixSocialService::buildTimelinePowerLevels(bool isStory, const std::string& ownerId)
{
    // In an encrypted room the server sees only the outer type, so a comment from a member at
    // level 0 passes because m.room.encrypted is 0. A story lists neither comments nor encrypted
    // events, which leaves them at events_default, 50.
    Json events = isStory ? Json{{"app.social.story", 100}, {"m.reaction", 0}}
                          : Json{{"app.social.post", 100},
                                 {"app.social.comment", 0},
                                 {"m.room.encrypted", 0},
                                 {"m.reaction", 0}};
    // Without its own entry m.room.message would need only 50, the events_default.
    for (const char* type : {"m.room.message", "m.room.name", "m.room.avatar", "m.room.topic", "app.social.profile",
                             "app.social.partition"})
        events[type] = 100;
    return {{"users", {{ownerId, 100}}},
            {"users_default", 0},
            {"events_default", 50},
            {"state_default", 100},
            {"invite", 100},
            {"kick", 100},
            {"ban", 100},
            {"redact", 100},
            {"events", events}};
}

nlohmann::ordered_json MatrixSocialService::buildFriendsEncryptionState()
{
    // The group session is replaced after 7 days (7 × 24 × 3600 × 1000 = 604800000 ms) or 100
    // messages, whichever comes first.
    return {{"algorithm", "m.megolm.v1.aes-sha2"}, {"rotation_period_ms", 604800000}, {"rotation_period_msgs", 100}};
}

} // namespace tessaly::core
