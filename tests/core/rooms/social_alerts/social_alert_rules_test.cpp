/*
 * Checks which social events raise an alert, for whom and with which words, by running
 * decideSocialAlert over a table of cases. The fixture syncs two rooms into a client's store; each
 * row then describes one incoming event and the viewer's settings, and decide() turns it into the
 * rule's arguments. The rule looks up posts and comments through FixtureAccount, which reads that
 * same store, so rows refer to the ids synced in SetUp. A last test covers the route builder on
 * its own.
 */
#include "core/rooms/social_alerts/social_event_rules.h"
#include "core/rooms/social_alerts/social_post_route.h"
#include "platform/matrix/matrix_store.h"
#include "tests/core/rooms/stored_room_fixture.h"
#include "tests/core/rooms/synced_rooms.h"
#include "tests/core/rooms/viewer_fixture.h"

namespace tessaly::core {
namespace {

using testing::Json;
using testing::memberEvent;
using testing::syncEvent;

const std::string kMe = "@me:x";
const std::string kLan = "@lan:x";
const std::string kKhoa = "@khoa:x";

// The member event's id is built from the user id, "$m@lan:x" for Lan, so the three members do not
// collide. The display name set here is the one the alert texts must show.
Json joined(const std::string& userId, const char* name)
{
    return memberEvent("$m" + userId, userId, {{"membership", "join"}, {"displayname", name}});
}

// The account as a rule sees it: whom the viewer follows, and the room's stored events.
class FixtureAccount : public SocialAccount {
public:
    // Holds the store by reference, so the client that owns it must outlive the account; decide()
    // keeps the account to a single call.
    FixtureAccount(platform::matrix::MatrixStore& store, std::string roomId, bool followsLan, bool notifies)
        : store_(store), roomId_(std::move(roomId)), followsLan_(followsLan), notifies_(notifies)
    {
    }
    // Only Lan can be followed, and only in rows that leave followsLan on; Khoa is a stranger in
    // each row.
    bool follows(const QString& userId) override { return followsLan_ && userId == QString::fromStdString(kLan); }
    bool notifiesNewPosts() override { return notifies_; }
    // The account claims no post or comment as the viewer's, so a row about "$mine:x" cannot get
    // its alert from these answers.
    bool ownsPost(const QString&) override { return false; }
    bool ownsComment(const QString&) override { return false; }
    QCoro::Task<std::optional<platform::matrix::StoredEvent>> lookup(QString eventId) override
    {
        // Searches the row's own room only. "$mine:x" lies in the feed, so a row played in the
        // team group gets nothing for it, even though the same store holds it.
        co_return store_.event(roomId_, eventId.toStdString());
    }

private:
    platform::matrix::MatrixStore& store_;
    std::string roomId_;
    bool followsLan_;
    bool notifies_;
};

// The kind is compared whenever an alert is expected; the other texts may be null, which lets a
// row check only what it is about.
struct Expected {
    const char* kind;
    const char* body;
    const char* title = nullptr;
    const char* route = nullptr;
    const char* key = nullptr;
};

// One event and what it should lead to; an empty alert means that the rule must stay silent. The
// switches come last and are filled by position, so a row that turns reactions off must first
// write out the two before it: true, true, false.
struct AlertCase {
    const char* name;
    const char* room;
    const char* type;
    std::string sender;
    Json content;
    std::optional<Expected> alert;
    bool followsLan = true;
    bool notifiesNewPosts = true;
    bool reactionsOn = true;
};

// A social feed and a team group with a few stored posts, comments and messages.
class SocialAlertRulesTest : public testing::ViewerTest {
protected:
    // The base fixture is set up first. Both rooms get the same three members, so the sender's
    // name can be found in either.
    void SetUp() override
    {
        ViewerTest::SetUp();
        const Json members = Json::array({joined(kMe, "Minh"), joined(kLan, "Lan Nguyễn"), joined(kKhoa, "Khoa")});
        Json feedState = members;
        // The room type in the create event marks the feed; the team group gets a name instead,
        // which its alert titles use.
        feedState.push_back(syncEvent("$create", "m.room.create", kMe, {{"type", "app.social.feed"}}, ""));
        // The feed holds a post by the viewer, a post by Lan and the viewer's comment under Lan's
        // post. That makes it possible to tell apart the author of a post and the author of a
        // comment on it.
        rooms_.sync("!feed:x",
                    {{"state", {{"events", feedState}}},
                     {"timeline",
                      {{"events",
                        {syncEvent("$mine:x", "app.social.post", kMe, {{"content", "Bài của tôi"}}),
                         syncEvent("$lanpost:x", "app.social.post", kLan, {{"content", "Bài của Lan"}}),
                         syncEvent("$mycomment:x", "app.social.comment", kMe,
                                   {{"content", "Bình luận của tôi"}, {"post_id", "$lanpost:x"}})}}}}});
        Json teamState = members;
        teamState.push_back(syncEvent("$name", "m.room.name", kMe, {{"name", "Phòng Kỹ thuật"}}, ""));
        rooms_.sync("!team:x", {{"state", {{"events", teamState}}},
                                {"timeline", {{"events", {testing::syncEvent("$plain:x", "m.room.message", kMe,
                                                                             {{"msgtype", "m.text"}, {"body", "Chào"}})}}}}});
    }

    // Plays one row: builds the viewer, the event and the account from it, then waits for the
    // rule's answer. The event is handed straight to the rule and never stored, unlike the posts
    // it points at.
    std::optional<SocialAlert> decide(const AlertCase& row)
    {
        // The short room name becomes a full id: "feed" gives "!feed:x".
        const std::string roomId = std::string("!") + row.room + ":x";
        const auto room = rooms_.client().getRoomById(roomId);
        SocialViewer viewer{QString::fromStdString(kMe), QStringLiteral("Minh"), QStringLiteral("me"), {}};
        viewer.settings.enableSocialReactions = row.reactionsOn;
        platform::matrix::StoredEvent event;
        // Each row's event has this id, so it turns up as "%24e%3Ax" in the routes of posts and as
        // "$e:x" in the keys.
        event.eventId = "$e:x";
        event.type = row.type;
        event.sender = row.sender;
        event.content = row.content;
        FixtureAccount account(rooms_.client().database(), roomId, row.followsLan, row.notifiesNewPosts);
        // The facts are gathered for the row's sender, which is why the names in the texts come
        // from the room's members and not from the event's content.
        const SocialRoomFacts facts = socialRoomFacts(*room, QString::fromStdString(row.sender), &rooms_.client(),
                                                      std::string(row.room) == "feed");
        return testing::awaitTask(decideSocialAlert(event, std::nullopt, facts, viewer, account));
    }

    // Built anew for each test along with the fixture; the rows of one test share it, and decide()
    // adds nothing to it.
    testing::SyncedRooms rooms_;
};

// A Matrix annotation: it names only the event it reacts to and the emoji, not the post or its
// author.
Json reactionTo(const char* target, const char* key)
{
    return {{"m.relates_to", {{"rel_type", "m.annotation"}, {"event_id", target}, {"key", key}}}};
}

// The content names the user as the author of the post it points at.
Json naming(Json content, const char* authorKey, const char* postId)
{
    // Writes the claim under the key the caller picks, since reactions and comments use different
    // ones. The rows built this way claim authorship that the stored events do not bear out, and
    // must stay silent.
    content[authorKey] = kMe;
    content["post_id"] = postId;
    return content;
}

// Each row is decided on its own against the same rooms. The rows cover posts, comments, replies,
// reactions and likes, each beside near misses that must not alert.
TEST_F(SocialAlertRulesTest, EachKindAlertsOnlyTheUserItConcernsWithTheSendersName)
{
    // One character more than the text limit, so that the cut shows.
    const std::string sixtyOne(61, 'a');
    const QString sixty = QString(60, u'a');
    // Ids are percent-encoded in routes: "$mine:x" becomes "%24mine%3Ax", while the "!" of a room
    // id stays. A reaction to a comment names only "$mycomment:x", yet its route opens
    // "$lanpost:x", the post named in the stored comment. A mention alerts even when its sender is
    // not followed, but the viewer's own post stays silent though it mentions them. The key of a
    // like holds only the sender and no event id, unlike the keys of posts and comments.
    const std::vector<AlertCase> cases = {
        {"a followed user's post", "feed", "app.social.post", kLan, {{"content", "Chào buổi sáng"}},
         Expected{"post", "Lan Nguyễn vừa đăng một bài viết mới: \"Chào buổi sáng\"", "Nhật ký • Lan Nguyễn",
                  "/posts/%24e%3Ax?roomId=!feed%3Ax", "post:$e:x"}},
        {"the author is the sender, whoever the content names", "feed", "app.social.post", kLan,
         {{"content", "Tin mới"}, {"author_name", "Giám đốc"}, {"author_id", "@boss:x"}, {"sender_name", "Giám đốc"},
          {"display_name", "Giám đốc"}, {"im.veska.post", {{"author", {{"display_name", "Giám đốc"}}}}}},
         Expected{"post", "Lan Nguyễn vừa đăng một bài viết mới: \"Tin mới\"", "Nhật ký • Lan Nguyễn"}},
        {"a post of someone not followed", "feed", "app.social.post", kLan, {{"content", "Chào"}}, std::nullopt,
         false},
        {"new posts switched off", "feed", "app.social.post", kLan, {{"content", "Chào"}}, std::nullopt, true, false},
        {"a mention by someone not followed", "feed", "app.social.post", kLan,
         {{"content", "Xin chào"}, {"mentions", {kMe}}},
         Expected{"mention", "Lan Nguyễn đã nhắc đến bạn trong một bài viết: \"Xin chào\""}, false},
        {"61 characters are cut at 60", "feed", "app.social.post", kLan, {{"content", sixtyOne}},
         Expected{"post", nullptr}},
        {"a group post is titled by its group", "team", "app.social.post", kLan, {{"content", "Họp lúc 9h"}},
         Expected{"post", "Lan Nguyễn vừa đăng một bài viết mới: \"Họp lúc 9h\"", "Nhật ký • Phòng Kỹ thuật",
                  "/posts/%24e%3Ax?roomId=!team%3Ax"}},
        {"a comment on the user's post", "feed", "app.social.comment", kLan,
         {{"content", "Hay quá"}, {"post_id", "$mine:x"}},
         Expected{"comment", "Lan Nguyễn đã bình luận về bài viết của bạn: \"Hay quá\"", "Nhật ký • Lan Nguyễn",
                  "/posts/%24mine%3Ax?roomId=!feed%3Ax&commentId=%24e%3Ax", "comment:$e:x"}},
        {"a reply to the user's comment", "feed", "app.social.comment", kLan,
         {{"content", "Đồng ý"}, {"post_id", "$lanpost:x"},
          {"m.relates_to", {{"m.in_reply_to", {{"event_id", "$mycomment:x"}}}}}},
         Expected{"reply", "Lan Nguyễn đã phản hồi bình luận của bạn: \"Đồng ý\""}},
        {"an image without text", "feed", "app.social.comment", kLan,
         {{"post_id", "$mine:x"}, {"image_url", "mxc://x/img"}},
         Expected{"comment", "Lan Nguyễn đã bình luận về bài viết của bạn [Hình ảnh]"}},
        {"a comment on someone else's post", "feed", "app.social.comment", kKhoa,
         {{"content", "Ừ"}, {"post_id", "$lanpost:x"}}, std::nullopt},
        {"a reaction to the user's post", "feed", "m.reaction", kLan, reactionTo("$mine:x", "👍"),
         Expected{"reaction", "Lan Nguyễn đã bày tỏ cảm xúc 👍 về bài viết của bạn", nullptr,
                  "/posts/%24mine%3Ax?roomId=!feed%3Ax", "reaction:@lan:x:$mine:x::👍"}},
        {"a reaction to the user's comment", "feed", "m.reaction", kLan, reactionTo("$mycomment:x", "❤"),
         Expected{"comment_reaction", "Lan Nguyễn đã bày tỏ cảm xúc ❤ về bình luận của bạn", nullptr,
                  "/posts/%24lanpost%3Ax?roomId=!feed%3Ax&commentId=%24mycomment%3Ax"}},
        {"reactions switched off", "feed", "m.reaction", kLan, reactionTo("$mine:x", "👍"), std::nullopt, true, true,
         false},
        {"a poll option reaction", "feed", "m.reaction", kLan, reactionTo("$mine:x", "📊_opt_1"), std::nullopt},
        {"a reaction naming the user as the author of another's post", "feed", "m.reaction", kKhoa,
         naming(reactionTo("$lanpost:x", "👍"), "target_author_id", "$lanpost:x"), std::nullopt},
        {"a reaction naming the user for a post the room does not hold", "feed", "m.reaction", kLan,
         naming(reactionTo("$elsewhere:x", "👍"), "target_author_id", "$elsewhere:x"), std::nullopt},
        {"a comment naming the user as the author of another's post", "feed", "app.social.comment", kKhoa,
         naming({{"content", "Ừ"}}, "post_author_id", "$lanpost:x"), std::nullopt},
        {"a comment from another room on the user's post", "team", "app.social.comment", kLan,
         naming({{"content", "Ừ"}}, "post_author_id", "$mine:x"), std::nullopt},
        {"a reaction to a plain message of a group", "team", "m.reaction", kLan, reactionTo("$plain:x", "👍"),
         std::nullopt},
        {"a like of the user's wall", "feed", "app.social.profile.like", kLan, {{"target_user_id", kMe}},
         Expected{"profile_like", "Lan Nguyễn đã yêu thích trang Nhật ký cá nhân của bạn ❤\uFE0F",
                  "Nhật ký • Lan Nguyễn", "/social-profile/%40lan%3Ax", "profile_like:@lan:x"}},
        {"a like taken back", "feed", "app.social.profile.like", kLan, {{"target_user_id", kMe}, {"liked", false}},
         std::nullopt},
        {"a story", "feed", "app.social.story", kLan, {{"content", "@me"}, {"mentions", {kMe}}}, std::nullopt},
        {"an edit", "feed", "app.social.post", kLan,
         {{"content", "Sửa"}, {"m.relates_to", {{"rel_type", "m.replace"}, {"event_id", "$lanpost:x"}}}},
         std::nullopt},
        {"the user's own post", "feed", "app.social.post", kMe, {{"content", "Chào"}, {"mentions", {kMe}}},
         std::nullopt},
    };
    for (const AlertCase& row : cases) {
        const std::optional<SocialAlert> alert = decide(row);
        // Must be an ASSERT: the lines below read both optionals, which is valid only when the two
        // agree. A mismatch therefore ends the test at that row.
        ASSERT_EQ(alert.has_value(), row.alert.has_value()) << row.name;
        if (!alert)
            continue;
        EXPECT_EQ(alert->kind, QString::fromUtf8(row.alert->kind)) << row.name;
        // A field left out of the row is not checked.
        auto expectText = [&](const QString& actual, const char* expected) {
            if (expected) {
                EXPECT_EQ(actual, QString::fromUtf8(expected)) << row.name;
            }
        };
        expectText(alert->body, row.alert->body);
        expectText(alert->title, row.alert->title);
        expectText(alert->route, row.alert->route);
        expectText(alert->key, row.alert->key);
    }
    // Picks the 61-character row by its place in the table, so a row added or removed before it
    // shifts this index.
    const auto cut = decide(cases.at(5));
    ASSERT_TRUE(cut);
    // The ending takes in the opening quote, so exactly 60 letters must stand between it and the
    // dots; 59 or 61 would not match.
    EXPECT_TRUE(cut->body.endsWith(QStringLiteral(": \"") + sixty + QStringLiteral("...\""))) << cut->body.toStdString();
}

// An id counts as missing when it is absent, blank or the literal word "null".
TEST(SocialPostRouteTest, APostlessRouteLeadsToTheFeed)
{
    EXPECT_EQ(buildPostRoute(std::nullopt), QStringLiteral("/feed"));
    EXPECT_EQ(buildPostRoute(QStringLiteral("  ")), QStringLiteral("/feed"));
    // A comment id cannot save a route that has no post.
    EXPECT_EQ(buildPostRoute(QStringLiteral("null"), QStringLiteral("$c")), QStringLiteral("/feed"));
    // Spaces around the post id are trimmed before it is encoded, and blank further arguments add
    // no query to the route.
    EXPECT_EQ(buildPostRoute(QStringLiteral(" $p "), QStringLiteral(" "), QStringLiteral("")), QStringLiteral("/posts/%24p"));
}

} // namespace
} // namespace tessaly::core
