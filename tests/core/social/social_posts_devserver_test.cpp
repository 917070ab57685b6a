/*
 * Checks against a dev server how the service finds posts, builds a user's profile and loads
 * stored posts and comments. In the first two tests the peer plays a plan of steps, where "$n"
 * stands for the id that step n got, and our client adds events, state or account data of its own;
 * the third works from account data alone. Where the service reads synced data, a wait comes
 * before the questions.
 */
#include "platform/matrix/matrix_store.h"
#include "tests/core/social/social_peer_fixture.h"

namespace tessaly::core {
namespace {

// Builds one plan step. The update replaces top-level keys of the outer content, so the values in
// extra are claims made outside, while im.veska.post still holds just the text.
Json post(const QString& room, const char* text, Json extra = Json::object())
{
    Json content = {{"msgtype", "m.text"}, {"body", text}, {"im.veska.post", {{"content", text}}}};
    content.update(extra);
    return {{"room", room.toStdString()}, {"type", "app.social.post"}, {"content", content}};
}

TEST_F(SocialPeerDevserverTest, AnIdLeadsToThePostItStandsForInTheRoomThatHoldsIt)
{
    // The creation type marks this room as a personal wall. The group below is created without it,
    // and the later checks expect a groupId for the group's post and none for the wall's.
    const QString wall = createRoom("Tường", {{"creation_content", {{"type", "app.social.timeline"}}}});
    const QString group = createRoom("Nhóm dự án");
    const Json plan = Json::array({
        // 0: a post claiming another author, a foreign group and a picture from anywhere.
        post(wall, "Chào cả nhà", {{"author_name", "Giám đốc"},
                                   {"group_id", "!elsewhere:localhost"},
                                   {"media_urls", {"mxc://localhost/pic1", "https://evil.test/cat.jpg"}}}),
        // 1: a comment on it; 2: a reaction on the comment; 3: a reaction naming post and comment.
        {{"room", wall.toStdString()},
         {"type", "app.social.comment"},
         {"content", {{"body", "Hay"}, {"post_id", "$0"}, {"m.relates_to", {{"rel_type", "m.thread"}, {"event_id", "$0"}}}}}},
        {{"room", wall.toStdString()},
         {"type", "m.reaction"},
         {"content", {{"m.relates_to", {{"rel_type", "m.annotation"}, {"event_id", "$1"}, {"key", "👍"}}}}}},
        {{"room", wall.toStdString()},
         {"type", "m.reaction"},
         {"content", {{"post_id", "$0"}, {"comment_id", "$1"},
                      {"m.relates_to", {{"rel_type", "m.annotation"}, {"event_id", "$1"}, {"key", "❤️"}}}}}},
        // 4: the peer's own copy of its post in the group.
        post(group, "Chào cả nhà", {{"origin_post_id", "$0"}, {"origin_room_id", wall.toStdString()}}),
        // 5, 6: a post taken back; 7: a post of the group.
        post(wall, "Nhầm"),
        {{"room", wall.toStdString()}, {"redact", 5}},
        post(group, "Họp lúc 3 giờ"),
    });
    const QStringList ids = peerPlays({wall, group}, plan);
    // The eight entries match steps 0 to 7, the redaction included, so ids[n] below is the id of
    // step n. The size must hold before anything is indexed.
    ASSERT_EQ(ids.size(), 8);
    // Our copy claiming to stand for the peer's post.
    const Json claim = {{"body", "Bản sao"}, {"origin_post_id", ids[0].toStdString()}, {"origin_room_id", wall.toStdString()}};
    // This has to follow the peer's plan, because the claim names ids[0]. Unlike step 4 it is sent
    // by us, not by the writer of the post it points to.
    const QString ourCopy = QString::fromStdString(
        awaitTask(client().api()->sendMessageEvent(group.toStdString(), "app.social.post", "copy-1", claim)));

    struct Case {
        QString id;
        QString hint;
        std::optional<QString> postId;
        QString postRoom;
        std::optional<QString> commentId;
    };
    // From a reaction the search goes back twice: ids[2] names comment ids[1], which names post
    // ids[0]. The peer's own copy ids[4] leads to the original on the wall, but ourCopy, sent by
    // someone other than the original's writer, stands for itself. A redacted post is not found,
    // and ids[7] is found in the group although the hint says wall.
    const Case cases[] = {
        {u' ' + ids[0] + u' ', wall, ids[0], wall, std::nullopt},
        {ids[1], wall, ids[0], wall, ids[1]},
        {ids[2], wall, ids[0], wall, ids[1]},
        {ids[3], QString(), ids[0], wall, ids[1]},
        {ids[4], group, ids[0], wall, std::nullopt},
        {ourCopy, group, ourCopy, group, std::nullopt},
        {ids[5], wall, std::nullopt, QString(), std::nullopt},
        {ids[7], wall, ids[7], group, std::nullopt},
        {QStringLiteral("$nowhere"), wall, std::nullopt, QString(), std::nullopt},
        {QStringLiteral("post_local_only"), wall, std::nullopt, QString(), std::nullopt},
    };
    auto& social = MatrixSocialService::instance();
    for (const Case& c : cases) {
        const ResolvedSocialPost found = awaitTask(social.resolveAndFetchPostById(c.id, c.hint));
        EXPECT_EQ(found.post ? std::optional<QString>(found.post->id()) : std::nullopt, c.postId) << c.id.toStdString();
        if (found.post) {
            EXPECT_EQ(found.post->roomId(), c.postRoom) << c.id.toStdString();
        }
        EXPECT_EQ(found.resolvedCommentId, c.commentId) << c.id.toStdString();
        EXPECT_FALSE(found.resolvedProfileUserId) << c.id.toStdString();
    }

    // What the event claims does not decide the result: the author is the sender and not "Giám
    // đốc"; of the two media addresses only the mxc one survives, turned into an http address; and
    // the claimed group is ignored.
    const ResolvedSocialPost first = awaitTask(social.resolveAndFetchPostById(ids[0], wall));
    ASSERT_TRUE(first.post);
    EXPECT_EQ(first.post->author().id(), peerId);
    EXPECT_NE(first.post->author().displayName(), QStringLiteral("Giám đốc"));
    EXPECT_EQ(first.post->mediaUrls(), QStringList{session().mxcToHttpUrl(QStringLiteral("mxc://localhost/pic1"))});
    EXPECT_FALSE(first.post->groupId()) << "a personal wall is no group, whatever the post says";
    EXPECT_EQ(first.post->viewsCount(), 1);

    const ResolvedSocialPost inGroup = awaitTask(social.resolveAndFetchPostById(ids[7], wall));
    ASSERT_TRUE(inGroup.post);
    EXPECT_EQ(inGroup.post->groupId(), group);
    EXPECT_EQ(inGroup.post->groupName(), QStringLiteral("Nhóm dự án"));

    // A profile_like id carries a user, not a post: what follows the colon is trimmed and returned
    // as resolvedProfileUserId. With only blanks after the colon there is no user.
    const ResolvedSocialPost like = awaitTask(social.resolveAndFetchPostById(QStringLiteral("profile_like: @x:s "), wall));
    EXPECT_EQ(like.resolvedProfileUserId, QStringLiteral("@x:s"));
    EXPECT_FALSE(awaitTask(social.resolveAndFetchPostById(QStringLiteral("profile_like:  "), wall)).resolvedProfileUserId);
}

// The user's account data and the cards on his own wall are merged into one profile. Cards about
// him in the peer's room stay out, until the settings name that room as the feed room and its
// directory entry counts.
TEST_F(SocialPeerDevserverTest, OnlyTheUsersOwnCardsMakeHisProfile)
{
    const QString wall = createRoom("Tường", {{"creation_content", {{"type", "app.social.timeline"}}}});
    const Json plan = Json::array({
        {{"create", "Phòng của Lan"}, {"invite", own.toStdString()}},
        {{"room", "$0"}, {"type", "app.social.profile"}, {"state_key", own.toStdString()},
         {"content", {{"full_name", "Kẻ giả mạo"}, {"job_title", "Giám đốc"}}}},
        {{"room", "$0"}, {"type", "app.social.profile"}, {"state_key", ""}, {"content", {{"bio", "Tường của Lan"}}}},
        {{"room", "$0"}, {"type", "app.social.directory"}, {"state_key", MatrixSocialService::directoryShardKey(own).toStdString()},
         {"content", {{"users", {{own.toStdString(), {{"company_name", "Công ty giả"}}}}}}}},
    });
    const QStringList ids = peerPlays({wall}, plan);
    ASSERT_EQ(ids.size(), 4);
    // Joining brings the peer's cards into our client. Without them there, their absence from the
    // profile would prove nothing.
    awaitTask(client().api()->join(ids[0].toStdString()));
    const Json metadata = {{"users", {{own.toStdString(), {{"full_name", "Tên cũ"}, {"email", "An@x.test"}, {"SoDT", "0912345678"}}}}}};
    awaitTask(client().api()->setAccountData(own.toStdString(), "im.veska.user_metadata", metadata));
    awaitTask(client().api()->sendStateEvent(wall.toStdString(), "app.social.profile", own.toStdString(),
                                             {{"full_name", "Nguyễn An"}, {"email", "an@x.test; c@x.test"}, {"phone", "+84912345678"}}));
    awaitTask(client().api()->sendStateEvent(wall.toStdString(), "app.social.profile", "", {{"bio", "Kế toán trưởng"}}));
    ASSERT_TRUE(testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced, [&] {
        const auto peerRoom = client().getRoomById(ids[0].toStdString());
        const auto ownRoom = client().getRoomById(wall.toStdString());
        return peerRoom && peerRoom->membership() == "join" && peerRoom->state("app.social.directory",
                                                                             MatrixSocialService::directoryShardKey(own).toStdString())
               && ownRoom && ownRoom->state("app.social.profile") && ownRoom->state("app.social.profile", own.toStdString())
               && client().database().accountData("im.veska.user_metadata");
    }));

    const QJsonObject profile = MatrixSocialService::instance().getSocialProfileData(own);
    EXPECT_EQ(profile.value(QStringLiteral("full_name")), QStringLiteral("Nguyễn An"));
    EXPECT_EQ(profile.value(QStringLiteral("bio")), QStringLiteral("Kế toán trưởng"));
    EXPECT_EQ(MatrixSocialService::instance().getUserBio(own), QStringLiteral("Kế toán trưởng"));
    // Contacts of all layers are united, each address and number once in its first spelling.
    EXPECT_EQ(profile.value(QStringLiteral("email")), QStringLiteral("An@x.test, c@x.test"));
    EXPECT_EQ(profile.value(QStringLiteral("phone")), QStringLiteral("0912345678"));

    // The organisation's own feed room speaks for its directory.
    const SocialNetworkSettings deployed = MatrixSocialService::settings();
    SocialNetworkSettings withFeed = deployed;
    withFeed.legacyFeedRoomId = ids[0];
    // The changed settings are put back by hand further down. The check in between is an EXPECT,
    // since a failing ASSERT would leave the test before the restore.
    MatrixSocialService::setSettings(withFeed);
    EXPECT_EQ(MatrixSocialService::instance().getSocialProfileData(own).value(QStringLiteral("company_name")),
              QStringLiteral("Công ty giả"));
    MatrixSocialService::setSettings(deployed);
    // The profile was read before the feed room was set, so these two checks describe the user
    // without it.
    EXPECT_FALSE(profile.contains(QStringLiteral("job_title")));
    EXPECT_FALSE(profile.contains(QStringLiteral("company_name")));
}

TEST_F(SocialPeerDevserverTest, StoredPostsAndCommentsComeFromTheAccountData)
{
    const Json author = {{"id", own.toStdString()}, {"matrixId", own.toStdString()}, {"isVerified", true}};
    // The second post holds its like count as text and must be skipped, which leaves one stored
    // post.
    const Json posts = {{"posts", Json::array({{{"id", "post_local"}, {"content", "Chỉ mình tôi"}, {"author", author}},
                                               {{"id", "post_bad"}, {"likesCount", "3"}}})}};
    const Json comment = {{"id", "cmt_1"}, {"postId", "post_local"}, {"authorId", own.toStdString()}, {"content", "Ghi chú"}};
    Json gone = comment;
    gone["id"] = "cmt_gone";
    Json malformed = comment;
    malformed["id"] = "cmt_bad";
    malformed["likesCount"] = "3";
    // Of the four entries just cmt_1 is left: cmt_gone is listed in deleted_ids, cmt_bad has text
    // for a count, and the last is no object. The number 7 among the deleted ids is read as the
    // text "7".
    const Json index = {{"comments", Json::array({comment, gone, malformed, "junk"})}, {"deleted_ids", {"cmt_gone", 7}}};
    awaitTask(client().api()->setAccountData(own.toStdString(), "im.veska.social.my_posts", posts));
    awaitTask(client().api()->setAccountData(own.toStdString(), "im.veska.social.comments_index", index));
    ASSERT_TRUE(testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced, [] {
        return !MatrixSocialService::loadPersonalPostsFromAccountData().empty()
               && !MatrixSocialService::loadDeletedCommentIdsFromAccountData().isEmpty();
    }));

    const std::vector<PostDto> stored = MatrixSocialService::loadPersonalPostsFromAccountData();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].content(), QStringLiteral("Chỉ mình tôi"));
    EXPECT_EQ(MatrixSocialService::loadDeletedCommentIdsFromAccountData(),
              (QSet<QString>{QStringLiteral("cmt_gone"), QStringLiteral("7")}));
    const std::vector<PostComment> comments = MatrixSocialService::loadCommentsFromAccountData();
    ASSERT_EQ(comments.size(), 1u);
    EXPECT_EQ(comments[0].id(), QStringLiteral("cmt_1"));

    // A locally stored post needs no room hint; the padded id is trimmed and found among the posts
    // in the account data.
    const ResolvedSocialPost found =
        awaitTask(MatrixSocialService::instance().resolveAndFetchPostById(QStringLiteral(" post_local "), std::nullopt));
    ASSERT_TRUE(found.post);
    EXPECT_EQ(found.post->id(), QStringLiteral("post_local"));
    EXPECT_FALSE(found.resolvedCommentId);
}

} // namespace
} // namespace tessaly::core
