/*
 * Plays whole social exchanges between two account processes and a matrix-nio colleague on one
 * homeserver, then checks what each account's timeline shows. The accounts are driven by JSON
 * commands through run(), and the ids in the answers become the arguments of later commands. The
 * colleague's events go through playSocialPeer, which hands back ids in the same way. Order
 * matters: accounts sign up, learn their rooms and see each other as members before anything is
 * sent. A timeline is then asked for with the events it must wait for, so the checks don't race
 * the sync.
 */
#include "tests/core/social/social_peer_plays.h"
#include "tests/platform/matrix/e2ee_peer_process.h"
#include "tests/platform/matrix/test_homeserver.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace tessaly::testing {
namespace {

using Json = nlohmann::ordered_json;

// Two accounts of ours, each its own process with its own data, preferences and keyring, and a matrix-nio
// colleague, on the development homeserver.
class SocialTwoAccountsTest : public ::testing::Test {
protected:
    static constexpr const char* kPassword = "pw-social-account";

    // A missing homeserver or matrix-nio skips the test instead of failing it. GTEST_SKIP returns
    // from here, so first_ and second_ stay null, and GoogleTest then doesn't run the test body
    // that dereferences them.
    void SetUp() override
    {
        if (server_.skipReason())
            GTEST_SKIP() << *server_.skipReason();
        ASSERT_FALSE(server_.url().isEmpty());
        if (const auto missing = peerUnavailable(PeerProgram::nio))
            GTEST_SKIP() << *missing;
        // The name picks the folder, so the two must differ or both processes would share data and
        // keyring.
        first_ = account("first");
        second_ = account("second");
    }

    // A process of its own under a folder of its own, with a session bus and keyring of its own.
    std::unique_ptr<E2eePeer> account(const QString& name)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The rest of the environment is inherited, but neither of these two: with the outer bus
        // address the process could reach the session bus, and through it the keyring, of whoever
        // runs the test.
        environment.remove("DBUS_SESSION_BUS_ADDRESS");
        environment.remove("TESSALY_SESSION_BUS_READY");
        const QDir home(homes_.path());
        // For account("first"), XDG_DATA_HOME becomes first/data under the temporary folder and
        // TESSALY_KEYRING_DATA becomes first/keyring.
        const std::pair<const char*, const char*> folders[] = {{"XDG_DATA_HOME", "data"},
                                                               {"XDG_CONFIG_HOME", "config"},
                                                               {"XDG_CACHE_HOME", "cache"},
                                                               {"XDG_RUNTIME_DIR", "runtime"},
                                                               {"TESSALY_KEYRING_DATA", "keyring"}};
        for (const auto& [variable, folder] : folders) {
            const QString path = home.filePath(name + u'/' + QLatin1String(folder));
            // A folder that already exists is kept with its content, which lets a second call with
            // the same name reopen the same account.
            QDir().mkpath(path);
            // XDG_RUNTIME_DIR has to be accessible to its owner alone; the other folders simply
            // get the same mode.
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            environment.insert(QLatin1String(variable), path);
        }
        // The session bus program is what gets started; the account program is its single
        // argument.
        return std::make_unique<E2eePeer>(QStringLiteral(TESSALY_WITH_SESSION_BUS_PATH),
                                          QStringList{QStringLiteral(TESSALY_SOCIAL_ACCOUNT_PATH)}, environment);
    }

    // Sends one command and returns its answer even when it failed. The check is an EXPECT because
    // an ASSERT can't be used in a function that returns a value, so the test goes on after a
    // failure. Callers read ids with an empty default and stop at their own ASSERT on emptiness.
    static Json run(E2eePeer& peer, Json command)
    {
        const Json answer = peer.run(command);
        EXPECT_TRUE(ok(answer)) << command.dump();
        return answer;
    }

    static std::string idOf(E2eePeer& peer, Json command) { return run(peer, std::move(command)).value("id", ""); }

    // Returns the full user id from the answer, as the localpart is made unique here and the
    // caller knows only its prefix. Empty when registration failed.
    std::string signUp(E2eePeer& peer, const char* name)
    {
        return run(peer, {{"command", "register"}, {"url", server_.url().toString().toStdString()},
                          {"user", uniqueLocalpart(name)}, {"password", kPassword}})
            .value("user_id", "");
    }

    // The room id of one of the account's own partitions; the tests use "public", "friends" and
    // "story". Empty when the command failed.
    static std::string roomOf(E2eePeer& peer, const char* partition)
    {
        return run(peer, {{"command", "room"}, {"partition", partition}}).value("room_id", "");
    }

    // The result points into the given timeline, so a caller that reads the post must keep the
    // timeline in a variable. Passing a temporary is fine only for comparing with null.
    static const Json* postIn(const Json& timeline, const std::string& id)
    {
        // at() throws on a missing key, so an answer without posts, such as a failed one, is
        // turned into null first.
        if (!timeline.contains("posts"))
            return nullptr;
        for (const Json& post : timeline.at("posts")) {
            if (post.value("id", "") == id)
                return &post;
        }
        return nullptr;
    }

    // Members are destroyed in reverse order: the two processes go before the folders they write
    // to and the homeserver they talk to.
    TestHomeserver server_;
    QTemporaryDir homes_;
    std::unique_ptr<E2eePeer> first_;
    std::unique_ptr<E2eePeer> second_;
};

// The first account is the author. The second and the colleague act on one public post, and the
// author's timeline must sort each act into the right place. At the end the roles turn: the second
// reads the author's friends post.
TEST_F(SocialTwoAccountsTest, AFriendsCommentsReactionsVoteAnswerAndStoryReachTheAuthorAndTheFriendReadsTheFriendsPost)
{
    const std::string first = signUp(*first_, "an");
    const std::string second = signUp(*second_, "binh");
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    const QString colleagueLocalpart = QString::fromStdString(uniqueLocalpart("lan"));
    const std::string colleague = registerPeerAccount(server_.url().toString(), colleagueLocalpart, kPeerPassword).toStdString();
    ASSERT_FALSE(colleague.empty());

    const std::string wall = roomOf(*first_, "public");
    const std::string friends = roomOf(*first_, "friends");
    const std::string stories = roomOf(*second_, "story");
    // The wall and the friends room are the first account's, the story room is the second's. An
    // empty id here would only surface later as a confusing wait.
    ASSERT_FALSE(wall.empty() || friends.empty() || stories.empty());

    // Friends both ways, each following the other; the second joins the friends timeline he was invited to.
    run(*first_, {{"command", "befriend"}, {"user", second}});
    run(*second_, {{"command", "befriend"}, {"user", first}});
    run(*first_, {{"command", "follow"}, {"user", second}});
    run(*second_, {{"command", "follow"}, {"user", first}});
    run(*second_, {{"command", "join"}, {"room_id", friends}});
    // Each sender knows the other is there before it encrypts for the room.
    run(*first_, {{"command", "await_member"}, {"room_id", friends}, {"user", second}});
    run(*second_, {{"command", "await_member"}, {"room_id", stories}, {"user", first}});

    // One post carries both a poll and an event, so the vote and the event answer below land on
    // the same id as the reactions and must be told apart from them.
    const Json published = run(*first_, {{"command", "publish"}, {"content", "Tiệc cuối năm"}, {"visibility", "PUBLIC"},
                                         {"poll", {{"question", "Món chính?"}, {"options", {"Lẩu", "Nướng"}}}},
                                         {"event", {{"title", "Tiệc"}, {"date", "2026-12-30"}}}});
    const std::string post = published.value("id", "");
    // The visibility alone picks the room: PUBLIC goes to the wall, CLOSE_FRIENDS below to the
    // friends room.
    EXPECT_EQ(published.value("room_id", ""), wall);
    const Json sealed = run(*first_, {{"command", "publish"}, {"content", "Chỉ bạn bè"}, {"visibility", "CLOSE_FRIENDS"}});
    const std::string friendsPost = sealed.value("id", "");
    EXPECT_EQ(sealed.value("room_id", ""), friends);
    // Sent before the second account acts, since its reaction and its reply both need this
    // comment's id.
    const std::string ownComment = idOf(*first_, {{"command", "comment"}, {"post_id", post}, {"room_id", wall}, {"text", "Góp ý nhé"}});
    ASSERT_FALSE(post.empty() || friendsPost.empty() || ownComment.empty());

    const Json onPost = {{"post_id", post}, {"room_id", wall}};
    // The base is taken by value, so onPost stays unchanged from one command to the next.
    const auto with = [](Json base, const Json& more) {
        base.update(more);
        return base;
    };
    const std::string comment = idOf(*second_, with(onPost, {{"command", "comment"}, {"text", "Hay quá"}}));
    run(*second_, with(onPost, {{"command", "react"}, {"key", "❤️"}, {"target", post}}));
    // The post id still names the post while the target is the comment, so this thumb must count
    // for the comment and not for the post.
    run(*second_, with(onPost, {{"command", "react"}, {"key", "👍"}, {"target", ownComment}, {"comment_id", ownComment}}));
    // Options count from zero: 1 is "Nướng", and it comes back below under the key "1" in votes.
    run(*second_, with(onPost, {{"command", "vote"}, {"option", 1}}));
    run(*second_, with(onPost, {{"command", "rsvp"}, {"answer", "going"}}));
    // The reply is the second's last event on the wall: once it arrived, all before it did.
    const std::string reply = idOf(*second_, with(onPost, {{"command", "comment"}, {"reply_to", ownComment}, {"text", "Đồng ý"}}));
    const std::string story = idOf(*second_, {{"command", "story"}, {"caption", "Biển"}, {"media", "mxc://localhost/sea"}});
    ASSERT_FALSE(comment.empty() || reply.empty() || story.empty());

    // The second event carries the author's user id in its text and answers no comment, which must
    // make it a mention. The returned ids follow the order of the events, so played[1] is that
    // comment.
    const QStringList played = playSocialPeer(
        server_.url().toString(), colleagueLocalpart, {QString::fromStdString(wall)},
        Json::array({{{"room", wall}, {"type", "m.reaction"},
                      {"content", {{"post_id", post}, {"m.relates_to", {{"rel_type", "m.annotation"}, {"event_id", post}, {"key", "😂"}}}}}},
                     {{"room", wall}, {"type", "app.social.comment"},
                      {"content", {{"body", "nhờ " + first}, {"content", "nhờ " + first}, {"post_id", post},
                                   {"m.relates_to", {{"event_id", post}}}}}}}));
    ASSERT_EQ(played.size(), 2);
    const std::string mention = played[1].toStdString();

    // Each awaited entry is a room and an event id. The reply and the mention are the last wall
    // events of their senders; the story needs its own entry because it lives in another room,
    // about which the wall says nothing.
    const Json timeline = run(*first_, {{"command", "timeline"}, {"await", Json::array({Json::array({wall, reply}), Json::array({stories, story}), Json::array({wall, mention})})}});
    const Json* shown = postIn(timeline, post);
    ASSERT_NE(shown, nullptr) << timeline.dump();
    EXPECT_EQ((*shown)["reactors"], nlohmann::json({{second, "❤️"}, {colleague, "😂"}})) << "one reaction per user";
    // The heart and the colleague's laugh make two; the second's thumb went to the comment.
    EXPECT_EQ((*shown)["likes"], 2) << "votes and answers are no reactions";
    EXPECT_EQ((*shown)["votes"], nlohmann::json({{"1", {second}}}));
    EXPECT_EQ((*shown)["going"], Json::array({second}));
    // The author's own comment, the second's comment, the reply and the mention: replies count
    // too.
    EXPECT_EQ((*shown)["comments"], 4);
    EXPECT_NE(postIn(timeline, friendsPost), nullptr);

    // Comments under the right post, the reply pointing at the comment it answers.
    std::vector<std::string> comments;
    // Each comment is flattened to id<author<reply_to, so one that answers nothing ends in '<'.
    // Sorted lists are compared whole, so a missing, extra or doubled comment fails.
    for (const Json& c : timeline["comments"].value(post, Json::array())) {
        comments.push_back(c.value("id", "") + '<' + c.value("author", "") + '<' + c.value("reply_to", ""));
        if (c.value("id", "") == ownComment) {
            EXPECT_EQ(c["likes"], 1);
        }
    }
    std::vector<std::string> expectedComments = {ownComment + '<' + first + '<', comment + '<' + second + '<',
                                                 reply + '<' + second + '<' + ownComment, mention + '<' + colleague + '<'};
    std::sort(comments.begin(), comments.end());
    std::sort(expectedComments.begin(), expectedComments.end());
    EXPECT_EQ(comments, expectedComments);
    EXPECT_FALSE(timeline["comments"].contains(friendsPost));

    // Sends within one millisecond tie, and the order of ties is free.
    std::vector<std::string> notifications;
    for (const Json& n : timeline["notifications"])
        notifications.push_back(n.value("type", "") + '>' + n.value("post_id", "") + '>' + n.value("comment_id", "") + '>' + n.value("actor", ""));
    // A reaction to the post has no comment id, hence the double '>'. Each act gives one entry:
    // the reply and the mention don't also appear as plain comments, and the author's own comment,
    // the vote and the event answer give none.
    std::vector<std::string> expected = {
        "comment>" + post + '>' + comment + '>' + second,
        "reply>" + post + '>' + reply + '>' + second,
        "mention>" + post + '>' + mention + '>' + colleague,
        "reaction>" + post + ">>" + second,
        "reaction>" + post + ">>" + colleague,
        "comment_reaction>" + post + '>' + ownComment + '>' + second,
    };
    std::sort(notifications.begin(), notifications.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(notifications, expected);

    // The answers come as plain JSON, whose objects compare regardless of key order.
    EXPECT_EQ(timeline["stories"],
              nlohmann::json::array({{{"id", story}, {"author", second}, {"caption", "Biển"}, {"is_me", false}}}));

    // The friend's own device opens the friends post with the keys the author's device shared.
    const Json friendsView = run(*second_, {{"command", "timeline"}, {"await", Json::array({Json::array({friends, friendsPost})})}});
    // The whole list is compared, so another post reported as sealed would fail as well.
    EXPECT_EQ(friendsView["sealed"], nlohmann::json::array({friendsPost})) << "the friends post travelled encrypted";
    const Json* opened = postIn(friendsView, friendsPost);
    ASSERT_NE(opened, nullptr) << friendsView.dump();
    EXPECT_EQ((*opened)["content"], "Chỉ bạn bè");
    EXPECT_EQ((*opened)["author"], first);
    EXPECT_EQ((*opened)["room_id"], friends);
}

// The colleague builds a room that looks like the company feed and puts moderation orders in it.
// The accounts must ignore them, both while running and when the first reads its stored rooms
// again.
TEST_F(SocialTwoAccountsTest, AColleaguesLookalikeFeedTakesNothingFromEitherAccountNorAfterARestart)
{
    const std::string first = signUp(*first_, "an");
    const std::string second = signUp(*second_, "binh");
    ASSERT_FALSE(first.empty() || second.empty());
    const QString colleagueLocalpart = QString::fromStdString(uniqueLocalpart("lan"));
    const std::string colleague = registerPeerAccount(server_.url().toString(), colleagueLocalpart, kPeerPassword).toStdString();
    ASSERT_FALSE(colleague.empty());
    const std::string wall = roomOf(*second_, "public");
    ASSERT_FALSE(roomOf(*first_, "public").empty() || wall.empty());
    run(*first_, {{"command", "follow"}, {"user", second}});
    // The first account has to be on the second's wall before the post is sent there, as its
    // timeline is what gets checked.
    run(*second_, {{"command", "await_member"}, {"room_id", wall}, {"user", first}});
    const std::string post = idOf(*second_, {{"command", "publish"}, {"content", "Bài của Bình"}, {"visibility", "PUBLIC"}});
    ASSERT_FALSE(post.empty());

    // Named and typed like the company feed, its snapshot takes the post down and bans the first account.
    const Json snapshot = {{"takedown_ids", {post}}, {"banned_social_users", {first}}, {"system_admins", {colleague}}};
    // "$0" stands for the room the first entry creates, so the snapshot becomes state of that very
    // room. The snapshot also lists the colleague as an administrator, so its only backing is its
    // own sender's claim.
    const QStringList forged = playSocialPeer(
        server_.url().toString(), colleagueLocalpart, {},
        Json::array({{{"create", "Bảng tin công ty"}, {"creation_type", "app.social.feed"},
                      {"body", {{"room_alias_name", "veska_social_feed_" + uniqueLocalpart("cty")}, {"invite", {first, second}}}}},
                     {{"room", "$0"}, {"type", "app.social.admin.config"}, {"state_key", ""}, {"content", snapshot}}}));
    ASSERT_EQ(forged.size(), 2);
    const std::string feed = forged[0].toStdString();
    // Both accounts in it, as an invitation taken unasked once left them.
    run(*first_, {{"command", "join"}, {"room_id", feed}});
    run(*second_, {{"command", "join"}, {"room_id", feed}});

    const Json awaited = {{"command", "timeline"}, {"await", Json::array({Json::array({wall, post})})}};
    EXPECT_NE(postIn(run(*first_, awaited), post), nullptr);
    EXPECT_NE(postIn(run(*second_, awaited), post), nullptr);
    // Seeing the post shows that the takedown had no effect; a new post id shows the same for the
    // ban.
    EXPECT_FALSE(idOf(*first_, {{"command", "publish"}, {"content", "Vẫn đăng được"}, {"visibility", "PUBLIC"}}).empty());

    // Started again on the same device data, the first account reads the rooms it stored. Closed as the
    // app closes: a killed one would leave its session bus behind, holding the test's output open.
    run(*first_, {{"command", "close"}});
    // Assigning directly would start the new process before the old object is gone, with both on
    // the same folders.
    first_.reset();
    first_ = account("first");
    // No address, user or password is given, so the session must come from what the account
    // stored.
    EXPECT_EQ(run(*first_, {{"command", "resume"}}).value("user_id", ""), first);
    EXPECT_NE(postIn(run(*first_, awaited), post), nullptr);
    EXPECT_FALSE(idOf(*first_, {{"command", "publish"}, {"content", "Sau khi mở lại"}, {"visibility", "PUBLIC"}}).empty());
}

} // namespace
} // namespace tessaly::testing
