/*
 * Checks the rules of MatrixSocialService that can be called as static functions, without a
 * server: ranking and sorting of posts, telling videos, documents and bots, resolving media
 * addresses, and the reaction keys of polls and event answers. Apart from the sorting test, each
 * test walks a table of inputs and expected results. Posts are built in memory, and media
 * expectations go through the MatrixService singleton.
 */
#include "core/social/matrix_social_service.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

PostDto post(const QString& id, qint64 likes, qint64 comments, const QDateTime& created)
{
    return PostDto({.id = id, .likesCount = likes, .commentsCount = comments, .createdAt = created,
                    .updatedAt = created, .author = PostAuthorDto({})});
}

TEST(SocialRanking, ScoresCountLikesCommentsAndWholeMinutesOfAge)
{
    const QDateTime now = QDateTime::currentDateTime();
    // Age costs one point an hour, counted in whole minutes: 90 minutes and 59 seconds count as
    // 90, and 90 / 60 gives -1.5, while 30 seconds cost nothing. At that rate two hours take 2
    // points, so three likes and one comment must bring 11 to end at 9. The negative age is a post
    // dated an hour ahead.
    const std::vector<std::tuple<qint64, qint64, qint64, double>> cases = {
        // likes, comments, seconds old, score
        {3, 1, 2 * 3600, 9.0},
        {0, 0, 30, 0.0},
        {0, 0, 90 * 60 + 59, -1.5},
        {1, 0, -3600, 2.0},
    };
    for (const auto& [likes, comments, age, score] : cases)
        EXPECT_DOUBLE_EQ(MatrixSocialService::computePostRankScore(post({}, likes, comments, now.addSecs(-age)), now), score)
            << likes << " " << comments << " " << age;
}

QStringList ids(const std::vector<PostDto>& posts)
{
    QStringList out;
    for (const PostDto& p : posts)
        out << p.id();
    return out;
}

TEST(SocialRanking, RankedOrdersByScoreThenNewerAndOtherModesByTime)
{
    const QDateTime now = QDateTime::currentDateTime();
    // The ties are listed older first, so a sort that merely kept their order would fail. They
    // score the same only while both are under a minute old. A day costs old-liked 24 points, more
    // than its five likes bring.
    const std::vector<PostDto> posts = {post(QStringLiteral("old-liked"), 5, 0, now.addDays(-1)),
                                        post(QStringLiteral("tie-older"), 1, 0, now.addSecs(-50)),
                                        post(QStringLiteral("tie-newer"), 1, 0, now.addSecs(-10)),
                                        post(QStringLiteral("fresh"), 0, 0, now)};
    EXPECT_EQ(ids(MatrixSocialService::sortPosts(posts, QStringLiteral("RANKED"))),
              (QStringList{QStringLiteral("tie-newer"), QStringLiteral("tie-older"), QStringLiteral("fresh"),
                           QStringLiteral("old-liked")}));
    EXPECT_EQ(ids(MatrixSocialService::sortPosts(posts, QStringLiteral("LATEST"))),
              (QStringList{QStringLiteral("fresh"), QStringLiteral("tie-newer"), QStringLiteral("tie-older"),
                           QStringLiteral("old-liked")}));
}

TEST(SocialMediaTests, VideosAndDocumentsAreToldByTypeThenByAddress)
{
    const std::optional<QString> none;
    // An mxc address without a file ending needs the media type, or a hint in its fragment, to be
    // told. Letter case doesn't matter in endings or types. A type of "image" makes an address
    // neither video nor document.
    const std::vector<std::tuple<std::optional<QString>, std::optional<QString>, bool, bool>> cases = {
        // url, media type, video, document
        {QStringLiteral("https://h/clip.MP4"), none, true, false},
        {QStringLiteral("mxc://s/a"), QStringLiteral("Video/Quicktime"), true, false},
        {QStringLiteral("mxc://s/a#video"), none, true, false},
        {QStringLiteral("https://h/x?media_type=video"), none, true, false},
        {QStringLiteral("mxc://s/a"), QStringLiteral("text/plain"), false, true},
        {QStringLiteral("https://h/archive.7z"), none, false, true},
        {QStringLiteral("https://h/report.PDF"), none, false, true},
        {QStringLiteral("mxc://s/a"), QStringLiteral("m.file"), false, true},
        {QStringLiteral("mxc://s/a"), QStringLiteral("image"), false, false},
        {QString(), none, false, false},
    };
    for (const auto& [url, type, video, document] : cases) {
        EXPECT_EQ(MatrixSocialService::isVideoMediaUrl(url, type), video) << url.value_or(QString()).toStdString();
        EXPECT_EQ(MatrixSocialService::isDocumentMediaUrl(url, type), document) << url.value_or(QString()).toStdString();
    }
}

TEST(SocialMediaTests, OnlyHomeserverMediaIsFetchedAndAlwaysAsTheMxcItNames)
{
    // The expected address comes from the service's own converter, so the table doesn't depend on
    // which homeserver is set.
    const auto mine = [](const char* mxcPath) {
        return MatrixService::instance().mxcToNullableHttpUrl(QStringLiteral("mxc://") + QLatin1String(mxcPath));
    };
    // The host of a download or thumbnail address is ignored: the server name and media id behind
    // it are taken and asked of the own homeserver. A port in the server name is kept, a query is
    // dropped. Dot segments, an encoded slash or an extra path part give no address at all.
    const std::vector<std::pair<QString, std::optional<QString>>> cases = {
        {QStringLiteral(" mxc://s.test/abc "), mine("s.test/abc")},
        {QStringLiteral("https://evil.test/_matrix/media/v3/download/s.test/abc"), mine("s.test/abc")},
        {QStringLiteral("https://evil.test/_matrix/media/r0/thumbnail/s.test/abc?width=9"), mine("s.test/abc")},
        {QStringLiteral("https://h.test/_matrix/client/v1/media/download/s.test:8448/abc"), mine("s.test:8448/abc")},
        {QStringLiteral("https://evil.test/cat.jpg"), std::nullopt},
        {QStringLiteral("https://h.test/_matrix/media/v3/download/s.test/../abc"), std::nullopt},
        {QStringLiteral("https://h.test/_matrix/media/v3/download/s.test/a%2Fb"), std::nullopt},
        {QStringLiteral("file:///etc/passwd"), std::nullopt},
        {QStringLiteral("/home/user/picture.png"), std::nullopt},
        {QStringLiteral("mxc://s.test/a/b"), std::nullopt},
    };
    for (const auto& [url, expected] : cases)
        EXPECT_EQ(MatrixSocialService::socialMediaUrl(url), expected) << url.toStdString();
}

TEST(SocialColleagues, BotsAreToldByIdOrByName)
{
    // "Robot" ends in "bot" and must still pass as a person, so a plain search for "bot" won't do.
    // In the third row the id says nothing and the name alone decides.
    const std::vector<std::tuple<QString, std::optional<QString>, bool>> cases = {
        {QStringLiteral("@hr-chatbot:s"), std::nullopt, true},
        {QStringLiteral("@BotNews:s"), std::nullopt, true},
        {QStringLiteral("@an:s"), QStringLiteral("Trợ lý AI Chatbot"), true},
        {QStringLiteral("@robot:s"), QStringLiteral("Robot"), false},
    };
    for (const auto& [id, name, bot] : cases)
        EXPECT_EQ(MatrixSocialService::isSystemOrBotUser(id, name), bot) << id.toStdString();
}

TEST(SocialControlReactions, VoteAndAnswerKeysAreControlKeysAndEmojiAreNot)
{
    const std::vector<std::pair<QString, QString>> keys = {
        {MatrixSocialService::buildPollVoteKey(0), QStringLiteral("📊_opt_0")},
        {MatrixSocialService::buildPollVoteKey(12), QStringLiteral("📊_opt_12")},
        {MatrixSocialService::buildEventRsvpKey(QStringLiteral("going")), QStringLiteral("📅_rsvp_going")},
        {MatrixSocialService::buildEventRsvpKey(QStringLiteral("interested")), QStringLiteral("📅_rsvp_interested")},
    };
    for (const auto& [built, expected] : keys) {
        EXPECT_EQ(built, expected);
        EXPECT_TRUE(MatrixSocialService::isControlReactionKey(built)) << built.toStdString();
    }
    // The bare poll emoji, the option without its emoji and a key with a leading blank must all
    // stay ordinary reactions.
    for (const char* key : {"👍", "\u2764\uFE0F", "📊", "opt_1", " 📊_opt_1"})
        EXPECT_FALSE(MatrixSocialService::isControlReactionKey(QString::fromUtf8(key))) << key;
}

} // namespace
} // namespace tessaly::core
