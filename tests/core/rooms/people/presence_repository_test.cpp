#include "core/rooms/people/presence/matrix_presence_repository.h"
#include "core/utils/copy_of.h"
#include "tests/support/await_task.h"
#include "tests/support/next_signal.h"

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
    std::optional<PresenceUnknownReason> failWith;
    PresencePresentation answer = kOnline;
    std::function<void()> onRequest = [] {};

    MatrixPresenceRepository::Fetch function()
    {
        return [this](QString userId) { return run(this, userId); };
    }
    void releaseAll()
    {
        for (const auto& gate : std::exchange(gates_, {}))
            gate->open();
    }

private:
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
    MatrixPresenceRepository repository_{reads_.function(), [this] { return online_; }};
};

TEST_F(PresenceRepositoryTest, ConcurrentRefreshesShareOneReadAndAFreshValueNeedsNone)
{
    QStringList changed;
    QObject::connect(&repository_, &MatrixPresenceRepository::changes, [&](const QString& id) { changed << id; });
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
        auto refresh = repository_.refresh(user, true);
        reads_.releaseAll();
        EXPECT_EQ(awaitTask(std::move(refresh)), PresencePresentation::unknown(reason));
        EXPECT_EQ(repository_.cached("@b:x"), PresencePresentation::unknown(reason));
    }
}

TEST_F(PresenceRepositoryTest, PrefetchesRunFourAtATimeTheLatestFirstAndNotWhileOffline)
{
    online_ = false;
    repository_.prefetch("@offline:x");
    EXPECT_TRUE(reads_.requested.isEmpty());
    online_ = true;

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
    if (reads_.requested.size() < 6) {
        ASSERT_TRUE(awaitTask(testing::nextEmission(&sixRequested, &testing::OnceGate::opened, std::chrono::seconds(5))));
    }
    EXPECT_EQ(reads_.requested.mid(4), (QStringList{"@6:x", "@5:x"}));
}

TEST_F(PresenceRepositoryTest, AClearedRepositoryPublishesNothingOfEarlierReads)
{
    const QString user = QStringLiteral("@c:x");
    auto refresh = repository_.refresh(user);
    repository_.clear();
    reads_.releaseAll();
    EXPECT_EQ(awaitTask(std::move(refresh)), kOnline) << "the caller still gets its answer";
    EXPECT_FALSE(repository_.cached("@c:x").has_value());

    repository_.ingest("@c:x", PresencePresentation::unknown(PresenceUnknownReason::restricted));
    EXPECT_TRUE(repository_.isFresh("@c:x"));
}

} // namespace
} // namespace tessaly::core
