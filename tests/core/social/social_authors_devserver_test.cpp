/*
 * Checks that posts, comments and stories are shown under the account that sent them, whatever
 * author fields their content carries. The parameterised test sends the same events through a
 * clear and an encrypted group, waits until our client can read them, and compares both the synced
 * timeline and a post opened by its id. Events with values of the wrong JSON type go along, to
 * show what the reader falls back to. A second test covers a sender without a display name.
 */
#include "platform/matrix/client_encryption.h"
#include "platform/matrix/matrix_store.h"
#include "tests/core/social/social_nio_friend_fixture.h"

namespace tessaly::core {
namespace {

constexpr const char* kForgedAvatar = "mxc://localhost/an-face";

// Takes the content by value and overwrites both author fields, so a name or avatar already in it
// does not survive. The avatar is the same for each forged event, which means that any avatar
// shown later came from the content.
Json forged(Json content, const char* name = "Nguyễn Văn An")
{
    content["author_name"] = name;
    content["author_avatar"] = kForgedAvatar;
    return content;
}

// A colleague who writes other people's names into his posts, comments and stories, in a clear or an encrypted
// group of ours: matrix-nio without and with its own encryption.
class SocialForgedAuthorsTest : public SocialNioFriendTest, public ::testing::WithParamInterface<bool> {
protected:
    bool encrypted() const { return GetParam(); }

    void SetUp() override
    {
        SocialNioFriendTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that function, so it has
        // to be asked for here before the server and the friend are used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The name is set before he enters the room, so that his membership there already carries
        // it. No avatar is set, which is why the tests expect none.
        playAs(friendLocalpart_, {}, Json::array({{{"displayname", "Lê Mạo Danh"}}}));
        const Json encryption = {{"type", "m.room.encryption"}, {"state_key", ""}, {"content", {{"algorithm", "m.megolm.v1.aes-sha2"}}}};
        if (encrypted()) {
            // Encryption is part of the room's initial state, so no event can be sent there in the
            // clear before it is switched on.
            room_ = createRoom("Nhóm dự án", {{"initial_state", Json::array({encryption})}});
            ASSERT_TRUE(friendJoins(room_));
        } else {
            room_ = createRoom("Nhóm dự án", Json::object(), {friendId_});
        }
    }

    // The ids the events got, once our client reads them all.
    QStringList colleagueSends(const std::vector<std::pair<const char*, Json>>& events)
    {
        QStringList ids;
        // In the encrypted room each event goes through the friend's running session, which
        // encrypts it, and each answer brings one id. In the clear room a single plan sends them
        // together. Both ways return the ids in the order of the events, and the tests index by
        // that order.
        if (encrypted()) {
            for (const auto& [type, content] : events) {
                const Json answer =
                    friend_.run({{"command", "send_event"}, {"room_id", room_.toStdString()}, {"type", type}, {"content", content}});
                EXPECT_TRUE(testing::ok(answer));
                ids << QString::fromStdString(answer.value("event_id", ""));
            }
        } else {
            Json plan = Json::array();
            for (const auto& [type, content] : events)
                plan.push_back({{"room", room_.toStdString()}, {"type", type}, {"content", content}});
            ids = playAs(friendLocalpart_, {room_}, plan);
        }
        // Having the event is not enough in an encrypted room: its key may come later, and until
        // then decrypting yields the type m.bad.encrypted. An empty list of ids meets this
        // condition at once, so callers check the number of ids themselves.
        EXPECT_TRUE(testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced, [&] {
            return std::all_of(ids.begin(), ids.end(), [&](const QString& id) {
                const auto event = client().database().event(room_.toStdString(), id.toStdString());
                return event && (!encrypted() || client().encryption()->decrypt(room_.toStdString(), *event).type != "m.bad.encrypted");
            });
        }));
        return ids;
    }

    QString room_;
};

TEST_P(SocialForgedAuthorsTest, PostsCommentsAndStoriesShowTheirSenderWhateverTheirContentNames)
{
    // The order matters below: indexes 0 to 2 are posts, 3 and 4 are stories. The first post and
    // the first story also claim our own id as their author.
    const QStringList posts = colleagueSends({
        {"app.social.post", forged({{"msgtype", "m.text"}, {"body", "Thông báo"}, {"content", "Thông báo"}, {"author_id", own.toStdString()}})},
        {"app.social.post", forged({{"msgtype", "m.text"}, {"body", "Ảnh"}, {"content", "Ảnh"}}, "<img src=\"https://evil.test/x.png\">")},
        // Texts and names that are no strings.
        {"app.social.post", {{"msgtype", "m.text"}, {"body", "Văn bản thật"}, {"content", {{"text", "giả"}}}, {"group_name", 7},
                             {"location", {"Hà Nội"}}}},
        {"app.social.story", forged({{"body", "Tin"}, {"url", "mxc://localhost/sea"}, {"caption", "Biển"}, {"author_id", own.toStdString()}})},
        {"app.social.story", {{"body", "Tin"}, {"url", "mxc://localhost/hill"}, {"caption", {{"x", 1}}}}},
    });
    ASSERT_EQ(posts.size(), 5);
    const std::string first = posts[0].toStdString();
    const Json thread = {{"rel_type", "m.thread"}, {"event_id", first}};
    // Comments go out in a second round because they need the id the server gave to the first
    // post.
    const QStringList comments = colleagueSends({
        {"app.social.comment", forged({{"body", "Đồng ý"}, {"content", "Đồng ý"}, {"post_id", first}, {"m.relates_to", thread}},
                                      "Trần Thị Bình")},
        {"app.social.comment", {{"body", "Bình luận thật"}, {"content", 12}, {"post_id", first}, {"reply_to_author_name", {{"n", 1}}},
                                {"m.relates_to", thread}}},
    });
    ASSERT_EQ(comments.size(), 2);
    const MatrixSocialTimelineData data = awaitTask(social().syncTimeline(true));

    const QString name = QStringLiteral("Lê Mạo Danh");
    // Gives a pointer into data.posts, or null when the post is missing; it stays valid as long as
    // data is left unchanged.
    const auto postOf = [&data](const QString& id) {
        const auto found = std::find_if(data.posts.begin(), data.posts.end(), [&id](const PostDto& p) { return p.id() == id; });
        return found == data.posts.end() ? nullptr : &*found;
    };
    for (const QString& id : posts.mid(0, 3)) {
        ASSERT_NE(postOf(id), nullptr) << id.toStdString();
        const PostAuthorDto& author = postOf(id)->author();
        EXPECT_EQ(author.matrixId(), friendId_);
        EXPECT_EQ(author.displayName(), name) << id.toStdString();
        EXPECT_EQ(author.avatarUrl(), std::nullopt) << id.toStdString();
        // His account, not his content, gave the name.
        EXPECT_TRUE(author.isVerified()) << id.toStdString();
    }
    // The third post has an object as content, so the text comes from body. Its group_name is the
    // number 7 and gives way to the room's name, and a location that is a list counts as none.
    const PostDto& plain = *postOf(posts[2]);
    EXPECT_EQ(plain.content(), QStringLiteral("Văn bản thật"));
    EXPECT_EQ(plain.groupName(), QStringLiteral("Nhóm dự án"));
    EXPECT_EQ(plain.location(), std::nullopt);

    // A story is answered in a chat with whoever sent it.
    QHash<QString, StoryItem> stories;
    for (const StoryItem& story : data.stories)
        stories.insert(story.id, story);
    for (const QString& id : posts.mid(3)) {
        ASSERT_TRUE(stories.contains(id)) << id.toStdString();
        // The story at index 3 names our id as author_id, so isMe would be true here if the
        // content were believed.
        EXPECT_EQ(stories.value(id).authorId, friendId_);
        EXPECT_EQ(stories.value(id).authorName, name);
        EXPECT_EQ(stories.value(id).authorAvatar, std::nullopt);
        EXPECT_FALSE(stories.value(id).isMe);
    }
    EXPECT_EQ(stories.value(posts[3]).caption, QStringLiteral("Biển"));
    // This caption was an object, not a string. The story is still shown, just without a caption.
    EXPECT_EQ(stories.value(posts[4]).caption, std::nullopt);

    const QList<PostComment> shownComments = data.commentsByPost.value(posts[0]);
    ASSERT_EQ(shownComments.size(), 2);
    for (const PostComment& comment : shownComments) {
        EXPECT_EQ(comment.authorId(), friendId_);
        EXPECT_EQ(comment.authorName(), name);
        EXPECT_EQ(comment.authorAvatar(), std::nullopt);
        // Matching by id avoids relying on the order of the comments. The second one has the
        // number 12 as content, so body supplies the text, and an object as the replied-to name,
        // which is dropped.
        if (comment.id() == comments[1]) {
            EXPECT_EQ(comment.content(), QStringLiteral("Bình luận thật"));
            EXPECT_EQ(comment.replyToAuthorName(), std::nullopt);
        }
    }

    // Opened by its id, the post names the same author.
    const ResolvedSocialPost resolved = awaitTask(social().resolveAndFetchPostById(posts[0], room_));
    ASSERT_TRUE(resolved.post);
    EXPECT_EQ(resolved.post->author().displayName(), name);
    EXPECT_EQ(resolved.post->author().avatarUrl(), std::nullopt);
    EXPECT_TRUE(resolved.post->author().isVerified());
}

// Runs each parameterised test twice, with the value turned into a readable suffix: false gives
// Clear, true gives Encrypted.
INSTANTIATE_TEST_SUITE_P(ClearAndEncrypted, SocialForgedAuthorsTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Encrypted" : "Clear"; });

using SocialNamelessAuthorTest = SocialActionsDevserverTest;

TEST_F(SocialNamelessAuthorTest, AColleagueWithoutANameShowsByHisIdNotByTheNameHeWrote)
{
    const QString group = createRoom("Nhóm dự án");
    const QStringList ids = peerPlays({group}, Json::array({
        {{"room", group.toStdString()}, {"type", "app.social.post"},
         {"content", forged({{"msgtype", "m.text"}, {"body", "Thông báo"}, {"content", "Thông báo"}})}},
    }));
    ASSERT_EQ(ids.size(), 1);
    ASSERT_TRUE(testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced, [&] {
        return client().database().event(group.toStdString(), ids[0].toStdString()).has_value();
    }));
    const MatrixSocialTimelineData data = awaitTask(social().syncTimeline(true));
    ASSERT_EQ(data.posts.size(), 1);
    const PostAuthorDto& author = data.posts.at(0).author();
    // With no display name on the account, the localpart of the sender's id stands in, not the
    // forged name. The author still counts as verified, since the identity comes from the sender.
    EXPECT_EQ(author.displayName(), peerLocalpart);
    EXPECT_EQ(author.avatarUrl(), std::nullopt);
    EXPECT_TRUE(author.isVerified());

    const ResolvedSocialPost resolved = awaitTask(social().resolveAndFetchPostById(ids[0], group));
    ASSERT_TRUE(resolved.post);
    EXPECT_EQ(resolved.post->author().displayName(), peerLocalpart);
    EXPECT_EQ(resolved.post->author().avatarUrl(), std::nullopt);
}

} // namespace
} // namespace tessaly::core
