/*
 * Drives DirectPeerProfileRepository with its fetches, online state and clock under the test's
 * control, so limits, order, sharing and waiting times are checked without a network or real
 * delays. HeldFetches supplies the fetch function and stops each call at a gate for its peer. A
 * test asks first, looks at which fetches started, opens gates with finish or fail, and only then
 * awaits the answers; awaiting a held request before its gate opens would never end. The last two
 * tests cover the free functions for media URLs and names.
 */
#include "core/matrix/mxc_uri.h"
#include "core/rooms/people/direct_peer_profile_repository.h"
#include "core/utils/shared_completion.h"
#include "tests/support/await_task.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using testing::awaitTask;

// Profile fetches that end only when the test lets them, recorded in the order they started.
class HeldFetches {
public:
    DirectPeerProfileRepository::Fetch fetch()
    {
        // The function keeps a pointer to this object, which must therefore outlive the repository
        // that calls it.
        return [this](QString userId) { return run(std::move(userId)); };
    }
    void finish(const QString& userId, std::optional<QString> name)
    {
        // The answer is stored before the gate opens, because the waiting fetch reads it as soon
        // as it resumes.
        answers_.insert(userId, DirectPeerProfile{std::move(name), std::nullopt});
        gate(userId)->complete();
    }
    void fail(const QString& userId)
    {
        // The id stays in this set, so later fetches of the same peer throw as well.
        failing_.insert(userId);
        gate(userId)->complete();
    }
    QStringList started;

private:
    std::shared_ptr<SharedCompletion> gate(const QString& userId)
    {
        // A new id starts with a null gate, and a gate already opened is replaced so that the next
        // fetch of that peer waits again. Opening a gate before its fetch has started therefore
        // does not let that fetch through.
        auto& held = gates_[userId];
        if (!held || held->isDone())
            held = std::make_shared<SharedCompletion>();
        return held;
    }
    QCoro::Task<DirectPeerProfile> run(QString userId)
    {
        // Noted before the first suspension, so a test sees the fetch as soon as the repository
        // has called for it.
        started << userId;
        // This copy keeps the gate alive during the wait, even if the hash gets a new one for the
        // same peer.
        std::shared_ptr<SharedCompletion> held = gate(userId);
        co_await SharedCompletion::wait(held);
        if (failing_.contains(userId))
            throw std::runtime_error("profile lookup failed");
        co_return answers_.value(userId);
    }

    QHash<QString, std::shared_ptr<SharedCompletion>> gates_;
    QHash<QString, DirectPeerProfile> answers_;
    QSet<QString> failing_;
};

class DirectPeerProfileRepositoryTest : public ::testing::Test {
protected:
    DirectPeerProfile nameOnly(const char* name) { return {QString::fromUtf8(name), std::nullopt}; }

    HeldFetches fetches_;
    bool online_ = true;
    // Time moves only when a test adds to this, which makes the 60-second limit exact.
    qint64 nowMs_ = 1'000'000;
    // Declared last, so it is built after the members it uses and destroyed before them. The
    // lambdas read online_ and nowMs_ at each call, so a test's change takes effect at once.
    DirectPeerProfileRepository repository_{fetches_.fetch(), [this] { return online_; }, [this] { return nowMs_; }};
};

QString peer(int n)
{
    return QStringLiteral("@p%1:x").arg(n);
}

TEST_F(DirectPeerProfileRepositoryTest, UnusableIdsAndOfflineAskersGetTheEmptyProfileWithoutAFetch)
{
    // One has nothing after the "@", one lacks the "@", and one is blank.
    for (const char* id : {"@", "p:x", "   "})
        EXPECT_EQ(awaitTask(repository_.requestVisible(QString::fromUtf8(id))), DirectPeerProfile{}) << id;
    online_ = false;
    EXPECT_EQ(awaitTask(repository_.requestVisible(peer(1))), DirectPeerProfile{});
    EXPECT_TRUE(fetches_.started.isEmpty());
    online_ = true;
    auto asked = repository_.requestVisible(peer(1));
    EXPECT_EQ(fetches_.started, QStringList{peer(1)}) << "nothing was queued or marked while offline";
    fetches_.finish(peer(1), QStringLiteral("Một"));
    EXPECT_EQ(awaitTask(std::move(asked)), nameOnly("Một"));
}

TEST_F(DirectPeerProfileRepositoryTest, FourFetchesRunAtOnceAndTheNewestWaitingStartsNext)
{
    std::vector<QCoro::Task<DirectPeerProfile>> asked;
    for (int n = 1; n <= 10; ++n)
        asked.push_back(repository_.requestVisible(peer(n)));
    // Four fetches are running now, and peers 5 to 10 wait.
    EXPECT_EQ(fetches_.started, (QStringList{peer(1), peer(2), peer(3), peer(4)}));
    // Each fetch that ends lets the newest waiting request start.
    for (int n : {2, 1, 3, 4, 10, 9, 8, 7, 6, 5}) {
        // Finishing peer 2 lets 10 start, then 1 lets 9 start, 3 lets 8 and 4 lets 7. Peers 10 and
        // 9 in turn make room for 6 and 5. The loop order matters: each peer it finishes has
        // already started.
        fetches_.finish(peer(n), QStringLiteral("Người %1").arg(n));
        EXPECT_EQ(awaitTask(std::move(asked[n - 1])), DirectPeerProfile{QStringLiteral("Người %1").arg(n)});
    }
    EXPECT_EQ(fetches_.started.mid(4), (QStringList{peer(10), peer(9), peer(8), peer(7), peer(6), peer(5)}));
    EXPECT_EQ(repository_.cached(peer(5)), DirectPeerProfile{QStringLiteral("Người 5")});
}

TEST_F(DirectPeerProfileRepositoryTest, AskersOfOnePeerShareOneFetch)
{
    auto first = repository_.requestVisible(peer(1));
    // The id is trimmed before the lookup, so this asker joins the fetch already running.
    auto second = repository_.requestVisible(QStringLiteral(" ") + peer(1));
    fetches_.finish(peer(1), QStringLiteral("Một"));
    EXPECT_EQ(awaitTask(std::move(first)), nameOnly("Một"));
    EXPECT_EQ(awaitTask(std::move(second)), nameOnly("Một"));
    EXPECT_EQ(fetches_.started, QStringList{peer(1)});
    EXPECT_EQ(awaitTask(repository_.requestVisible(peer(1))), nameOnly("Một")) << "from the cache";
    EXPECT_EQ(fetches_.started.size(), 1);
}

TEST_F(DirectPeerProfileRepositoryTest, APeerWithoutAUsableNameIsNotAskedAgainFor60Seconds)
{
    auto raw = repository_.requestVisible(peer(1));
    // A name that is just the peer's id is not usable: it reaches this asker, but the peer is
    // marked and the name is not cached.
    fetches_.finish(peer(1), peer(1));
    EXPECT_EQ(awaitTask(std::move(raw)), DirectPeerProfile{peer(1)}) << "the asker gets what the fetch gave";
    // One millisecond short of the limit the mark still holds; the single one added below makes
    // 60,000 and allows a new fetch.
    nowMs_ += 59'999;
    EXPECT_EQ(awaitTask(repository_.requestVisible(peer(1))), DirectPeerProfile{});
    EXPECT_EQ(fetches_.started.size(), 1);

    nowMs_ += 1;
    auto again = repository_.requestVisible(peer(1));
    EXPECT_EQ(fetches_.started.size(), 2);
    fetches_.fail(peer(1));
    EXPECT_EQ(awaitTask(std::move(again)), DirectPeerProfile{}) << "a failed fetch answers the empty profile";
    EXPECT_EQ(awaitTask(repository_.requestVisible(peer(1))), DirectPeerProfile{}) << "and marks the peer again";
    EXPECT_EQ(fetches_.started.size(), 2);

    // The clock has not moved since the failure, so the third fetch below can only come from the
    // lifted mark.
    repository_.ingestMemberIdentity(peer(1), DirectPeerProfile{QStringLiteral("@p1:x")});
    EXPECT_FALSE(repository_.cached(peer(1))) << "an unusable name only lifts the mark";
    auto lifted = repository_.requestVisible(peer(1));
    EXPECT_EQ(fetches_.started.size(), 3);
    fetches_.finish(peer(1), std::nullopt);
    awaitTask(std::move(lifted));
    // A usable name from a room member goes straight into the cache, without a fetch and under the
    // trimmed id.
    repository_.ingestMemberIdentity(QStringLiteral(" @p1:x "), nameOnly("Một"));
    EXPECT_EQ(repository_.cached(peer(1)), nameOnly("Một"));
}

TEST_F(DirectPeerProfileRepositoryTest, ClearAnswersEveryAskerAndDropsLateResults)
{
    int changes = 0;
    QObject scope; // ends the connection with the count
    QObject::connect(&repository_, &DirectPeerProfileRepository::changed, &scope, [&] { ++changes; });
    std::vector<QCoro::Task<DirectPeerProfile>> asked;
    for (int n = 1; n <= 6; ++n)
        asked.push_back(repository_.requestVisible(peer(n)));
    // Four requests are running and two are waiting. All six get the empty profile, yet the signal
    // comes once and not once per asker.
    repository_.clear();
    EXPECT_EQ(changes, 1);
    for (auto& task : asked)
        EXPECT_EQ(awaitTask(std::move(task)), DirectPeerProfile{});
    // This result belongs to a request from before the clear, so it must neither be cached nor
    // raise the signal.
    fetches_.finish(peer(1), QStringLiteral("Một"));

    for (int n = 7; n <= 10; ++n)
        asked.push_back(repository_.requestVisible(peer(n)));
    // All four start at once although the fetches of peers 2 to 4 are still held. Peers 5 and 6
    // are missing from the list because the clear also dropped the waiting requests.
    EXPECT_EQ(fetches_.started.mid(4), (QStringList{peer(7), peer(8), peer(9), peer(10)}))
        << "fetches of before the clear no longer count as running";
    // The late fetch ended before this one, and touched nothing.
    fetches_.finish(peer(7), QStringLiteral("Bảy"));
    // Peer n sits at index n - 1, so this is the answer for peer 7.
    EXPECT_EQ(awaitTask(std::move(asked[6])), nameOnly("Bảy"));
    EXPECT_FALSE(repository_.cached(peer(1)));
    EXPECT_EQ(changes, 2) << "only the fetch of after the clear notified";
}

TEST(DirectPeerProfileTest, OnlyAnMxcUriBecomesAHomeserverMediaUrl)
{
    const QUrl homeserver(QStringLiteral("https://chat.example/"));
    // The spaces are trimmed, the port stays part of the media server's name, and the homeserver's
    // trailing slash does not end up doubled.
    EXPECT_EQ(homeserverMediaUrl(homeserver, QStringLiteral(" mxc://media.example:8448/AbC_1-2 ")),
              QStringLiteral("https://chat.example/_matrix/media/v3/download/media.example:8448/AbC_1-2"));
    // Besides other schemes, this refuses an mxc address without a server or a media id, and one
    // with further path segments, where ".." could lead to another path on the homeserver.
    for (const char* other : {"https://tracker.example/p.png", "http://10.0.0.1/a", "mxc://x/a/../b", "mxc://x/", "mxc:///a",
                              "file:///etc/passwd", ""})
        EXPECT_EQ(homeserverMediaUrl(homeserver, QString::fromUtf8(other)), std::nullopt) << other;
    EXPECT_EQ(homeserverMediaUrl(QUrl(), QStringLiteral("mxc://x/a")), std::nullopt) << "no homeserver";
}

TEST(DirectPeerProfileTest, ItsNameIsShownOnlyWhenUsable)
{
    const QString fallback = QStringLiteral("Phòng");
    // The room's fallback name gives way only to a real name; a user id in its place counts the
    // same as having no profile.
    EXPECT_EQ(directPeerProfileDisplayName(DirectPeerProfile{QStringLiteral("Phương")}, fallback), QStringLiteral("Phương"));
    EXPECT_EQ(directPeerProfileDisplayName(DirectPeerProfile{QStringLiteral("@p:x")}, fallback), fallback);
    EXPECT_EQ(directPeerProfileDisplayName(std::nullopt, fallback), fallback);
}

} // namespace
} // namespace tessaly::core
