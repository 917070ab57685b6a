/*
 * Runs post deletion, bookmarks and moderation reports through the social service against a live
 * development homeserver, then reads the results back from the server. Most checks look at account
 * data or room events on the server, not at what the calls return. Refused calls are turned into a
 * pair of code and text, so a table of cases can compare them with one expectation. Each test
 * builds its state step by step, and later steps rely on what earlier ones stored.
 */
#include "tests/core/social/social_governance_fixture.h"

namespace tessaly::core {
namespace {

using Code = SocialDeletionErrorCode;
using SocialModerationDevserverTest = SocialGovernanceDevserverTest;

const QString kOthersPost = QStringLiteral("Bạn không có quyền xóa bài viết của người khác.");

// Creation and update time are the same fixed instant and the author is empty, so two posts built
// with one id and one text carry equal values.
PostDto keptPost(const QString& id, const QString& text)
{
    const QDateTime at = QDateTime::fromSecsSinceEpoch(1'734'000'000, Qt::UTC);
    return PostDto({.id = id, .content = text, .createdAt = at, .updatedAt = at, .author = PostAuthorDto({})});
}

TEST_F(SocialModerationDevserverTest, DeletingAPostFollowsWhoSentItAndWhereItIs)
{
    const QString mine = ownPost(feed, "Bài của tôi");
    const QStringList theirs = peerPlays({}, Json::array({{{"room", feed.toStdString()}, {"type", "app.social.post"},
                                                           {"content", {{"msgtype", "m.text"}, {"body", "Bài của Lan"}}}}}));
    ASSERT_EQ(theirs.size(), 1);
    // The cases below name the peer's event, so the client must have it in its timeline first.
    // Without the wait, the refusal could depend on how far the sync had come.
    ASSERT_TRUE(clientSees(feed, [&](const platform::matrix::Room& room) {
        const auto events = room.latestEvents(50);
        return std::any_of(events.begin(), events.end(), [&](const auto& e) { return e.eventId == theirs.at(0).toStdString(); });
    }));
    awaitTask(social().savePersonalPostToAccountData(keptPost(QStringLiteral("post_1"), QStringLiteral("Riêng tư"))));
    // The second kept post has the id of the real room event, so deleting that event must also
    // clear its private copy. The first has a local id with no event behind it.
    awaitTask(social().savePersonalPostToAccountData(keptPost(mine, QStringLiteral("Bài của tôi"))));

    // The hint is the room to look in, and nullopt leaves the service to find it. A refusal of
    // nullopt means that the deletion must succeed.
    struct Case {
        const char* name;
        QString author;
        QString postId;
        std::optional<QString> hint;
        std::optional<std::pair<Code, QString>> refusal;
    };
    // The order matters: the first case needs the own post to exist still, while the last one
    // really deletes it. The same post is refused when the call names the peer as author and
    // accepted when the author is left empty.
    const std::vector<Case> cases = {
        {"another author named", peerId, mine, feed, std::make_pair(Code::forbidden, kOthersPost)},
        {"another's event", QString(), theirs.at(0), feed, std::make_pair(Code::forbidden, kOthersPost)},
        {"no room holds it", QString(), QStringLiteral("$unknown:localhost"), std::nullopt,
         std::make_pair(Code::roomNotFound, QStringLiteral("Không tìm thấy phòng Matrix chứa bài viết để xóa."))},
        {"an event the homeserver does not have", QString(), QStringLiteral("$gone:localhost"), feed,
         std::make_pair(Code::eventNotFound, QStringLiteral("Máy chủ Matrix từ chối xóa bài viết: Unknown event."))},
        {"a kept private post", own, QStringLiteral("post_1"), std::nullopt, std::nullopt},
        {"the own post", QString(), mine, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(core::refusalOf(social().deletePost(c.author, c.postId, c.hint)), c.refusal) << c.name;

    const Json kept = accountDataOnServer("im.veska.social.my_posts")["posts"];
    EXPECT_TRUE(kept.empty()) << kept.dump();
    EXPECT_EQ(redactionReason(feed, mine), "deleted_by_author");
    // No reason on the peer's event shows that the refused deletion sent no redaction for it.
    EXPECT_TRUE(redactionReason(feed, theirs.at(0)).empty());

    // This id was never saved and is no room event, yet the deletion succeeds. The missing
    // redaction event id is how a caller tells that nothing was redacted in a room.
    const SocialDeletionResult local = awaitTask(social().deletePost(QString(), QStringLiteral("post_2"), std::nullopt));
    EXPECT_FALSE(local.redactionEventId);

    // Signing out comes last because every step above needs the session.
    awaitTask(session().logout());
    EXPECT_EQ(core::refusalOf(social().deletePost(QString(), mine, std::nullopt)),
              std::make_pair(Code::unauthenticated, QStringLiteral("Người dùng chưa đăng nhập Matrix.")));
}

TEST_F(SocialModerationDevserverTest, BookmarksAreFullCopiesNewestFirstOncePerPost)
{
    const PostDto first = keptPost(QStringLiteral("$a"), QStringLiteral("Bài A"));
    awaitTask(social().savePostToBookmarks(first));
    awaitTask(social().savePostToBookmarks(keptPost(QStringLiteral("$b"), QStringLiteral("Bài B"))));
    // Saving the first post again must move it, not add it: after a, b, a the list is a, b. Had
    // the repeat been ignored, b would stand first.
    awaitTask(social().savePostToBookmarks(first));
    Json saved = accountDataOnServer("im.veska.social.saved_posts")["saved_posts"];
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0]["id"], "$a");
    EXPECT_EQ(saved[0]["content"], "Bài A") << "the post itself, readable when its event is gone";
    EXPECT_EQ(saved[1]["id"], "$b");

    awaitTask(social().removePostFromBookmarks(QStringLiteral("$a")));
    saved = accountDataOnServer("im.veska.social.saved_posts")["saved_posts"];
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0]["id"], "$b");
}

TEST_F(SocialModerationDevserverTest, ReportsAreKeptOncePerPostAndReasonAndToldInTheCompanyFeed)
{
    const auto missing = std::make_pair(Code::unknown, QStringLiteral("Thiếu thông tin bài viết hoặc lý do báo cáo."));
    // Both fields are checked after trimming, so two blanks count as missing just as an empty text
    // would.
    EXPECT_EQ(core::refusalOf(social().submitModerationReport(QStringLiteral("  "), QStringLiteral("spam"))), missing);
    EXPECT_EQ(core::refusalOf(social().submitModerationReport(QStringLiteral("$p"), QStringLiteral("  "))), missing);

    awaitTask(social().submitModerationReport(QStringLiteral("$p"), QStringLiteral(" spam ")));
    // The reason is compared after trimming, so this repeats the report above. Three submissions
    // leave two entries, with the newest reason in front.
    awaitTask(social().submitModerationReport(QStringLiteral("$p"), QStringLiteral("spam")));
    awaitTask(social().submitModerationReport(QStringLiteral("$p"), QStringLiteral("lừa đảo")));
    const Json reports = accountDataOnServer("im.veska.social.moderation_reports")["reports"];
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0]["reason"], "lừa đảo");
    EXPECT_EQ(reports[1]["reason"], "spam");
    EXPECT_EQ(reports[1]["reporter_id"], own.toStdString());
    EXPECT_TRUE(reports[1]["id"].get<std::string>().starts_with("rpt_"));

    // Sent in the background: the colleague reads them once they are there.
    Json told;
    EXPECT_TRUE(testing::runUntil([&] {
        told = eventsOfType(timeline(feed), "im.veska.moderation.report");
        // The feed is told of each submission, the repeated one too: three events are awaited
        // although the stored list holds two reports.
        return told.size() >= 3u;
    }));
    // The wait above fails without ending the test, so this stops it before an empty list is
    // indexed.
    ASSERT_GE(told.size(), 1u);
    EXPECT_EQ(told[0]["content"]["body"], "[MODERATION_REPORT] $p: spam");
    EXPECT_EQ(told[0]["content"]["im.veska.moderation.report"]["status"], "PENDING");
    EXPECT_EQ(told[0]["content"]["post_id"], "$p");
    EXPECT_EQ(told[0]["sender"], own.toStdString());
}

} // namespace
} // namespace tessaly::core
