/*
 * Publishes a friends post and a comment, edits both, deletes the comment, and checks each step
 * through an encrypting friend who reads the room. Before the post, two friends are brought to
 * different memberships: one joined, one gone. The friend's peer finds events by type and sender,
 * or by the event that an edit replaces, and reports the decrypted content together with a flag
 * for encryption. The order is fixed, since the comment, the edits and the deletion use ids
 * returned by earlier calls.
 */
#include "tests/core/social/social_nio_friend_fixture.h"

namespace tessaly::core {
namespace {

using SocialFriendsPostsTest = SocialNioFriendTest;

TEST_F(SocialFriendsPostsTest, AFriendsPostReachesEveryFriendAndOnlyEncrypted)
{
    // Both are friends; the nio friend is in the room, the colleague left it.
    const Json friends = {{"accepted_friends", {friendId_.toStdString(), peerId.toStdString()}}};
    // Writing the list directly makes both accounts friends without acceptFriendSharing, which
    // would also invite and follow them.
    awaitTask(client().api()->setAccountData(own.toStdString(), "im.veska.social.friends", friends));
    ASSERT_TRUE(testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced,
                                   [] { return MatrixSocialService::getConnectedFriendIds().size() == 2; }));
    const QString room = QString::fromStdString(awaitTask(social().ensureMySocialRoom(true, QStringLiteral("friends"))).value_or(""));
    ASSERT_FALSE(room.isEmpty());
    ASSERT_TRUE(friendJoins(room));
    awaitTask(client().api()->invite(room.toStdString(), peerId.toStdString()));
    peerJoins(room);
    // Joining and then leaving gives the colleague the membership "leave", not none at all; this
    // is the state from which he must be invited again at the end.
    EXPECT_TRUE(testing::nioPeerSucceeded(testing::runNioPeer(nioArgs("leave", peerLocalpart, {room}))));
    const auto membershipOf = [](const platform::matrix::Room& r, const QString& user) {
        const auto member = r.memberState(user.toStdString());
        return member ? member->content.value("membership", "") : std::string();
    };
    // The client must know of his leaving before it publishes, or it would see no reason for a new
    // invitation.
    ASSERT_TRUE(clientSees(room, [&](const platform::matrix::Room& r) {
        return membershipOf(r, friendId_) == "join" && membershipOf(r, peerId) == "leave";
    }));

    // FOLLOWERS lands in the friends room. The content then states it twice: "friends_only" in the
    // plain visibility field and "FOLLOWERS" inside im.veska.post.
    const PostDto post =
        awaitTask(social().publishPost({.content = QStringLiteral("Chỉ bạn bè"), .visibility = PostVisibility::FOLLOWERS}));
    EXPECT_EQ(post.roomId(), room);
    EXPECT_EQ(post.visibility(), PostVisibility::FOLLOWERS);
    const QString comment =
        awaitTask(social().addComment(post.id(), std::nullopt, room, QStringLiteral("Kín thôi"))).value_or(QString());
    ASSERT_TRUE(comment.startsWith(u'$'));

    // Uses EXPECT because a fatal assertion cannot be used in a function that returns a value. An
    // empty answer gives an empty object, so events[0] is read only when there is one.
    const auto read = [&](const char* type) {
        const Json answer = friend_.run({{"command", "room_events"}, {"room_id", room.toStdString()}, {"sender", own.toStdString()},
                                         {"type", type}, {"count", 1}, {"timeout", testing::kAwaitCeilingSeconds}});
        EXPECT_TRUE(testing::ok(answer));
        const Json events = answer.value("events", Json::array());
        return events.empty() ? Json::object() : Json(events[0]);
    };
    const Json sent = read("app.social.post");
    EXPECT_TRUE(sent.value("encrypted", false));
    const Json& content = sent["content"];
    EXPECT_EQ(content["body"], "Chỉ bạn bè");
    EXPECT_EQ(content["visibility"], "friends_only");
    EXPECT_EQ(content["im.veska.post"]["visibility"], "FOLLOWERS");
    EXPECT_FALSE(content.contains("group_id"));
    EXPECT_EQ(sent["keys"].back(), "im.veska.post");

    const Json commented = read("app.social.comment");
    EXPECT_TRUE(commented.value("encrypted", false));
    EXPECT_EQ(commented["content"]["m.relates_to"]["event_id"], post.id().toStdString());
    EXPECT_EQ(commented["content"]["post_author_id"], own.toStdString());
    // The keys are compared as a list, so their order counts, and a key added or dropped shows as
    // well.
    EXPECT_EQ(commented["keys"], (Json{"msgtype", "body", "content", "post_id", "post_author_id", "author_id", "author_name",
                                       "created_at", "m.relates_to", "im.veska.comment"}));

    // Edits and a deletion in the encrypted room, read the same way.
    awaitTask(social().editPublicPost(post.id(), room, post.copyWith({.content = QStringLiteral("Chỉ bạn bè, sửa"), .isEdited = true})));
    awaitTask(social().editComment(post.id(), room,
                                   PostComment({.id = comment, .postId = post.id(), .authorId = own, .authorName = QStringLiteral("An"),
                                                .content = QStringLiteral("Kín, sửa"), .createdAt = QDateTime::currentDateTime()})));
    const SocialDeletionResult deleted = awaitTask(social().deleteComment(own, comment, room));
    // An edit is an event of its own that points at the original through m.replace, so it is
    // looked up by the id of what it changes.
    const auto related = [&](const QString& target) {
        const Json answer = friend_.run({{"command", "expect_related"}, {"room_id", room.toStdString()}, {"sender", own.toStdString()},
                                         {"rel_type", "m.replace"}, {"event_id", target.toStdString()},
                                         {"timeout", testing::kAwaitCeilingSeconds}});
        EXPECT_TRUE(testing::ok(answer));
        return answer;
    };
    const Json postEdit = related(post.id());
    EXPECT_TRUE(postEdit.value("encrypted", false));
    // The "* " marks the fallback text for clients that do not know edits. The new text without it
    // is in m.new_content, as the comment's edit shows below.
    EXPECT_EQ(postEdit["content"]["body"], "* Chỉ bạn bè, sửa");
    EXPECT_EQ(postEdit["content"]["im.veska.post"]["visibility"], "FOLLOWERS") << "the old payload's keys stay";
    const Json commentEdit = related(comment);
    EXPECT_EQ(commentEdit["type"], "app.social.comment");
    EXPECT_EQ(commentEdit["content"]["m.new_content"]["body"], "Kín, sửa");
    const Json redaction = read("m.room.redaction");
    // Ties the event the friend saw to the one deleteComment reported. Without a reported id the
    // expected value is empty and matches no real event.
    EXPECT_EQ(redaction["event_id"], deleted.redactionEventId.value_or(QString()).toStdString());
    EXPECT_EQ(redaction["content"]["reason"], "deleted_by_author");

    // The friend who had left was invited again before the post went out.
    const testing::ProcessResult membership = testing::runNioPeer(nioArgs("membership", peerLocalpart, {room}));
    EXPECT_EQ(membership.standardOutput.trimmed(), QByteArray("invite"));
    EXPECT_TRUE(MatrixSocialService::loadPersonalPostsFromAccountData().empty()) << "a friends post is not kept on the account";
}

} // namespace
} // namespace tessaly::core
