/*
 * Drives the presence repository with reads that end on command, an online flag and a clock set by
 * hand, so that caching, sharing and rate limits can be checked without a server or real waiting.
 * A test calls the repository, looks at which users were asked for, releases the held reads and
 * then awaits the tasks; a task whose read is still held cannot finish. The last test uses a
 * presence session on two synced clients instead and feeds it sync changes.
 */
#include "core/rooms/people/presence/matrix_presence_repository.h"
#include "core/rooms/people/presence/matrix_presence_session.h"
#include "core/utils/copy_of.h"
#include "tests/core/rooms/synced_rooms.h"
#include "tests/support/await_task.h"
#include "tests/support/next_signal.h"
#include "tests/support/next_turn.h"

#include <QCoroSignal>
#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using testing::awaitTask;

const PresencePresentation kOnline{PresenceKind::online, std::nullopt, std::nullopt};

// Presence reads that wait until the test releases them, with their outcome.
class HeldReads {
public:
    QStringList requested;
    // Looked at when the gate opens, not when the read starts, and so is answer: a value set
    // before releaseAll also counts for reads already waiting.
    std::optional<PresenceUnknownReason> failWith;
    PresencePresentation answer = kOnline;
    std::function<void()> onRequest = [] {};

    MatrixPresenceRepository::Fetch function()
    {
        return [this](QString userId) { return run(this, userId); };
    }
    void releaseAll()
    {
        // Takes the list away before opening anything: an opened gate can resume a read, whose end
        // may make the repository start the next one and append to gates_. Such new reads stay
        // held until the next release.
        for (const auto& gate : std::exchange(gates_, {}))
            gate->open();
    }

private:
    // Static, with the object and the id as parameters, because a coroutine copies its parameters
    // into its frame, while a lambda's captures stay in the lambda object and may be gone after
    // the wait.
    static QCoro::Task<PresencePresentation> run(HeldReads* self, QString userId)
    {
        self->requested << userId;
        self->onRequest();
        const auto gate = std::make_shared<testing::OnceGate>();
        self->gates_.push_back(gate);
        co_await qCoro(gate.get(), &testing::OnceGate::opened);
        if (self->failWith)
            throw PresenceFetchException(*self->failWith);
        co_return copyOf(self->answer);
    }

    std::vector<std::shared_ptr<testing::OnceGate>> gates_;
};

class PresenceRepositoryTest : public ::testing::Test {
protected:
    HeldReads reads_;
    bool online_ = true;
    QDateTime now_{QDate(2024, 5, 1), QTime(12, 0), Qt::UTC};
    // Declared last, as its three callbacks use the members above: those are ready before it is
    // built and still there while it is destroyed.
    MatrixPresenceRepository repository_{reads_.function(), [this] { return online_; }, [this] { return now_; }};
};

TEST_F(PresenceRepositoryTest, ConcurrentRefreshesShareOneReadAndAFreshValueNeedsNone)
{
    QStringList changed;
    QObject scope; // ends the connection with the list
    QObject::connect(&repository_, &MatrixPresenceRepository::changes, &scope,
                     [&](const QString& id) { changed << id; });
    const QString user = QStringLiteral("@a:x");
    auto first = repository_.refresh(user);
    auto second = repository_.refresh(user);
    EXPECT_FALSE(repository_.isFresh("@a:x"));
    reads_.releaseAll();

    EXPECT_EQ(awaitTask(std::move(first)), kOnline);
    EXPECT_EQ(awaitTask(std::move(second)), kOnline);
    EXPECT_EQ(reads_.requested, QStringList{"@a:x"});
    EXPECT_EQ(changed, QStringList{"@a:x"});
    EXPECT_TRUE(repository_.isFresh("@a:x"));
    // Nothing releases reads from here on, so this refresh can finish only from the cache.
    EXPECT_EQ(awaitTask(repository_.refresh(user)), kOnline);
    EXPECT_EQ(reads_.requested.size(), 1) << "a fresh value is answered from the cache";
}

TEST_F(PresenceRepositoryTest, EveryJoinedRefreshGetsTheWholeAnswer)
{
    reads_.answer = {PresenceKind::offline, QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC), std::nullopt};
    const QString user = QStringLiteral("@d:x");
    auto first = repository_.refresh(user);
    auto second = repository_.refresh(user);
    auto third = repository_.refresh(user);
    reads_.releaseAll();

    EXPECT_EQ(awaitTask(std::move(first)), reads_.answer);
    EXPECT_EQ(awaitTask(std::move(second)), reads_.answer);
    EXPECT_EQ(awaitTask(std::move(third)), reads_.answer);
    EXPECT_EQ(reads_.requested.size(), 1);
}

TEST_F(PresenceRepositoryTest, AFailedReadIsCachedAsUnknownWithItsReason)
{
    for (const auto reason : {PresenceUnknownReason::restricted, PresenceUnknownReason::rateLimited}) {
        reads_.failWith = reason;
        const QString user = QStringLiteral("@b:x");
        // Forced, because the clock stands still: in the second round the restricted value of the
        // first is zero seconds old and would answer an unforced refresh.
        auto refresh = repository_.refresh(user, true);
        reads_.releaseAll();
        EXPECT_EQ(awaitTask(std::move(refresh)), PresencePresentation::unknown(reason));
        EXPECT_EQ(repository_.cached("@b:x"), PresencePresentation::unknown(reason));
    }
}

TEST_F(PresenceRepositoryTest, PrefetchesRunFourAtATimeTheLatestFirstAndNotWhileOffline)
{
    online_ = false;
    // Dropped rather than queued: the user is missing from the reads below even after the
    // repository is online again.
    repository_.prefetch("@offline:x");
    EXPECT_TRUE(reads_.requested.isEmpty());
    online_ = true;

    // Users 1 to 4 take the four places, 5 and 6 wait. The second request for 1, already being
    // read, adds no entry. Once places are free the later request goes first, so the order ends
    // with 6, 5.
    for (const char* user : {"@1:x", "@2:x", "@3:x", "@4:x", "@5:x", "@6:x"})
        repository_.prefetch(QString::fromLatin1(user));
    repository_.prefetch("@1:x");
    EXPECT_EQ(reads_.requested, (QStringList{"@1:x", "@2:x", "@3:x", "@4:x"}));

    testing::OnceGate sixRequested;
    reads_.onRequest = [&] {
        if (reads_.requested.size() == 6)
            sixRequested.open();
    };
    reads_.releaseAll();
    // The queued reads may start within releaseAll or on a later turn. Waiting is right only in
    // the second case, since a signal already emitted would not come again.
    if (reads_.requested.size() < 6) {
        ASSERT_TRUE(awaitTask(testing::nextEmission(&sixRequested, &testing::OnceGate::opened)));
    }
    EXPECT_EQ(reads_.requested.mid(4), (QStringList{"@6:x", "@5:x"}));
}

TEST_F(PresenceRepositoryTest, AClearedRepositoryPublishesNothingOfEarlierReads)
{
    const QString user = QStringLiteral("@c:x");
    auto refresh = repository_.refresh(user);
    // Clears while the read is held, so its value still goes to the caller but no longer into the
    // cache.
    repository_.clear();
    reads_.releaseAll();
    EXPECT_EQ(awaitTask(std::move(refresh)), kOnline) << "the caller still gets its answer";
    EXPECT_FALSE(repository_.cached("@c:x").has_value());

    repository_.ingest("@c:x", PresencePresentation::unknown(PresenceUnknownReason::restricted));
    EXPECT_TRUE(repository_.isFresh("@c:x"));
}

TEST_F(PresenceRepositoryTest, NoUnforcedReadOfAUserWithinNinetySecondsOfAnyValue)
{
    struct Case {
        const char* name;
        std::function<void(const QString&)> publish;
    };
    const Case cases[] = {
        {"from sync", [this](const QString& user) { repository_.ingest(user, kOnline); }},
        {"a failed read",
         [this](const QString& user) {
             reads_.failWith = PresenceUnknownReason::networkError;
             auto read = repository_.refresh(user);
             reads_.releaseAll();
             awaitTask(std::move(read));
             reads_.failWith.reset();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString user = QStringLiteral("@") + QString::fromLatin1(c.name).remove(u' ') + QStringLiteral(":x");
        c.publish(user);
        const qsizetype before = reads_.requested.size();
        // 89 s after the value, and further down one more second: the two sides of the 90 s limit.
        // The refresh here could not finish if it started a read, as nothing releases it.
        now_ = now_.addSecs(89);
        repository_.prefetch(user);
        awaitTask(repository_.refresh(user));
        EXPECT_EQ(reads_.requested.size(), before) << "within 90 s the cached value answers";

        now_ = now_.addSecs(1);
        repository_.prefetch(user);
        repository_.prefetch(user);
        EXPECT_EQ(reads_.requested.size(), before + 1) << "at 90 s one read starts";
        reads_.releaseAll();
        // Ends the read just released, so that the forced refresh has no running read to join.
        awaitTask(repository_.refresh(user));
        auto forced = repository_.refresh(user, true);
        EXPECT_EQ(reads_.requested.size(), before + 2) << "a forced refresh always reads";
        reads_.releaseAll();
        awaitTask(std::move(forced));
    }
}

TEST_F(PresenceRepositoryTest, WatchedUsersAreReadAgainAtMostEveryThirtySecondsWhileOnline)
{
    auto watching = std::make_unique<QObject>();
    auto gone = std::make_unique<QObject>();
    for (const char* user : {"@w1:x", "@w2:x"})
        repository_.watch(QString::fromLatin1(user), watching.get(), [](const PresencePresentation&) {});
    repository_.watch("@gone:x", gone.get(), [](const PresencePresentation&) {});
    gone.reset();
    // @w1:x now holds a value zero seconds old; the run reads it all the same, as watched users do
    // not follow the 90 s rule.
    repository_.ingest("@w1:x", kOnline);

    // Two users and four workers: every read starts at once.
    const auto runOnce = [this] {
        auto run = repository_.refreshWatched();
        reads_.releaseAll();
        awaitTask(std::move(run));
    };
    runOnce();
    QStringList read = reads_.requested;
    read.sort();
    EXPECT_EQ(read, (QStringList{"@w1:x", "@w2:x"})) << "fresh ones too, and no user left unwatched";

    now_ = now_.addSecs(29);
    runOnce();
    EXPECT_EQ(reads_.requested.size(), 2) << "within 30 s of the last run";
    online_ = false;
    // Now 30 s after the first run, so being offline is the one thing that holds this run back. It
    // does not count as a run either: the next, at the same time but online, reads both users
    // again and makes four.
    now_ = now_.addSecs(1);
    runOnce();
    EXPECT_EQ(reads_.requested.size(), 2) << "offline";
    online_ = true;
    runOnce();
    EXPECT_EQ(reads_.requested.size(), 4);
}

TEST_F(PresenceRepositoryTest, AWatcherGetsTheCachedValueOnTheNextTurnWithoutAReadAndNothingAfterAClear)
{
    repository_.ingest("@v:x", kOnline);
    QObject context;
    QList<PresencePresentation> seen;
    repository_.watch("@v:x", &context, [&](const PresencePresentation& value) { seen << value; });
    EXPECT_TRUE(seen.isEmpty()) << "not while watch runs";
    testing::runQueuedCalls();
    EXPECT_EQ(seen, QList<PresencePresentation>{kOnline});
    EXPECT_TRUE(reads_.requested.isEmpty());

    // A second watcher, whose first value is still queued when clear runs. The later ingest must
    // reach neither watcher, so seen stays at one value.
    repository_.watch("@v:x", &context, [&](const PresencePresentation& value) { seen << value; });
    repository_.clear();
    testing::runQueuedCalls();
    repository_.ingest("@v:x", PresencePresentation::unknown(PresenceUnknownReason::rateLimited));
    EXPECT_EQ(seen.size(), 1) << "a clear ends the watchers and their pending first value";
}

// What sync says of presence reaches the repository of the session's current client only.
TEST(PresenceSessionTest, SyncPresenceFeedsTheCurrentClientsRepositoryOnly)
{
    MatrixPresenceSession session;
    testing::SyncedRooms first;
    testing::SyncedRooms second;
    // Emits the client's sync signal by hand with one presence entry; ago is in milliseconds, so
    // 60'000 below means last active a minute ago.
    const auto announce = [](platform::matrix::MatrixClient& client, const char* presence, long long ago) {
        platform::matrix::SyncChanges changes;
        changes.presence.push_back({"@p:x", presence, ago});
        Q_EMIT client.synced(changes);
    };
    MatrixPresenceRepository& old = session.attachSync(first.client());
    announce(first.client(), "unavailable", 0);
    // The state unavailable is shown as away, and an age of zero yields no last active time.
    EXPECT_EQ(old.cached("@p:x"), (PresencePresentation{PresenceKind::away, std::nullopt, std::nullopt}));
    EXPECT_TRUE(old.isFresh("@p:x")) << "a sync value spares the next reads";

    MatrixPresenceRepository& current = session.attachSync(second.client());
    announce(first.client(), "online", 0);
    EXPECT_FALSE(current.cached("@p:x").has_value());
    announce(second.client(), "offline", 60'000);
    const auto offline = current.cached("@p:x");
    ASSERT_TRUE(offline && offline->lastActive);
    EXPECT_EQ(offline->kind, PresenceKind::offline);
    EXPECT_NEAR(offline->lastActive->secsTo(QDateTime::currentDateTime()), 60, 5);
}

} // namespace
} // namespace tessaly::core
