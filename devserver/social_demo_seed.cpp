/*
 * Fills a server state with a small social network by making ordinary room, event and membership
 * calls on it. seedSocialDemo drives the rest: socialRoom turns a recipe into a room and notes its
 * id in the owner's account data, and the posting helpers then send events into that room.
 * Following comes later, because it needs the ids and aliases of rooms that already exist. The
 * helpers share only the ServerState, whose clock dates the content and whose stream position
 * advances with each account data write, so that a sync picks the write up.
 */
#include "devserver/social_demo_seed.h"

#include "devserver/bench_pictures.h"
#include "devserver/identifiers.h"
#include "devserver/room_actions.h"
#include "devserver/user_auth.h"

#include <QDateTime>

namespace tessaly::devserver {
namespace {

// The app's recipe of a user's social room: it reads a room as one of his
// only when it is made this way.
struct Recipe {
    const char* partition;
    const char* preset;
    // Becomes "type" in the creation content, which Matrix fixes when the room is made; no later
    // event can change it.
    const char* creationType;
    const char* name;
    const char* topic;
    // Start of the alias, completed with the owner's localpart. Null means a room without an
    // alias, and initialState then also picks encryption instead of world-readable history.
    const char* aliasPrefix;
    // Member of "app.social.spaces" that holds the room id. It differs per recipe, so the rooms of
    // one owner don't overwrite each other there.
    const char* spacesKey;
};

constexpr Recipe kPublic{"public", "public_chat", "app.social.timeline", "Bảng tin Công khai",
                         "app.social.timeline.public", "social_timeline_", "public_room_id"};
// The null alias prefix separates this recipe from the other two: no alias, no public join rule,
// encryption on.
constexpr Recipe kFriends{"friends", "private_chat", "app.social.timeline", "Bảng tin Bạn bè",
                          "app.social.timeline.friends", nullptr, "friends_room_id"};
// socialRoom recognises this object by its address when it chooses the power levels, so pass the
// constant itself and not a copy.
constexpr Recipe kStory{"story", "public_chat", "app.social.story", "Tin 24h", "app.social.story", "social_story_",
                        "story_room_id"};

// 24 hours: 24 * 60 * 60 * 1000 ms.
constexpr qint64 kStoryLifetimeMs = 86'400'000;

// The empty state_key matters: Matrix keeps one current event per type and state key, so a later
// event of this type with an empty key replaces this one.
Json initialEvent(const char* type, Json content)
{
    return {{"type", type}, {"state_key", ""}, {"content", std::move(content)}};
}

// Formats in the time zone of the server's machine and writes no offset, so the same instant gives
// different texts in different zones.
std::string localIso(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")).toStdString();
}

std::string nowIso(ServerState& state)
{
    return localIso(state.ids.nowMs());
}

// Levels that leave publishing to the owner. He has 100 and others have 0, so members can send the
// types listed at 0, while an unlisted message type falls to events_default 50 and is closed to
// them. In a story room "app.social.comment" is unlisted, so a member may react there but not
// comment.
Json powerLevels(bool story, const std::string& owner)
{
    Json events = story ? Json{{"app.social.story", 100}, {"m.reaction", 0}}
                        : Json{{"app.social.post", 100}, {"app.social.comment", 0}, {"m.room.encrypted", 0},
                               {"m.reaction", 0}};
    // An explicit 100 is stricter than the default for messages: a user raised to 50 would
    // otherwise be able to send m.room.message.
    for (const char* type : {"m.room.message", "m.room.name", "m.room.avatar", "m.room.topic", "app.social.profile",
                             "app.social.partition"})
        events[type] = 100;
    return {{"users", {{owner, 100}}}, {"users_default", 0}, {"events_default", 50}, {"state_default", 100},
            {"invite", 100},           {"kick", 100},        {"ban", 100},           {"redact", 100},
            {"events", events}};
}

Json initialState(const Recipe& recipe, const std::string& owner)
{
    Json state = Json::array();
    // With an alias the room can be read and joined without an invitation; without one, the
    // history is for members and the room is encrypted from its creation.
    if (recipe.aliasPrefix) {
        state.push_back(initialEvent("m.room.history_visibility", {{"history_visibility", "world_readable"}}));
        state.push_back(initialEvent("m.room.join_rules", {{"join_rule", "public"}}));
        state.push_back(initialEvent("m.room.guest_access", {{"guest_access", "can_join"}}));
    } else {
        state.push_back(initialEvent("m.room.history_visibility", {{"history_visibility", "shared"}}));
        // A Megolm session is due for replacement after 604800000 ms, which is 7 days, or after
        // 100 messages, whichever comes first.
        state.push_back(initialEvent("m.room.encryption", {{"algorithm", "m.megolm.v1.aes-sha2"},
                                                         {"rotation_period_ms", 604800000},
                                                         {"rotation_period_msgs", 100}}));
    }
    state.push_back(initialEvent("app.social.partition",
                               {{"partition", recipe.partition}, {"owner", owner}, {"version", "1.0"}}));
    return state;
}

// The owner's room of the partition, recorded in his "app.social.spaces" as the app records it.
Room& socialRoom(ServerState& state, const Recipe& recipe, const std::string& owner)
{
    // Visibility "private" only keeps the room out of the public directory. Who may enter is a
    // matter of the join rule, which is public for the wall and the story room.
    Json request = {{"preset", recipe.preset},
                    {"creation_content", {{"type", recipe.creationType}, {"m.federate", true}}},
                    {"name", recipe.name},
                    {"topic", recipe.topic},
                    {"visibility", "private"}};
    if (recipe.aliasPrefix)
        request["room_alias_name"] = recipe.aliasPrefix + localpartOf(owner);
    request["power_level_content_override"] = powerLevels(&recipe == &kStory, owner);
    request["initial_state"] = initialState(recipe, owner);
    Room& room = *state.rooms.find(createRoom(state, owner, request));

    Versioned& spaces = state.accounts.require(owner).accountData["app.social.spaces"];
    // Starts from what is already recorded so that the owner's other rooms stay: after the public
    // and then the story recipe, the object holds public_room_id and story_room_id. Content that
    // isn't an object counts as empty.
    Json recorded = spaces.content.is_object() ? spaces.content : Json::object();
    recorded[recipe.spacesKey] = room.id;
    recorded["updated_at"] = nowIso(state);
    spaces = {recorded, state.advance()};
    return room;
}

// Must give the alias that socialRoom asked for: for an's wall, "#social_timeline_an:" and the
// server name. The prefix may not be null here, so kFriends can't be passed.
std::string aliasOf(ServerState& state, const Recipe& recipe, const std::string& owner)
{
    return "#" + std::string(recipe.aliasPrefix) + localpartOf(owner) + ":" + state.options.serverName;
}

std::string storeDemoPicture(ServerState& state, const std::string& owner, const std::string& fileName)
{
    // The id is both the key in the media store and the last part of the returned mxc URI; the
    // post finds its picture through this match.
    const std::string mediaId = state.ids.make("m");
    state.media[mediaId] = {benchPicturePng(3), "image/png", fileName, owner, state.ids.nowMs()};
    return "mxc://" + state.options.serverName + "/" + mediaId;
}

std::string htmlBody(const std::string& text)
{
    // Escaping comes first, as afterwards it would turn the inserted line break tags into visible
    // text and escape the apostrophe's entity again. Qt's toHtmlEscaped leaves the apostrophe
    // alone, hence the separate replacement: "a & b's" becomes "a &amp; b&#39;s".
    return QString::fromStdString(text).toHtmlEscaped().replace(QLatin1String("'"), QLatin1String("&#39;"))
        .replace(u'\n', QLatin1String("<br>")).toStdString();
}

// A public post of the author, with the content the app writes when he publishes it.
void postOnWall(ServerState& state, Room& wall, const User& author, const std::string& text,
          const std::vector<std::string>& pictures = {})
{
    // Read once, so that the number and the ISO texts in the content name the same instant.
    const qint64 now = state.ids.nowMs();
    Json attachments = Json::array();
    for (const std::string& url : pictures)
        attachments.push_back({{"type", "m.image"}, {"url", url}, {"info", {{"mimetype", "image/png"}}}});
    const Json urls = pictures;
    // One "image" per picture, parallel to media_urls: two pictures give two entries, none gives
    // an empty array.
    const Json types(pictures.size(), "image");
    // The same post in a second shape. Here created_at is ISO text, while the outer created_at is
    // a number of milliseconds; a change to one shape usually belongs in both.
    const Json nested = {{"content", text},          {"media_urls", urls},      {"media_types", types},
                         {"location", nullptr},      {"feeling", nullptr},      {"hashtags", Json::array()},
                         {"mentions", Json::array()}, {"author_id", author.id}, {"author_name", author.displayName},
                         {"author_avatar", nullptr}, {"visibility", "public"},  {"created_at", localIso(now)}};
    const Json content = {{"msgtype", "m.text"},
                          {"body", text},
                          {"formatted_body", htmlBody(text)},
                          {"format", "org.matrix.custom.html"},
                          {"attachments", attachments},
                          {"media_urls", urls},
                          {"visibility", "public"},
                          {"tags", Json::array()},
                          {"hashtags", Json::array()},
                          {"mentions", Json::array()},
                          {"author_id", author.id},
                          {"author_name", author.displayName},
                          {"created_at", now},
                          {"created_at_iso", localIso(now)},
                          {"im.veska.post", nested}};
    // The type asks for level 100, which powerLevels gives to the owner alone, so the author must
    // be the user the wall was made for.
    sendEvent(state, wall, author.id, {"app.social.post", content, std::nullopt, "", ""});
}

// A story of the author shown for a day from now, a caption on a gradient as the app writes it.
void postStory(ServerState& state, Room& room, const User& author, const std::string& caption, const std::string& gradient)
{
    const qint64 created = state.ids.nowMs();
    // A story created at 1000 expires at 86401000. The expiry is only written into the content;
    // nothing here removes the event.
    const qint64 expires = created + kStoryLifetimeMs;
    const Json content = {{"msgtype", "m.text"},
                          {"body", "[Story 24h] " + caption},
                          {"media_type", "m.text"},
                          {"url", gradient},
                          {"media_url", gradient},
                          {"caption", caption},
                          {"background_color", "#1E1E2E"},
                          {"author_id", author.id},
                          {"author_name", author.displayName},
                          {"created_at", created},
                          {"expires_at", expires},
                          {"expires_at_iso", localIso(expires)},
                          {"im.veska.story",
                           {{"media_url", gradient},
                            {"caption", caption},
                            {"author_id", author.id},
                            {"author_name", author.displayName},
                            {"author_avatar", nullptr},
                            {"created_at", localIso(created)},
                            {"expires_at", localIso(expires)}}}};
    sendEvent(state, room, author.id, {"app.social.story", content, std::nullopt, "", ""});
}

// Actor and target are the same user, which makes it a plain join. It needs a public join rule or
// an earlier invitation.
void joinSelf(ServerState& state, Room& room, const std::string& userId)
{
    changeMembership(state, room, userId, userId, "join");
}

// The follower in the owner's wall and story room, recorded as following him.
void follow(ServerState& state, const std::string& follower, const std::string& owner, Room& wall, Room& stories)
{
    // No invitation precedes these joins, since both recipes set the join rule to public.
    joinSelf(state, wall, follower);
    joinSelf(state, stories, follower);
    const std::string at = nowIso(state);
    const Json entry = {{"public_room_id", wall.id},
                        {"story_room_id", stories.id},
                        {"public_alias", aliasOf(state, kPublic, owner)},
                        {"story_alias", aliasOf(state, kStory, owner)},
                        {"followed_at", at}};
    // Writes the whole record instead of adding to it, so afterwards it names this owner only.
    state.accounts.require(follower).accountData["app.social.following"] = {
        {{"following", {{owner, entry}}}, {"updated_at", at}}, state.advance()};
}

// The friend reads the user's friends room and is one of his accepted friends.
void befriend(ServerState& state, const std::string& userId, const std::string& friendId)
{
    Room& friends = socialRoom(state, kFriends, userId);
    // The friends room has no public join rule, so the owner's invitation has to come before the
    // friend's join. The friendship is then recorded in the account data of userId alone.
    changeMembership(state, friends, userId, friendId, "invite");
    joinSelf(state, friends, friendId);
    state.accounts.require(userId).accountData["im.veska.social.friends"] = {
        {{"accepted_friends", {friendId}}, {"updated_at", nowIso(state)}}, state.advance()};
}

// A one-to-one room the sender made for the receiver, as the app's friend request makes it, not yet answered.
std::string requestFriendship(ServerState& state, const std::string& sender, const std::string& receiver)
{
    const Json request = {{"preset", "trusted_private_chat"},
                          {"is_direct", true},
                          {"invite", {receiver}},
                          {"initial_state",
                           {initialEvent("m.room.encryption", {{"algorithm", "m.megolm.v1.aes-sha2"}}),
                            initialEvent("m.room.history_visibility", {{"history_visibility", "shared"}})}}};
    const std::string roomId = createRoom(state, sender, request);
    // "m.direct" maps a user to a list of rooms, hence the array around the single id. Only the
    // sender gets the entry; the receiver has just the invitation.
    state.accounts.require(sender).accountData["m.direct"] = {{{receiver, {roomId}}}, state.advance()};
    return roomId;
}

} // namespace

// Looks up two accounts and creates the third. The room references are used after further rooms
// have been created, so the room store must keep its rooms in place as it grows.
std::vector<std::string> seedSocialDemo(ServerState& state)
{
    User& dung = createAccount(state, "dung", state.options.demoPassword);
    dung.displayName = "Phạm Quốc Dũng";
    const User& an = state.accounts.require(state.userId("an"));
    const User& binh = state.accounts.require(state.userId("binh"));

    Room& anWall = socialRoom(state, kPublic, an.id);
    // No story is posted here, but the call still puts story_room_id into an's record.
    socialRoom(state, kStory, an.id);
    postOnWall(state, anWall, an, "Tuần này phòng Kinh doanh đã vượt chỉ tiêu quý. Cảm ơn cả nhóm!");

    Room& binhWall = socialRoom(state, kPublic, binh.id);
    Room& binhStories = socialRoom(state, kStory, binh.id);
    postOnWall(state, binhWall, binh, "Chào mọi người, đây là bức tường của mình trên mạng nội bộ.");
    // The picture is stored while the arguments are evaluated, so the post names a media id that
    // already exists.
    postOnWall(state, binhWall, binh, "Ảnh buổi họp tổng kết chiều nay.", {storeDemoPicture(state, binh.id, "hop-tong-ket.png")});
    postStory(state, binhStories, binh, "Chúc cả nhà một ngày làm việc vui vẻ!", "gradient:#FF512F,#DD2476");
    follow(state, an.id, binh.id, binhWall, binhStories);

    befriend(state, an.id, binh.id);
    // No joinSelf follows, which leaves the receiver invited and the request open.
    const std::string request = requestFriendship(state, dung.id, an.id);

    return {"demo social: walls of an " + anWall.id + " and binh " + binhWall.id + " (an follows binh)",
            "demo social: binh's story, binh is an's friend, dung's friend request " + request + " waits for an"};
}

} // namespace tessaly::devserver
