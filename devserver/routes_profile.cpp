/*
 * Handles profiles, user search, account data and room tags. Profile replies and search results
 * are both built by profileJson, so they show the same fields. Account data and tags go through
 * accountDataOf, which picks the global or the per-room map of the user, and each write takes a
 * new position from state.advance(). Tags are the content of that room's m.tag entry, so a change
 * through either route shows in the other.
 */
#include "devserver/room_actions.h"
#include "devserver/room_params.h"
#include "devserver/routes.h"

#include <algorithm>

namespace tessaly::devserver {
namespace {

constexpr long long kMaxDirectoryResults = 100;

// Starts from the custom fields and then sets the display name and avatar, which therefore win
// over custom entries of the same name. Empty values are left out, so the single-field routes
// report them as not set.
Json profileJson(const User& user)
{
    Json out = user.profileFields;
    if (!user.displayName.empty())
        out["displayname"] = user.displayName;
    if (!user.avatarUrl.empty())
        out["avatar_url"] = user.avatarUrl;
    return out;
}

// A profile change shows in every joined room as a new member event.
void updateProfile(ServerState& state, RequestContext& c, const char* field)
{
    User& user = state.accounts.require(ownUserParam(c));
    // A body without the field counts as an empty value and so clears it.
    const std::string value = optString(c.body(), field).value_or("");
    if (std::string(field) == "displayname")
        user.displayName = value;
    else
        user.avatarUrl = value;
    // The account is updated first, so the new value is already stored when changeMembership runs.
    // Joining again as the same user leaves the membership at "join".
    for (Room* room : state.rooms.all()) {
        if (state.rooms.membership(*room, user.id) == "join")
            changeMembership(state, *room, user.id, user.id, "join");
    }
}

std::string lower(std::string text)
{
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char ch) { return std::tolower(ch); });
    return text;
}

Reply searchUsers(ServerState& state, RequestContext& c)
{
    const Json body = c.body();
    const std::string term = lower(requireString(body, "search_term"));
    // A missing limit means 10; 500 is cut to 100 and -5 is raised to 0.
    const long long limit = std::clamp(optInt(body, "limit").value_or(10), 0LL, kMaxDirectoryResults);
    Json results = Json::array();
    bool limited = false;
    for (const auto& [id, user] : state.accounts.all()) {
        if (lower(id).find(term) == std::string::npos && lower(user.displayName).find(term) == std::string::npos)
            continue;
        // Tested only once a further match is found, so limited means that something was left out:
        // with a limit of 10, ten matches give false and an eleventh gives true.
        if (static_cast<long long>(results.size()) == limit) {
            limited = true;
            break;
        }
        Json entry = profileJson(user);
        // Set after the profile is copied, so a custom field called user_id cannot replace the
        // real id.
        entry["user_id"] = id;
        results.push_back(entry);
    }
    return Reply::json({{"results", results}, {"limited", limited}});
}

// Account data lives globally or per room; tags are the room's m.tag.
std::map<std::string, Versioned>& accountDataOf(ServerState& state, RequestContext& c, bool perRoom)
{
    User& user = state.accounts.require(ownUserParam(c));
    if (!perRoom)
        return user.accountData;
    // The room is checked before the lookup below, which creates an empty map for a room without
    // data, even on a read.
    state.rooms.requireVisible(roomIdParam(c), c.userId);
    return user.roomAccountData[c.param("roomId")];
}

void addAccountDataRoutes(Router& router, ServerState& state, const std::string& path, bool perRoom)
{
    router.client("GET", path, Access::User, [&state, perRoom](RequestContext& c) {
        auto& data = accountDataOf(state, c, perRoom);
        const auto it = data.find(c.param("type"));
        if (it == data.end())
            notFound("Account data not found.");
        return Reply::json(it->second.content);
    });
    router.client("PUT", path, Access::User, [&state, perRoom](RequestContext& c) {
        const std::string& type = c.param("type");
        if (type == "m.fully_read" || type == "m.push_rules")
            fail(405, "M_BAD_JSON", "This type cannot be set here.");
        // Replaces the whole entry for this type; nothing of the old content is merged in.
        accountDataOf(state, c, perRoom)[type] = {c.body(), state.advance()};
        return Reply::json(Json::object());
    });
}

void addTagRoutes(Router& router, ServerState& state)
{
    // The explicit reference return type matters: without it the lambda would return a copy, and
    // tag edits would be lost.
    const auto tagsOf = [&state](RequestContext& c) -> Versioned& {
        Versioned& tags = accountDataOf(state, c, true)["m.tag"];
        // Gives a new entry an empty tags object, so a first GET answers with that instead of an
        // error. The position is not advanced, as no tag has changed.
        if (!tags.content.contains("tags"))
            tags.content = {{"tags", Json::object()}};
        return tags;
    };
    router.client("GET", "user/{userId}/rooms/{roomId}/tags", Access::User,
                  [tagsOf](RequestContext& c) { return Reply::json(tagsOf(c).content); });
    router.client("PUT", "user/{userId}/rooms/{roomId}/tags/{tag}", Access::User, [&state, tagsOf](RequestContext& c) {
        Versioned& tags = tagsOf(c);
        tags.content["tags"][c.param("tag")] = c.body();
        tags.pos = state.advance();
        return Reply::json(Json::object());
    });
    router.client("DELETE", "user/{userId}/rooms/{roomId}/tags/{tag}", Access::User, [&state, tagsOf](RequestContext& c) {
        Versioned& tags = tagsOf(c);
        // Erasing a tag that is not there changes nothing and still succeeds, though the position
        // moves on.
        tags.content["tags"].erase(c.param("tag"));
        tags.pos = state.advance();
        return Reply::json(Json::object());
    });
}

} // namespace

void addProfileRoutes(Router& router, ServerState& state)
{
    router.client("GET", "profile/{userId}", Access::Public, [&state](RequestContext& c) {
        return Reply::json(profileJson(state.accounts.require(userIdParam(c))));
    });
    // The handlers may keep the plain pointer, because string literals live as long as the
    // program.
    for (const char* field : {"displayname", "avatar_url"}) {
        router.client("GET", std::string("profile/{userId}/") + field, Access::Public, [&state, field](RequestContext& c) {
            const Json profile = profileJson(state.accounts.require(userIdParam(c)));
            // The check has to come first, because reading a missing key from a const Json with []
            // is undefined.
            if (!profile.contains(field))
                notFound("Profile field not set.");
            return Reply::json({{field, profile[field]}});
        });
        router.client("PUT", std::string("profile/{userId}/") + field, Access::User, [&state, field](RequestContext& c) {
            updateProfile(state, c, field);
            return Reply::json(Json::object());
        });
    }
    router.client("POST", "user_directory/search", Access::User, [&state](RequestContext& c) { return searchUsers(state, c); });
    addAccountDataRoutes(router, state, "user/{userId}/account_data/{type}", false);
    // The flag has to match the path: true makes accountDataOf read roomId, which only this
    // pattern supplies.
    addAccountDataRoutes(router, state, "user/{userId}/rooms/{roomId}/account_data/{type}", true);
    addTagRoutes(router, state);
}

} // namespace tessaly::devserver
