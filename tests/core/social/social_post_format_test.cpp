/*
 * Pins the JSON written for social posts and comments and the way it is read back, with no server
 * involved. The builder tests turn fixed inputs into content and compare it with golden files or
 * single keys; the reader tests start from hand-made events and raw lists. Content has two layers,
 * plain outer keys and a nested object such as im.veska.post, so a format change has to be checked
 * in both layers as well as in the golden files.
 */
#include "core/social/matrix_social_service.h"
#include "platform/matrix/sync_changes.h"

#include <QFile>

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;

// A missing file fails the expectation but does not end the function: parsing the then empty text
// throws, which stops the test. The result is an ordered_json, so the key order of the file
// survives for the comparison.
Json golden(const char* name)
{
    QFile file(QStringLiteral(TESSALY_SOCIAL_GOLDEN_DIR "/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return Json::parse(file.readAll().toStdString());
}

MicroDateTime createdAt(int microsecond)
{
    return MicroDateTime(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7, 89), Qt::UTC), microsecond);
}

// Other post inputs are made from this one by changing fields. A new value here therefore also
// affects post_minimal.json, and fullInput takes authorId and authorName from it unchanged.
PostContentInput minimalInput()
{
    PostContentInput in;
    in.authorId = QStringLiteral("@an:s.test");
    in.authorName = QStringLiteral("An");
    in.content = QStringLiteral("Xin chào");
    in.createdAt = createdAt(0);
    in.mediaUrls = {QStringLiteral("mxc://s.test/p")};
    in.mentions = {QStringLiteral("hello")};
    in.visibility = PostVisibility::PRIVATE;
    return in;
}

// Adds the further fields and some awkward values. The text holds an ampersand, an unclosed tag,
// quotes and a line break; two media share a single type; the second attachment has neither size
// nor MIME type; and the mentions hold one id twice, once padded, next to a plain word and the
// author himself.
PostContentInput fullInput()
{
    PostContentInput in = minimalInput();
    in.authorAvatar = QStringLiteral("mxc://s.test/avatar");
    in.content = QStringLiteral("Tom & Jerry <b>\"hi\" it's\nline 2");
    in.createdAt = createdAt(5);
    in.mediaUrls = {QStringLiteral("mxc://s.test/a"), QStringLiteral("mxc://s.test/b")};
    in.mediaTypes = {QStringLiteral("video")};
    in.fileAttachments = {SocialFileAttachment({.url = QStringLiteral("mxc://s.test/f"),
                                                .name = QStringLiteral("plan.pdf"),
                                                .sizeBytes = 1200,
                                                .mimeType = QStringLiteral("application/pdf")}),
                          SocialFileAttachment({.url = QStringLiteral("mxc://s.test/g"), .name = QStringLiteral("notes")})};
    in.visibility = PostVisibility::FOLLOWERS;
    in.hashtags = {QStringLiteral("#q1")};
    in.mentions = {QStringLiteral("@binh:s.test"), QStringLiteral(" @binh:s.test "), QStringLiteral("hello"),
                   QStringLiteral("@an:s.test")};
    in.location = QStringLiteral("Hà Nội");
    in.feeling = QStringLiteral("vui");
    in.authorBio = QStringLiteral("Kỹ sư");
    in.authorCoverUrl = QString();
    in.pollData = SocialPollData({.question = QStringLiteral("Q?"),
                                  .options = {QStringLiteral("A"), QStringLiteral("B")},
                                  .votesByOption = {{0, {QStringLiteral("@binh:s.test")}}}});
    in.eventData = SocialEventData({.title = QStringLiteral("Họp"),
                                    .dateIso = QStringLiteral("2026-03-05"),
                                    .timeText = QStringLiteral("09:00"),
                                    .description = QStringLiteral("Phòng 2"),
                                    .interestedUserIds = {QStringLiteral("@c:s.test")}});
    in.groupId = QStringLiteral("!g:s.test");
    in.groupName = QStringLiteral("Nhóm");
    return in;
}

// dump() keeps the key order, so equal texts mean equal keys in equal order.
TEST(SocialPostContent, BothLayersMatchTheStoredFormatKeyForKey)
{
    // Both sides go through dump(2), so whitespace in the golden file does not matter and a
    // difference shows up line by line.
    EXPECT_EQ(MatrixSocialService::buildPurePostContent(fullInput()).dump(2), golden("post_full.json").dump(2));
    EXPECT_EQ(MatrixSocialService::buildPurePostContent(minimalInput()).dump(2), golden("post_minimal.json").dump(2));
}

// Five values share three outer words: FOLLOWERS and CLOSE_FRIENDS both become friends_only,
// PRIVATE and ONLY_ME both direct. The nested name is what keeps them apart, and dropping it would
// lose the exact choice.
TEST(SocialPostContent, VisibilityIsALegacyWordOutsideAndTheValueNameInside)
{
    const std::vector<std::tuple<PostVisibility, const char*, const char*>> cases = {
        {PostVisibility::PUBLIC, "public", "PUBLIC"},
        {PostVisibility::FOLLOWERS, "friends_only", "FOLLOWERS"},
        {PostVisibility::PRIVATE, "direct", "PRIVATE"},
        {PostVisibility::CLOSE_FRIENDS, "friends_only", "CLOSE_FRIENDS"},
        {PostVisibility::ONLY_ME, "direct", "ONLY_ME"},
    };
    for (const auto& [visibility, outer, inner] : cases) {
        PostContentInput in = minimalInput();
        in.visibility = visibility;
        const Json content = MatrixSocialService::buildPurePostContent(in);
        EXPECT_EQ(content["visibility"], outer) << inner;
        EXPECT_EQ(content["im.veska.post"]["visibility"], inner);
    }
}

// A plain word, an @name without a domain and the author's own id leave no one to mention, so the
// key must be absent rather than hold an empty list.
TEST(SocialPostContent, OnlyPlainWordMentionsWriteNoMatrixMentions)
{
    PostContentInput in = minimalInput();
    in.mentions = {QStringLiteral("hello"), QStringLiteral("@nodomain"), QStringLiteral("@an:s.test")};
    EXPECT_FALSE(MatrixSocialService::buildPurePostContent(in).contains("m.mentions"));
}

// The post id is a local one without a leading $, so this input yields a comment with no thread
// relation.
CommentContentInput minimalComment()
{
    return {.authorId = QStringLiteral("@an:s.test"),
            .authorName = QStringLiteral("An"),
            .createdAt = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7, 89), Qt::UTC),
            .postId = QStringLiteral("post_local"),
            .content = QStringLiteral("Ghi chú")};
}

// A reply with a picture, whose mentions repeat, name the writer himself and leave blanks.
CommentContentInput replyComment()
{
    CommentContentInput in = minimalComment();
    in.authorAvatar = QStringLiteral("mxc://s.test/avatar");
    in.imageUrl = QStringLiteral("mxc://s.test/img");
    in.postId = QStringLiteral("$post");
    in.replyToAuthorName = QStringLiteral("Bình");
    in.replyToCommentId = QStringLiteral("$c1");
    in.content = QStringLiteral("Đồng ý <b>");
    in.mentions = {QStringLiteral(" @chi:s.test "), QStringLiteral("@chi:s.test"), QStringLiteral("@an:s.test"),
                   QStringLiteral(" "), QStringLiteral("@binh:s.test")};
    in.postAuthorId = QStringLiteral("@lan:s.test");
    in.replyToAuthorId = QStringLiteral("@binh:s.test");
    return in;
}

// dump() keeps the key order, so equal texts mean equal keys in equal order.
TEST(SocialCommentContent, BothLayersMatchTheStoredFormatKeyForKey)
{
    EXPECT_EQ(MatrixSocialService::buildPureCommentContent(replyComment()).dump(2), golden("comment_reply.json").dump(2));
    EXPECT_EQ(MatrixSocialService::buildPureCommentContent(minimalComment()).dump(2), golden("comment_minimal.json").dump(2));
}

// An id counts as an event when it starts with $. With post $p and reply target cmt_1_2 the
// relation falls back to $p; with $c it points to $c; with post post_1_2 there is no thread root,
// so even $c yields no relation.
TEST(SocialCommentContent, TheThreadRepliesToTheCommentOnlyWhenItIsAnEvent)
{
    struct Case {
        const char* postId;
        std::optional<QString> replyTo;
        Json inReplyTo; // null: no relation at all
    };
    const Case cases[] = {
        {"$p", std::nullopt, "$p"},
        {"$p", QStringLiteral("cmt_1_2"), "$p"},
        {"$p", QStringLiteral("$c"), "$c"},
        {"post_1_2", QStringLiteral("$c"), nullptr},
    };
    for (const Case& c : cases) {
        CommentContentInput in = minimalComment();
        in.postId = QString::fromLatin1(c.postId);
        in.replyToCommentId = c.replyTo;
        const Json content = MatrixSocialService::buildPureCommentContent(in);
        if (c.inReplyTo.is_null()) {
            EXPECT_FALSE(content.contains("m.relates_to")) << c.postId;
            continue;
        }
        const Json expected = {{"rel_type", "m.thread"},
                               {"event_id", c.postId},
                               {"is_falling_back", true},
                               {"m.in_reply_to", {{"event_id", c.inReplyTo}}}};
        EXPECT_EQ(content["m.relates_to"], expected) << c.postId;
    }
}

TEST(SocialCommentContent, NoOneButTheWriterLeavesMatrixMentionsOut)
{
    CommentContentInput in = minimalComment();
    in.postAuthorId = QStringLiteral("@an:s.test");
    in.replyToAuthorId = QStringLiteral(" ");
    in.mentions = {QStringLiteral("@an:s.test"), QStringLiteral("chi"), QStringLiteral("@nodomain")};
    const Json content = MatrixSocialService::buildPureCommentContent(in);
    EXPECT_FALSE(content.contains("m.mentions"));
    // The plain mentions list keeps what was given here, the writer included; the filtering
    // applies to m.mentions.
    EXPECT_EQ(content["mentions"], (Json{"@an:s.test", "chi", "@nodomain"}));
}

platform::matrix::StoredEvent event(const char* type, Json content)
{
    platform::matrix::StoredEvent e;
    e.eventId = "$e";
    e.type = type;
    e.content = std::move(content);
    return e;
}

// The type or the nested payload alone is enough. Without either, a thread relation makes a
// message a comment, but a bare m.in_reply_to does not, and an m.relates_to that is text instead
// of an object must be tolerated.
TEST(SocialPostEvents, PostsAndCommentsAreToldByTypeOrNestedPayload)
{
    const Json thread = {{"m.relates_to", {{"rel_type", "m.thread"}, {"event_id", "$p"}}}};
    const Json reply = {{"m.relates_to", {{"m.in_reply_to", {{"event_id", "$p"}}}}}};
    const std::vector<std::tuple<const char*, Json, bool, bool>> cases = {
        {"app.social.post", Json::object(), true, false},
        {"m.room.message", {{"im.veska.post", Json::object()}}, true, false},
        {"app.social.comment", Json::object(), false, true},
        {"m.room.message", {{"im.veska.comment", Json::object()}}, false, true},
        {"m.room.message", thread, false, true},
        {"m.room.message", reply, false, false},
        {"m.room.message", {{"m.relates_to", "m.thread"}}, false, false},
    };
    for (const auto& [type, content, post, comment] : cases) {
        const auto e = event(type, content);
        EXPECT_EQ(MatrixSocialService::isPostEvent(e), post) << type << content.dump();
        EXPECT_EQ(MatrixSocialService::isCommentEvent(e), comment) << type << content.dump();
    }
}

// The nested object is laid over the outer content key by key: visibility comes from inside, while
// body, which the nested object lacks, stays from outside.
TEST(SocialPostEvents, NestedValuesWinOverOuterOnes)
{
    const auto post = event("app.social.post", {{"visibility", "friends_only"},
                                                {"body", "outer"},
                                                {"im.veska.post", {{"visibility", "CLOSE_FRIENDS"}}}});
    const Json data = MatrixSocialService::extractPostData(post);
    EXPECT_EQ(data["visibility"], "CLOSE_FRIENDS");
    EXPECT_EQ(data["body"], "outer");

    const auto comment = event("app.social.comment", {{"post_id", "$a"}, {"im.veska.comment", {{"post_id", "$b"}}}});
    EXPECT_EQ(MatrixSocialService::extractCommentData(comment)["post_id"], "$b");
    // A nested value that is no object changes nothing.
    const auto flat = event("app.social.post", {{"content", "x"}, {"im.veska.post", "junk"}});
    EXPECT_EQ(MatrixSocialService::extractPostData(flat), flat.content);
}

// The settings outlive a single test. The deployed ones are copied when the fixture is
// constructed, before the test body can change them, and TearDown puts them back even after a
// failed assertion, so later tests see them unchanged.
class StoredPostsTest : public ::testing::Test {
protected:
    void TearDown() override { MatrixSocialService::setSettings(deployed_); }
    const SocialNetworkSettings deployed_ = MatrixSocialService::settings();
};

TEST_F(StoredPostsTest, LegacyPhrasesAreRewrittenOnlyInTheirFieldsAndMalformedPostsAreSkipped)
{
    SocialNetworkSettings settings = deployed_;
    // The longer phrase has to be replaced first: "Old Brand Net and Old Brand" becomes "Net and
    // Old Brand" and then "Net and New Brand". With the shorter one first the result would be "New
    // Brand Net and New Brand".
    settings.legacyPhraseRewrites = {
        {.oldPhrase = QStringLiteral("Old Brand Net"), .newPhrase = QStringLiteral("Net"), .inContent = true},
        {.oldPhrase = QStringLiteral("Old Brand"), .newPhrase = QStringLiteral("New Brand"), .inContent = true,
         .inHashtags = true, .inAuthorName = true},
    };
    MatrixSocialService::setSettings(settings);
    // Of the four entries two survive. The string is no post, and post_2 has text where likesCount
    // needs a number; each is skipped without losing its neighbours. In post_3 the lower-case
    // phrase stays, since matching is case-sensitive.
    const Json raw = Json::array({
        {{"id", "post_1"},
         {"content", "Old Brand Net and Old Brand"},
         {"hashtags", {"#Old Brand"}},
         {"author", {{"id", "@a:s"}, {"matrixId", "@a:s"}, {"displayName", "Old Brand HR"}, {"isVerified", true}}}},
        "not a post",
        {{"id", "post_2"}, {"content", "x"}, {"likesCount", "many"}},
        {{"id", "post_3"}, {"content", "old brand stays"}},
    });
    const std::vector<PostDto> posts = MatrixSocialService::postsFromRawList(raw);
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[0].content(), QStringLiteral("Net and New Brand"));
    EXPECT_EQ(posts[0].hashtags(), QStringList{QStringLiteral("#New Brand")});
    EXPECT_EQ(posts[0].author().displayName(), QStringLiteral("New Brand HR"));
    EXPECT_EQ(posts[0].id(), QStringLiteral("post_1"));
    EXPECT_EQ(posts[1].content(), QStringLiteral("old brand stays"));
    EXPECT_TRUE(MatrixSocialService::postsFromRawList(Json::object()).empty());
}

TEST(LegacyPhraseRewrites, TheSettingIsAJsonListOfRowsWithTheirFields)
{
    // The row without "old" and the bare string are dropped. The names in "fields" switch on the
    // matching flags; hashtags is not listed, so inHashtags stays false.
    const QList<LegacyPhraseRewrite> rows = LegacyPhraseRewrite::parseList(
        R"([{"old": "A Corp", "new": "B Corp", "fields": ["content", "author_name"]}, {"new": "x"}, "junk"])");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].oldPhrase, QStringLiteral("A Corp"));
    EXPECT_EQ(rows[0].newPhrase, QStringLiteral("B Corp"));
    EXPECT_TRUE(rows[0].inContent && rows[0].inAuthorName && !rows[0].inHashtags);
    EXPECT_TRUE(LegacyPhraseRewrite::parseList("A=B;C=D").isEmpty());
}

} // namespace
} // namespace tessaly::core
