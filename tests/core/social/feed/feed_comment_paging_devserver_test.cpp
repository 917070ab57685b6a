#include "core/social/feed/feed_notifier.h"
#include "tests/core/social/social_actions_fixture.h"
#include "tests/core/temporary_preferences.h"
#include "tests/support/await_task.h"
#include "tests/support/in_memory_secure_storage.h"

namespace tessaly::core {
namespace {

constexpr int kWindow = 10;
constexpr int kComments = 100;

// The feed over our session on the devserver, its timeline sync reading only each room's newest
// events, with a colleague's post whose comments lie far below them.
class FeedCommentPagingTest : public SocialActionsDevserverTest {
protected:
    void SetUp() override
    {
        SocialActionsDevserverTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        setCredentialStoreForTesting(&secure_);
        social().setRoomEventWindowForTesting(kWindow);
    }
    void TearDown() override
    {
        if (feed_)
            testing::awaitTask(feed_->whenCachesWritten());
        feed_.reset();
        social().setRoomEventWindowForTesting(SocialHistoryReach::kWindow);
        setCredentialStoreForTesting(nullptr);
        SocialActionsDevserverTest::TearDown();
    }

    // The colleague's post, then its comments oldest first; their ids in that order.
    QStringList postWithComments()
    {
        const QString wall = createRoom("Tường", {{"creation_content", {{"type", "app.social.timeline"}}}});
        Json plan = Json::array({{{"room", wall.toStdString()}, {"type", "app.social.post"},
                                  {"content", {{"msgtype", "m.text"}, {"body", "Bài"}, {"im.veska.post", {{"content", "Bài"}}}}}}});
        for (int n = 1; n <= kComments; ++n) {
            const std::string text = "Bình luận " + std::to_string(n);
            plan.push_back({{"room", wall.toStdString()}, {"type", "app.social.comment"},
                            {"content", {{"body", text}, {"content", text}, {"post_id", "$0"}, {"m.relates_to", {{"event_id", "$0"}}}}}});
        }
        QStringList ids = peerPlays({wall}, plan);
        postId_ = ids.value(0);
        ids.removeFirst();
        return ids;
    }

    QStringList shownIds() const
    {
        QStringList ids;
        for (const PostComment& c : feed_->state().commentsByPost.value(postId_))
            ids << c.id();
        return ids;
    }
    // Sorted: comments sent within one millisecond may come in either order.
    static std::string joined(QStringList ids)
    {
        ids.sort();
        return ids.join(u' ').toStdString();
    }
    bool oldestFirst() const
    {
        const QList<PostComment>& list = feed_->state().commentsByPost.value(postId_);
        return std::is_sorted(list.begin(), list.end(), [](const PostComment& a, const PostComment& b) {
            return a.createdAt().dateTime() < b.createdAt().dateTime();
        });
    }

    testing::TemporaryPreferences preferences_;
    testing::InMemorySecureStorage secure_;
    std::unique_ptr<FeedNotifier> feed_;
    QString postId_;
};

TEST_F(FeedCommentPagingTest, EachFetchReadsSixtyOlderEventsUntilEveryCommentShowsInOrder)
{
    const QStringList sent = postWithComments();
    ASSERT_EQ(sent.size(), kComments);
    feed_ = std::make_unique<FeedNotifier>();
    feed_->start();
    ASSERT_TRUE(testing::waitUntil(feed_.get(), &FeedNotifier::changed, [&] { return !shownIds().isEmpty(); }));
    ASSERT_LE(shownIds().size(), kWindow) << "a sync reads only the newest events";

    // 10, 70, then 130 events: the first fetch leaves the 30 oldest comments out, the second brings them.
    testing::awaitTask(feed_->fetchCommentsForPost(postId_));
    const qsizetype afterOne = shownIds().size();
    EXPECT_GT(afterOne, kWindow);
    EXPECT_LT(afterOne, kComments);
    EXPECT_EQ(joined(shownIds()), joined(sent.mid(kComments - afterOne))) << "the newest of them";
    testing::awaitTask(feed_->fetchCommentsForPost(postId_));
    EXPECT_EQ(joined(shownIds()), joined(sent));
    EXPECT_TRUE(oldestFirst());

    // A sync on its own keeps reading down to what was paged.
    testing::awaitTask(feed_->refresh());
    EXPECT_EQ(joined(shownIds()), joined(sent));
}

TEST_F(FeedCommentPagingTest, AFetchWhenNothingOlderIsLeftRunsNoSync)
{
    const QStringList sent = postWithComments();
    feed_ = std::make_unique<FeedNotifier>();
    feed_->start();
    ASSERT_TRUE(testing::waitUntil(feed_.get(), &FeedNotifier::changed, [&] { return !shownIds().isEmpty(); }));
    // Until every room has said it has nothing older.
    for (int fetch = 0; fetch < 6; ++fetch)
        testing::awaitTask(feed_->fetchCommentsForPost(postId_));
    ASSERT_EQ(joined(shownIds()), joined(sent));
    ASSERT_FALSE(feed_->isSyncRunning());

    // Done at once: it asked the server nothing and waited for no sync, which reads its rooms in turns.
    QCoro::Task<void> fetch = feed_->fetchCommentsForPost(postId_);
    EXPECT_TRUE(fetch.isReady());
    EXPECT_FALSE(feed_->isSyncRunning());
    testing::awaitTask(std::move(fetch));
    EXPECT_EQ(joined(shownIds()), joined(sent));
}

} // namespace
} // namespace tessaly::core
