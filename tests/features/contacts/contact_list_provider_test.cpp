/*
 * Checks that the online-first contact and direct-room lists deliver a first order based on
 * presence and sort again only after a quiet period that each tracked change restarts. The fixture
 * puts its own presence repository and scheduler into the container, so presence enters through
 * ingest and timers wait as tasks until a test fires them by hand. Delivered lists are appended to
 * a vector by a subscription and arrive on the event loop, so a test waits for a count before it
 * reads them. The last test leaves the fixture aside and runs the timer-based scheduler on the
 * real event loop.
 */
#include "core/providers/session_providers.h"
#include "features/contacts/providers/contact_list_provider.h"
#include "tests/features/contacts/contact_test_rows.h"
#include "tests/features/contacts/manual_contact_scheduler.h"
#include "tests/support/await_ceiling.h"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace tessaly::features::contacts {
namespace {

using core::ContactEntry;
using core::MatrixPresenceRepository;
using core::PresenceKind;
using core::PresencePresentation;
using core::RoomInfo;
using platform::Computed;
using namespace Qt::StringLiterals;
using rows::contact;
using rows::directRoom;
using rows::roomIds;
using rows::userIds;

PresencePresentation kind(PresenceKind presenceKind)
{
    return {presenceKind, std::nullopt, std::nullopt};
}

class OnlineFirstProviderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A derived fixture sets withRepository_ in its constructor, which gtest runs before
        // SetUp, so the choice between repository and null is settled before any provider is read.
        container_.override(core::matrixPresenceRepositoryProvider,
                            std::make_unique<Computed<MatrixPresenceRepository*>>(
                                [this](platform::Ref&) { return withRepository_ ? &repository_ : nullptr; }));
        container_.override(contactListSchedulerProvider,
                            std::make_unique<Computed<std::shared_ptr<ContactListScheduler>>>(
                                [this](platform::Ref&) -> std::shared_ptr<ContactListScheduler> {
                                    return scheduler_;
                                }));
    }

    // Every value the member delivers, while the subscription lasts.
    template <class List>
    platform::Subscription record(const platform::Provider<platform::StreamValue<List>>& provider,
                                  std::vector<List>& values)
    {
        // States without data are skipped, so the vector's size counts delivered lists only. The
        // callback holds a reference to the vector, so the vector has to be declared before the
        // subscription and outlive it.
        return container_.listen(provider, [&values](platform::StreamValue<List>& holder) {
            if (holder.value().hasData())
                values.push_back(*holder.value().value);
        });
    }
    // The first value arrives one turn after the member is built.
    template <class List>
    void awaitCount(const std::vector<List>& values, std::size_t count)
    {
        // The comparison is "at least", so a surplus delivery passes here; tests that need an
        // exact number check the size again after draining events.
        ASSERT_TRUE(QTest::qWaitFor([&] { return values.size() >= count; }, testing::kAwaitCeilingMs));
    }
    static void drainEvents() { QCoreApplication::processEvents(); }

    bool withRepository_ = true;
    // The coroutine yields an empty presentation and the second callback answers false, so the
    // presence that decides an order is what a test ingests.
    MatrixPresenceRepository repository_{[](QString) -> QCoro::Task<PresencePresentation> { co_return {}; },
                                         [] { return false; }};
    std::shared_ptr<ManualContactScheduler> scheduler_ = std::make_shared<ManualContactScheduler>();
    // Declared after the repository and the scheduler, so it is destroyed before them and its
    // overrides, which capture this, do not outlive what they return.
    platform::ProviderContainer container_;
    // The entries are already in name order, so any other order in a result comes from presence.
    // Tests pass this same pointer around because a provider member belongs to the list instance.
    const SharedContacts contacts_ = std::make_shared<const QList<ContactEntry>>(QList<ContactEntry>{
        contact(u"An"_s, u"@an:x"_s), contact(u"Bình"_s, u"@binh:x"_s), contact(u"Chi"_s, u"@chi:x"_s)});
};

class OnlineFirstWithoutPresenceTest : public OnlineFirstProviderTest {
protected:
    OnlineFirstWithoutPresenceTest() { withRepository_ = false; }
};

TEST_F(OnlineFirstWithoutPresenceTest, TheListComesOnceInNameOrder)
{
    // Chi would lead the list if this presence reached the sort; the expected name order shows
    // that it does not.
    repository_.ingest(u"@chi:x"_s, kind(PresenceKind::online));
    std::vector<QList<ContactEntry>> values;
    auto keep = record(debouncedOnlineFirstContactsProvider(contacts_), values);
    awaitCount(values, 1);
    EXPECT_EQ(userIds(values.front()), (QStringList{u"@an:x"_s, u"@binh:x"_s, u"@chi:x"_s}));
    repository_.ingest(u"@an:x"_s, kind(PresenceKind::online));
    drainEvents();
    EXPECT_EQ(values.size(), 1u);
    EXPECT_TRUE(scheduler_->tasks.empty());
}

TEST_F(OnlineFirstProviderTest, ABurstOfChangesOfTrackedUsersCostsOneResortAfterTheQuietPeriod)
{
    // Ingested before the list is built, so the first value already has Chi in front, with An and
    // Bình, both unknown, following by name.
    repository_.ingest(u"@chi:x"_s, kind(PresenceKind::online));
    std::vector<QList<ContactEntry>> values;
    auto keep = record(debouncedOnlineFirstContactsProvider(contacts_), values);
    awaitCount(values, 1);
    EXPECT_EQ(userIds(values.front()), (QStringList{u"@chi:x"_s, u"@an:x"_s, u"@binh:x"_s}));

    // Users outside the list never reach the timer.
    repository_.ingest(u"@stranger:x"_s, kind(PresenceKind::online));
    EXPECT_TRUE(scheduler_->tasks.empty());

    // Even steps set away and odd steps online, so every call is a real change and the last one, i
    // = 9, leaves Bình online.
    for (int i = 0; i < 10; ++i)
        repository_.ingest(u"@binh:x"_s, kind(i % 2 ? PresenceKind::online : PresenceKind::away));
    ASSERT_EQ(scheduler_->tasks.size(), 10u) << "each change postpones the re-sort";
    const auto live = scheduler_->pending();
    // Ten tasks were scheduled but one is still pending: each change cancelled the task before it,
    // and the survivor is the newest.
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live.front(), scheduler_->tasks.back());
    EXPECT_EQ(live.front()->delay, kOnlineFirstQuietPeriod);
    drainEvents();
    EXPECT_EQ(values.size(), 1u) << "nothing before the quiet period ends";

    scheduler_->fire(live.front());
    awaitCount(values, 2);
    // Gives a surplus delivery the chance to arrive before the exact count is checked. Bình and
    // Chi are now both online and stand in name order, ahead of An.
    drainEvents();
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(userIds(values.back()), (QStringList{u"@binh:x"_s, u"@chi:x"_s, u"@an:x"_s}));
}

TEST_F(OnlineFirstProviderTest, AMemberBelongsToOneListInstanceAndCancelsItsTimerWhenUnwatched)
{
    const auto provider = debouncedOnlineFirstContactsProvider(contacts_);
    auto& first = container_.read(provider);
    EXPECT_EQ(&container_.read(debouncedOnlineFirstContactsProvider(contacts_)), &first);
    // The contents are equal but the allocation is new, and the provider's name differs: members
    // are told apart by list instance, not by what the list holds.
    const SharedContacts sameContent = std::make_shared<const QList<ContactEntry>>(*contacts_);
    EXPECT_NE(debouncedOnlineFirstContactsProvider(sameContent).name, provider.name);

    std::vector<QList<ContactEntry>> values;
    {
        // The subscription lives only in this block, so its end removes the last watcher while a
        // re-sort is still pending.
        auto keep = record(provider, values);
        awaitCount(values, 1);
        repository_.ingest(u"@an:x"_s, kind(PresenceKind::away));
        ASSERT_EQ(scheduler_->pending().size(), 1u);
    }
    EXPECT_TRUE(QTest::qWaitFor([this] { return scheduler_->pending().empty(); }, testing::kAwaitCeilingMs))
        << "the pending re-sort ends with the last watcher";
    // The member no longer follows presence, so a change of a user it once tracked schedules
    // nothing.
    repository_.ingest(u"@an:x"_s, kind(PresenceKind::online));
    EXPECT_TRUE(scheduler_->pending().empty());
}

TEST_F(OnlineFirstProviderTest, TheDirectRoomsFollowTheirPeersAndARoomWithoutPeerRanksUnknown)
{
    const SharedDirectRooms rooms = std::make_shared<const std::vector<RoomInfo>>(
        std::vector<RoomInfo>{directRoom(u"!a"_s, u"An"_s, std::nullopt), directRoom(u"!b"_s, u"Bình"_s, u"@binh:x"_s),
                              directRoom(u"!c"_s, u"Chi"_s, u"@chi:x"_s)});
    // Offline ranks ahead of unknown, so Chi's room comes first. The room without a peer and
    // Bình's, whose presence was never ingested, are both unknown and follow by name.
    repository_.ingest(u"@chi:x"_s, kind(PresenceKind::offline));
    std::vector<std::vector<RoomInfo>> values;
    auto keep = record(debouncedOnlineFirstDirectRoomsProvider(rooms), values);
    awaitCount(values, 1);
    EXPECT_EQ(roomIds(values.front()), (QStringList{u"!c"_s, u"!a"_s, u"!b"_s}));

    // The room !a is named An but has no peer id, so a change of @an:x concerns none of the rooms.
    repository_.ingest(u"@an:x"_s, kind(PresenceKind::online));
    EXPECT_TRUE(scheduler_->tasks.empty()) << "only the peers of the rooms are tracked";
    repository_.ingest(u"@binh:x"_s, kind(PresenceKind::online));
    ASSERT_EQ(scheduler_->pending().size(), 1u);
    scheduler_->fire(scheduler_->pending().front());
    awaitCount(values, 2);
    EXPECT_EQ(roomIds(values.back()), (QStringList{u"!b"_s, u"!c"_s, u"!a"_s}));
}

TEST(TimerContactListSchedulerTest, RunsATaskOnceOnTheEventLoopUnlessItWasCancelled)
{
    TimerContactListScheduler scheduler;
    int cancelledRuns = 0;
    int runs = 0;
    auto cancelled = scheduler.schedule(std::chrono::milliseconds(0), [&cancelledRuns] { ++cancelledRuns; });
    // Cancelled before the event loop gets a turn, so even a zero delay has had no chance to run.
    cancelled->cancel();
    auto kept = scheduler.schedule(std::chrono::milliseconds(1), [&runs] { ++runs; });
    EXPECT_EQ(runs, 0) << "never at once";
    ASSERT_TRUE(QTest::qWaitFor([&runs] { return runs > 0; }, testing::kAwaitCeilingMs));
    // Further turns of the loop would let a repeating timer run the task again and raise the count
    // above 1.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(cancelledRuns, 0);
    kept->cancel();
}

} // namespace
} // namespace tessaly::features::contacts
