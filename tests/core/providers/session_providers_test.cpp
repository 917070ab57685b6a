/*
 * Checks values derived from room lists, room infos and presence, mostly by reading providers from
 * a container whose inputs the test replaces. Plain functions and snapshots are compared against
 * tables of cases; the fixtures override a provider first and then change the source value behind
 * it. A change runs from the source through the overridden provider to the derived one, where the
 * test looks at the new value or counts notifications. Tests that depend on queued work call
 * runQueuedCalls before they look at the outcome.
 */
#include "core/matrix/matrix_service_error.h"
#include "core/providers/session_providers.h"
#include "tests/support/await_task.h"
#include "tests/support/next_signal.h"
#include "tests/support/next_turn.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using platform::Computed;
using platform::Ref;
using testing::runQueuedCalls;

// A joined room that is unread by its count or by the mark. (0, true) gives unreadCount 0 with
// isUnread true, the state of a room that was only marked, while (3, false) gives 3 and true.
RoomInfo roomWith(const QString& id, int unread, bool markedUnread)
{
    RoomInfo info;
    info.roomId = id;
    info.membership = QStringLiteral("join");
    info.unreadCount = unread;
    info.isUnread = unread > 0 || markedUnread;
    return info;
}

TEST(TotalUnreadCountTest, CountsNotificationsPlusOneForEachRoomOnlyMarkedUnread)
{
    struct Case {
        const char* name;
        std::vector<RoomInfo> rooms;
        int total;
    };
    // The first case adds 3 for !a, 1 for !b, which is marked but has no count, and 0 for !c,
    // which makes 4. In the second the mark adds nothing to the count of 2, since a room with a
    // count is unread anyway.
    const Case cases[] = {
        {"count, marked, nothing", {roomWith("!a", 3, false), roomWith("!b", 0, true), roomWith("!c", 0, false)}, 4},
        {"a marked room with a count counts its count", {roomWith("!a", 2, true)}, 2},
        {"no rooms", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(totalUnreadCount(c.rooms), c.total);
    }
}

TEST(PresenceUserIdTest, NeedsAnAtSignAndAColonWithTextOnBothSides)
{
    // Surrounding white space is ignored, so the padded @a:x passes. The part after the first
    // colon may hold more colons, as with a port, and may even end in one: in @a:b: the first
    // colon already has text on both sides.
    const std::pair<const char*, bool> cases[] = {
        {"@:x", false},       {"@a:", false},     {"a:x", false},   {"@ax", false},
        {"", false},          {"@a:x", true},     {" @a:x \n", true}, {"@alice:example.org:8448", true},
        {"@a:b:", true},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(_isPresenceUserId(QString::fromLatin1(text)), expected) << text;
}

// Fills in the last event's id and time as well, so that a test can see the snapshot leave them
// out. Each call builds a new room, which a case may change freely.
RoomInfo shownRoom()
{
    RoomInfo info = roomWith("!r:x", 1, false);
    info.name = QStringLiteral("Lobby");
    info.heroes = {QStringLiteral("An"), QStringLiteral("Bình")};
    info.lastEventId = QStringLiteral("$1");
    info.lastEventTime = QDateTime::fromMSecsSinceEpoch(1000);
    return info;
}

TEST(ChatRoomInfoSnapshotTest, OnlyDisplayedValuesMakeSnapshotsDiffer)
{
    // The reference for all cases. The second argument stays nullopt here and below, so a
    // difference can only come from the RoomInfo.
    const auto before = ChatRoomInfoSnapshot::of(shownRoom(), std::nullopt);
    struct Case {
        const char* name;
        std::function<void(RoomInfo&)> change;
        bool equal;
    };
    const Case cases[] = {
        {"a new last event id and time", [](RoomInfo& r) {
             // These two fields change with a new event while nothing on display does. The
             // equality expected here is what lets a dependent of the snapshot provider stay quiet
             // when just the last event moves on.
             r.lastEventId = QStringLiteral("$2");
             r.lastEventTime = QDateTime::fromMSecsSinceEpoch(2000);
         }, true},
        {"muted", [](RoomInfo& r) { r.isMuted = true; }, false},
        {"unread count", [](RoomInfo& r) { r.unreadCount = 2; }, false},
        {"hero names", [](RoomInfo& r) { r.heroes.removeLast(); }, false},
        {"favourite order", [](RoomInfo& r) { r.favouriteOrder = 0.25; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from a fresh room, so that the change of one case does not carry over into the
        // next.
        RoomInfo changed = shownRoom();
        c.change(changed);
        EXPECT_EQ(ChatRoomInfoSnapshot::of(changed, std::nullopt) == before, c.equal);
    }
}

TEST(ChatRoomInfoSnapshotTest, KeepsEveryShownValueAndNoneWithoutRoomInfoOrRoom)
{
    // Without any input the result is the default snapshot. Its info has no value at all, so a
    // dependent can tell missing information from a room whose fields are merely empty.
    const auto empty = ChatRoomInfoSnapshot::of(std::nullopt, std::nullopt);
    EXPECT_EQ(empty, ChatRoomInfoSnapshot{});
    EXPECT_FALSE(empty.info.has_value());
    EXPECT_FALSE(empty.roomDisplayName.has_value());

    const auto shown = ChatRoomInfoSnapshot::of(shownRoom(), std::nullopt);
    RoomInfo expected = shownRoom();
    // Apart from these two cleared fields the snapshot must hold the whole room. A field that the
    // snapshot loses shows up here if shownRoom gives it a value other than its default and
    // RoomInfo's comparison covers it.
    expected.lastEventId.reset();
    expected.lastEventTime.reset();
    EXPECT_EQ(shown.info, expected);
    EXPECT_FALSE(shown.roomMembership.has_value()) << "no client room";
}

// Reads one room's RoomInfo from a value the test sets.
class ProvidersWithOverrides : public ::testing::Test {
protected:
    // The Computed watches roomSource_, so setting the source recomputes this room's info. The id
    // only selects which provider is replaced; each room overridden this way would show the same
    // source value.
    void overrideRoomInfo(const QString& roomId)
    {
        container_.override(roomInfoByIdProvider(roomId),
                            std::make_unique<Computed<std::optional<RoomInfo>>>(
                                [this](Ref& ref) { return ref.watch(roomSource_).value(); }));
    }

    // Starts with a present room, so a test can read at once and set changes later. Declared
    // before container_ and therefore destroyed after it, when the values built by the container
    // are gone.
    const platform::Provider<platform::ObservableValue<std::optional<RoomInfo>>> roomSource_{
        QStringLiteral("testRoomSource"), [](platform::ProviderContainer&) {
            return std::make_unique<platform::ObservableValue<std::optional<RoomInfo>>>(shownRoom());
        }};
    platform::ProviderContainer container_;
};

TEST_F(ProvidersWithOverrides, ASnapshotThatStaysEqualDoesNotNotifyItsDependents)
{
    overrideRoomInfo("!r:x");
    int notified = 0;
    // The callback is not run for the value that is already there: the counter is still 0 after
    // the first change below.
    auto subscription = container_.listen(chatRoomInfoSnapshotProvider("!r:x"), [&](auto&) { ++notified; });
    auto& source = container_.read(roomSource_);
    auto& info = container_.read(roomInfoByIdProvider("!r:x"));
    int infoChanges = 0;
    // Watches the layer between source and snapshot. It proves that the new event did get through,
    // so that no notification means the snapshot stayed equal and not that nothing arrived.
    QObject::connect(&info, &platform::Observable::changed, [&] { ++infoChanges; });

    RoomInfo newEvent = shownRoom();
    newEvent.lastEventId = QStringLiteral("$2");
    source.set(newEvent);
    EXPECT_EQ(infoChanges, 1);
    EXPECT_EQ(notified, 0);

    // Built on newEvent, so muting is the one difference from the previous value and the single
    // notification is due to it.
    RoomInfo muted = newEvent;
    muted.isMuted = true;
    source.set(muted);
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(container_.read(chatRoomInfoSnapshotProvider("!r:x")).value().info->isMuted, true);
}

TEST_F(ProvidersWithOverrides, WithoutAClientTheDirectoryAndTheContactsHoldTheClientError)
{
    // The stream supplies an empty room list, so the list itself succeeds and the error checked
    // below comes from the missing client.
    container_.override(roomListStreamProvider,
                        std::make_unique<platform::StreamValue<std::vector<RoomInfo>>>(
                            [](Ref&, platform::StreamSink<std::vector<RoomInfo>> sink) { sink.add({}); }));
    // Although the stream adds its list as soon as it starts, both values are still loading until
    // the queued calls have run.
    auto keep = container_.listen(knownContactsProvider, [](auto&) {});
    EXPECT_TRUE(container_.read(companyDirectoryProvider).value().isLoading()) << "while the room list loads";
    EXPECT_TRUE(container_.read(knownContactsProvider).value().isLoading());
    runQueuedCalls();
    for (const std::exception_ptr& error :
         {container_.read(companyDirectoryProvider).value().error, container_.read(knownContactsProvider).value().error}) {
        // Has to stop the test on a null pointer, because rethrowing a null exception_ptr is
        // undefined behaviour.
        ASSERT_TRUE(error);
        try {
            // Rethrowing is the way to get at the type and the message. An error of another type
            // is not caught here and so fails the test.
            std::rethrow_exception(error);
        } catch (const MatrixServiceError& failure) {
            EXPECT_EQ(failure.message(), QStringLiteral("Matrix client not initialized"));
        }
    }
}

// The two differ in kind alone. Reads of the repository answer with online and the tests ingest
// away, so a value tells which way it came.
const PresencePresentation kOnline{PresenceKind::online, std::nullopt, std::nullopt};
const PresencePresentation kAway{PresenceKind::away, std::nullopt, std::nullopt};

// Awaits nothing, so the answer is ready once the coroutine has run.
QCoro::Task<PresencePresentation> answerOnline()
{
    co_return kOnline;
}

// A presence repository whose reads answer online at once and are counted.
class CountedPresence : public ProvidersWithOverrides {
protected:
    void SetUp() override
    {
        // The provider hands on a bare pointer; the repository itself belongs to the fixture.
        container_.override(matrixPresenceRepositoryProvider,
                            std::make_unique<Computed<MatrixPresenceRepository*>>([this](Ref&) { return &repository_; }));
    }

    QStringList requested_;
    // The id is noted before the answer is made, so requested_ tells how many reads were made and
    // for whom.
    MatrixPresenceRepository repository_{[this](QString userId) {
                                             requested_ << userId;
                                             return answerOnline();
                                         },
                                         [] { return true; }};
};

TEST_F(CountedPresence, ACachedPresenceOfATextThatIsNoUserIdIsRestrictedAndNeverRead)
{
    const auto restricted = PresencePresentation::unknown(PresenceUnknownReason::restricted);
    // The @ is missing, then the text before the colon, then the text after it.
    for (const char* text : {"alice", "@:x", "@a:"}) {
        SCOPED_TRACE(text);
        auto keep = container_.listen(cachedUserPresencePresentationProvider(text), [](auto&) {});
        // Even a presence that was stored under such a text must not show: the value stays
        // restricted and does not turn to away.
        repository_.ingest(text, kAway);
        EXPECT_EQ(container_.read(cachedUserPresencePresentationProvider(text)).value(), restricted);
    }
    EXPECT_TRUE(requested_.isEmpty());
}

TEST_F(ProvidersWithOverrides, ACachedPresenceWithoutARepositoryIsRestricted)
{
    // A null repository is an ordinary value here and not an error. The id used below is well
    // formed, so the restricted result is due to the repository and not to the id.
    container_.override(matrixPresenceRepositoryProvider,
                        std::make_unique<Computed<MatrixPresenceRepository*>>([](Ref&) { return nullptr; }));
    auto keep = container_.listen(cachedUserPresencePresentationProvider("@b:x"), [](auto&) {});
    EXPECT_EQ(container_.read(cachedUserPresencePresentationProvider("@b:x")).value(),
              PresencePresentation::unknown(PresenceUnknownReason::restricted));
}

TEST_F(CountedPresence, ACachedPresenceOfAUserIdIsPrefetchedOnceAndFollowsItsChanges)
{
    auto& cached = container_.read(cachedUserPresencePresentationProvider("@b:x"));
    auto keep = container_.listen(cachedUserPresencePresentationProvider("@b:x"), [](auto&) {});
    // Reading and listening were enough to ask for the presence; no queued call had to run first,
    // and listening caused no second read.
    EXPECT_EQ(requested_, QStringList{"@b:x"});
    // The answer may already have been taken in. Waiting then would be for a change that has
    // passed, so only a missing value is waited for.
    if (!cached.value()) {
        ASSERT_TRUE(testing::awaitTask(testing::nextEmission(&cached, &platform::Observable::changed)));
    }
    EXPECT_EQ(cached.value(), kOnline);

    // An ingested presence is visible as soon as the call returns, without running the queue.
    repository_.ingest("@b:x", kAway);
    EXPECT_EQ(cached.value(), kAway);
    EXPECT_EQ(requested_, QStringList{"@b:x"}) << "a fresh value is not read again";
}

TEST_F(CountedPresence, AUserPresenceStartsFromARefreshAndFollowsTheRepository)
{
    auto& restricted = container_.read(userPresencePresentationProvider("bob"));
    // A text that is no user id has its final value on the first read, with no loading state
    // before it.
    ASSERT_TRUE(restricted.value().hasData());
    EXPECT_EQ(*restricted.value().value, PresencePresentation::unknown(PresenceUnknownReason::restricted));

    auto& user = container_.read(userPresencePresentationProvider("@b:x"));
    auto keep = container_.listen(userPresencePresentationProvider("@b:x"), [](auto&) {});
    // The value works on the fixture's repository, which is why the ingest below reaches it.
    EXPECT_EQ(user.repository(), &repository_);
    if (!user.value().hasData()) {
        ASSERT_TRUE(testing::awaitTask(testing::nextEmission(&user, &platform::Observable::changed)));
    }
    EXPECT_EQ(*user.value().value, kOnline);

    repository_.ingest("@b:x", kAway);
    EXPECT_EQ(*user.value().value, kAway);
}

// The room list from a value the test sets; sliding pages answered from a script.
class SlidingFallback : public ProvidersWithOverrides {
protected:
    void SetUp() override
    {
        container_.override(roomListProvider, std::make_unique<Computed<std::vector<RoomInfo>>>(
                                                  [this](Ref& ref) { return ref.watch(rooms_).value(); }));
        // Each computation makes a new controller, but all of them draw on the same answers_ and
        // fetches_. After an invalidation the new controller therefore gets the second answer, not
        // the first again.
        container_.override(slidingRoomListControllerProvider,
                            std::make_unique<Computed<std::shared_ptr<SlidingRoomListController>>>([this](Ref&) {
                                return std::make_shared<SlidingRoomListController>([this](int, int) {
                                    // A load beyond the script makes at throw std::out_of_range,
                                    // where plain indexing would read past the end.
                                    return answer(answers_.at(fetches_++));
                                });
                            }));
    }

    // Takes the result by value, so the coroutine frame holds its own copy.
    static QCoro::Task<SlidingSyncResult> answer(SlidingSyncResult result) { co_return result; }

    const platform::Provider<platform::ObservableValue<std::vector<RoomInfo>>> rooms_{
        QStringLiteral("testRooms"), [](platform::ProviderContainer&) {
            return std::make_unique<platform::ObservableValue<std::vector<RoomInfo>>>(
                std::vector<RoomInfo>{roomWith("!a:x", 0, false), roomWith("!b:x", 2, false)});
        }};
    // Has to be filled before the sliding list is first loaded. fetches_ is both the index of the
    // next answer and the number of loads so far.
    std::vector<SlidingSyncResult> answers_;
    std::size_t fetches_ = 0;
};

TEST_F(SlidingFallback, AfterAnUnsupportedLoadTheListIsTheSortedRoomsAndNoLoadIsScheduledAgain)
{
    // Names a room that the room list does not have, so the merged list can show it only as a
    // placeholder.
    SlidingSyncResponse pending{QStringLiteral("p"), 3, {QStringLiteral("!pending:x")}, {}};
    answers_ = {SlidingSyncResult::unsupported(QStringLiteral("máy chủ không có endpoint")),
                {SlidingSyncStatus::ok, pending, QString()}};
    // Reading the list is what brings about the load, which then runs with the queued calls.
    auto& list = container_.read(slidingRoomListProvider);
    runQueuedCalls();
    ASSERT_EQ(fetches_, 1u);
    EXPECT_TRUE(container_.read(slidingRoomListControllerProvider).value()->state().hasError);
    EXPECT_EQ(list.value(), sdkRoomListItems(container_.read(rooms_).value()));

    const std::vector<RoomInfo> fewer{roomWith("!b:x", 2, false)};
    container_.read(rooms_).set(fewer);
    runQueuedCalls();
    EXPECT_EQ(list.value(), sdkRoomListItems(fewer));
    // The new rooms changed the list but led to no further load, even though the queue ran again.
    EXPECT_EQ(fetches_, 1u);

    // A new controller (another account) loads again and merges its placeholders.
    container_.invalidate(slidingRoomListControllerProvider.name);
    runQueuedCalls();
    EXPECT_EQ(fetches_, 2u);
    ASSERT_EQ(list.value().size(), 2u);
    // The response's room comes first, then the one known from the room list. std::get throws when
    // an item holds the other type, so these lines check the kind of each item as well as its id.
    EXPECT_EQ(std::get<SlidingRoomPlaceholder>(list.value()[0]).roomId, QStringLiteral("!pending:x"));
    EXPECT_EQ(std::get<SdkSlidingRoomListItem>(list.value()[1]).roomId, QStringLiteral("!b:x"));
}

} // namespace
} // namespace tessaly::core
