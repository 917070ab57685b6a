/*
 * Checks the pure rules of social pages and wall republishing without a server: alias names, power
 * levels, the right to post, the resync throttle and the sliding window of posts. The rules are
 * called directly with fixed times and hand-made posts, so every expected value can be worked out
 * from the input. Most tests walk a table of cases. The throttle keeps state between calls, so its
 * steps must run in the order given.
 */
#include "core/social/matrix_social_service.h"

#include <gtest/gtest.h>


namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;

TEST(SocialPageAlias, SlugKeepsLatinLettersAndDigitsAndFallsBackToTheBrand)
{
    // The number at the end is the time in milliseconds modulo 100,000, without padding:
    // 1,734,000,012,345 gives 12345, 1,734,000,000,007 gives 7 and 100,000 gives 0. Underscores at
    // the ends of the slug are dropped, and a name that leaves nothing takes the fixed word. In
    // the first name, "ế" and the blank after it form one run and so give a single "_".
    const struct {
        QString name;
        qint64 ms;
        QString localpart;
    } cases[] = {
        // Precomposed Vietnamese letters are outside a-z: each run of them becomes one "_".
        {QString::fromUtf8("Phòng Kế toán 2025"), 1'734'000'012'345, QStringLiteral("social_page_ph_ng_k_to_n_2025_12345")},
        {QString::fromUtf8("🎉 !!!"), 1'734'000'000'007, QStringLiteral("social_page_orvex_7")},
        {QStringLiteral("__Dự Án__"), 99'999, QStringLiteral("social_page_d_n_99999")},
        {QStringLiteral("HR"), 100'000, QStringLiteral("social_page_hr_0")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatrixSocialService::socialPageAliasLocalpart(c.name, c.ms), c.localpart) << c.name.toStdString();
}

TEST(SocialPagePowerLevels, PostingCommentsAndVisibilitySetTheirLevels)
{
    const SocialPageConfig open{.visibilityMode = QStringLiteral("PUBLIC"), .postingMode = QStringLiteral("ALL_MEMBERS"),
                                .allowComments = true};
    const SocialPageConfig closed{.visibilityMode = QStringLiteral("PRIVATE"), .postingMode = QStringLiteral("ADMINS_ONLY"),
                                  .allowComments = false};
    // The editor list is cleaned on the way in: the padded id is trimmed, the empty one skipped,
    // and the creator's own entry must not lower the level to 50.
    const Json openLevels = MatrixSocialService::buildSocialPagePowerLevels(
        "@owner:x", {QStringLiteral(" @editor:x "), QStringLiteral("@owner:x"), QString()}, open);
    EXPECT_EQ(openLevels["users"], Json({{"@owner:x", 100}, {"@editor:x", 50}})) << "the creator keeps 100";
    const Json closedLevels = MatrixSocialService::buildSocialPagePowerLevels("@owner:x", {}, closed);
    // Keys are JSON pointers into the power level content. Only the first three rows differ
    // between the two pages: posts follow the posting mode, comments the comment switch and
    // invitations the visibility. The other rows pin levels that no setting may move.
    const struct {
        const char* key;
        Json open;
        Json closed;
    } cases[] = {
        {"/events/app.social.post", 0, 50},
        {"/events/app.social.comment", 0, 50},
        {"/invite", 0, 50},
        {"/events/m.reaction", 0, 0},
        {"/events/m.room.message", 100, 100},
        {"/events/app.social.partition", 100, 100},
        {"/events/app.social.page.config", 50, 50},
        {"/events_default", 50, 50},
        {"/state_default", 50, 50},
        {"/users_default", 0, 0},
        {"/kick", 50, 50},
        {"/ban", 50, 50},
        {"/redact", 50, 50},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(openLevels.at(Json::json_pointer(c.key)), c.open) << c.key;
        EXPECT_EQ(closedLevels.at(Json::json_pointer(c.key)), c.closed) << c.key;
    }
}

TEST(SocialPageSummaryRules, PostingNeedsMembershipAndEitherOpenPostingOrEditorLevel)
{
    // Membership is checked apart from the level: even 100 does not let a user post on a page he
    // has not joined. With posting limited to admins, the line runs between 49 and 50.
    const struct {
        bool joined;
        const char* mode;
        int level;
        bool canPost;
    } cases[] = {
        {true, "ALL_MEMBERS", 0, true},   {false, "ALL_MEMBERS", 100, false}, {true, "ADMINS_ONLY", 49, false},
        {true, "ADMINS_ONLY", 50, true},  {false, "ADMINS_ONLY", 100, false},
    };
    for (const auto& c : cases) {
        SocialPageSummary page;
        page.isJoined = c.joined;
        page.config.postingMode = QString::fromLatin1(c.mode);
        page.myPowerLevel = c.level;
        EXPECT_EQ(page.canPost(), c.canPost) << c.joined << " " << c.mode << " " << c.level;
    }
    EXPECT_EQ(MatrixSocialService::socialPageCategoryLabel(QStringLiteral("ANNOUNCEMENT")), QString::fromUtf8("📢 Kênh Thông báo"));
    EXPECT_EQ(MatrixSocialService::socialPageCategoryLabel(QStringLiteral("company")), QString::fromUtf8("💡 Cộng đồng & Chia sẻ"))
        << "categories are upper case";
}

TEST(OwnWallResyncThrottle, StartsOnlineAtMostEveryTenMinutesPerUser)
{
    const QDateTime start = QDateTime::fromSecsSinceEpoch(1'734'000'000, Qt::UTC);
    const QString an = QStringLiteral("@an:x");
    OwnWallResyncThrottle throttle;
    // One last start is kept, together with its user. The start for the second account at minute 6
    // replaces the first account's, so that one may start again at minute 7, only seven minutes
    // after its own start. At minute 18 the busy refusal must record nothing, or the next step at
    // the same minute would be refused too.
    const struct {
        const char* what;
        QString user;
        qint64 minutes;
        bool online;
        bool busy;
        bool starts;
    } steps[] = {
        {"offline: nothing, and nothing recorded", an, -1, false, false, false},
        {"the first finished sync", an, 0, true, false, true},
        {"five minutes later", an, 5, true, false, false},
        {"another account meanwhile", QStringLiteral("@binh:x"), 6, true, false, true},
        {"back to the first account", an, 7, true, false, true},
        {"a run already holds the busy flag", an, 18, true, true, false},
        {"eleven minutes after the last start, not busy", an, 18, true, false, true},
        {"offline later", an, 40, false, false, false},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(throttle.tryStart(step.user, start.addSecs(step.minutes * 60), step.online, step.busy), step.starts)
            << step.what;
    }
    EXPECT_EQ(throttle.lastStartAt(), start.addSecs(18 * 60)) << "offline runs leave the last start as it was";
}

TEST(OwnWallResyncThrottle, TwoSyncsFiveMinutesApartStartOneRunAndAThirdAfterElevenMinutesAnother)
{
    const QDateTime start = QDateTime::fromSecsSinceEpoch(1'734'000'000, Qt::UTC);
    OwnWallResyncThrottle throttle;
    int runs = 0;
    // The refused try at minute 5 must not move the window. If it did, minute 11 would be only six
    // minutes after it and the count would stay at 1.
    for (const qint64 minute : {0, 5, 11})
        runs += throttle.tryStart(QStringLiteral("@an:x"), start.addSecs(minute * 60), true, false) ? 1 : 0;
    EXPECT_EQ(runs, 2);
}

PostDto wallPost(const QString& id, const QString& content, const QStringList& media = {})
{
    const QDateTime at = QDateTime::fromSecsSinceEpoch(1'734'000'000, Qt::UTC);
    return PostDto({.id = id, .content = content, .mediaUrls = media, .createdAt = at, .updatedAt = at,
                    .author = PostAuthorDto({})});
}

TEST(OwnWallRepublish, CandidatesAreKeyedByTextAndMediaAndTheWindowKeepsForty)
{
    // The key is the trimmed text, "_" and the media addresses joined by commas, so the post id
    // plays no part here. With neither text nor media the id stands in, which keeps empty posts
    // from sharing one key.
    EXPECT_EQ(MatrixSocialService::republishCandidateKey(wallPost(QStringLiteral("p1"), QStringLiteral("  Chào  "),
                                                                  {QStringLiteral("mxc://x/a"), QStringLiteral("mxc://x/b")})),
              QStringLiteral("Chào_mxc://x/a,mxc://x/b"));
    EXPECT_EQ(MatrixSocialService::republishCandidateKey(wallPost(QStringLiteral("p2"), QStringLiteral("   "))),
              QStringLiteral("p2"));

    // Ids run from 0 to 39 with the front of the list as the newest end, so the window is exactly
    // full before the next post arrives.
    std::vector<PostDto> stored;
    for (int i = 0; i < 40; ++i)
        stored.push_back(wallPost(QString::number(i), QStringLiteral("bài %1").arg(i)));
    const std::vector<PostDto> fresh = MatrixSocialService::upsertWithSlidingWindow(stored, wallPost(QStringLiteral("new"), QStringLiteral("mới")));
    ASSERT_EQ(fresh.size(), 40u);
    EXPECT_EQ(fresh.front().id(), QStringLiteral("new"));
    EXPECT_EQ(fresh.back().id(), QStringLiteral("38")) << "the last one went";
    // An id that is already stored replaces its old entry and moves to the front. The size stays
    // at 40, so no other post is pushed out by an edit.
    const std::vector<PostDto> moved = MatrixSocialService::upsertWithSlidingWindow(stored, wallPost(QStringLiteral("39"), QStringLiteral("sửa")));
    ASSERT_EQ(moved.size(), 40u);
    EXPECT_EQ(moved.front().content(), QStringLiteral("sửa"));
    EXPECT_EQ(std::count_if(moved.begin(), moved.end(), [](const PostDto& p) { return p.id() == QStringLiteral("39"); }), 1);
}

} // namespace
} // namespace tessaly::core
