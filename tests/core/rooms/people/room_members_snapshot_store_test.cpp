/*
 * Runs the member snapshot store against a fake server that counts requests, can hold or fail them
 * and sets the clock. The tests follow a list through its life: a partial view from the client,
 * one shared load, a stale answer with a reload behind it, membership changes applied in batches,
 * and a clear that ends running loads. The last one builds the store on a synced client instead,
 * to check how that client's rooms and members are translated.
 */
#include "core/rooms/people/room_members_snapshot_store.h"
#include "core/utils/copy_of.h"
#include "tests/core/rooms/synced_rooms.h"
#include "tests/support/await_task.h"
#include "tests/support/next_signal.h"

#include <QCoroSignal>
#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using testing::awaitTask;

RoomMemberEntry joined(const char* userId)
{
    return {QString::fromLatin1(userId), QStringLiteral("join")};
}

// A server whose member lists answer when the test opens the gate, and a
// client that knows the rooms listed in `local`.
class MemberServer {
public:
    int requests = 0;
    // Two joined members and an invited one, so a full list has three members but a joined count
    // of 2.
    std::vector<RoomMemberEntry> members{joined("@an"), joined("@binh"), {"@chi", "invite"}};
    QHash<QString, std::vector<RoomMemberEntry>> local;
    // Without a gate a request is answered at once. A load copies the pointer when it starts, so a
    // test may reset or replace it without touching loads that already wait.
    std::shared_ptr<testing::OnceGate> gate;
    bool fail = false;
    QDateTime now = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);

    // The callbacks point to this server, which must outlive the store; the tests therefore
    // declare the server first.
    std::unique_ptr<RoomMembersSnapshotStore> store()
    {
        return std::make_unique<RoomMembersSnapshotStore>(
            [this](QString roomId) { return load(this, roomId); },
            [this](const QString& roomId) -> std::optional<std::vector<RoomMemberEntry>> {
                if (!local.contains(roomId))
                    return std::nullopt;
                return local.value(roomId);
            },
            [this] { return now; });
    }

private:
    static QCoro::Task<std::vector<RoomMemberEntry>> load(MemberServer* self, QString)
    {
        // Counted before the wait, so held and failing requests are in the number too.
        ++self->requests;
        if (const auto gate = self->gate)
            co_await qCoro(gate.get(), &testing::OnceGate::opened);
        if (self->fail)
            throw std::runtime_error("members unavailable");
        co_return copyOf(self->members);
    }
};

// The members task's outcome once it ended: a snapshot or the error's text.
struct Outcome {
    std::optional<RoomMembersSnapshot> snapshot;
    QString error;
};

// Turns the end of a load, good or bad, into a value that can be compared. The load begins with
// the call, as QCoro tasks run until their first wait, which lets a test start several before it
// opens the gate.
QCoro::Task<Outcome> outcomeOf(RoomMembersSnapshotStore* store, QString roomId)
{
    try {
        RoomMembersSnapshot snapshot = co_await store->ensureFullMembers(roomId);
        co_return Outcome{std::move(snapshot), QString()};
    } catch (const std::exception& error) {
        co_return Outcome{std::nullopt, QString::fromUtf8(error.what())};
    }
}

TEST(RoomMembersSnapshotStoreTest, PeekShowsLocalMembersUntilTheFullListIsLoaded)
{
    MemberServer server;
    server.local.insert("!room", {joined("@an"), {"@chi", "invite"}});
    const auto store = server.store();

    EXPECT_EQ(store->peek("!unknown"), std::nullopt) << "a room the client does not have";
    const auto partial = store->peek("!room");
    ASSERT_TRUE(partial);
    EXPECT_FALSE(partial->isComplete);
    EXPECT_EQ(partial->joinedUserIds, std::vector<QString>{"@an"});
    EXPECT_EQ(partial->members.size(), 2u);
    EXPECT_EQ(server.requests, 0) << "peek never asks the server";

    int changes = 0;
    QObject::connect(store.get(), &RoomMembersSnapshotStore::changed, [&] { ++changes; });
    const RoomMembersSnapshot full = awaitTask(store->ensureFullMembers("!room"));
    EXPECT_TRUE(full.isComplete);
    EXPECT_EQ(full.fetchedAt, server.now);
    EXPECT_EQ(full.joinedCount, 2);
    EXPECT_EQ(store->peek("!room"), full);
    EXPECT_EQ(changes, 1);
}

TEST(RoomMembersSnapshotStoreTest, CallersAtOnceShareOneRequestAndTheListServesFor300Seconds)
{
    MemberServer server;
    server.gate = std::make_shared<testing::OnceGate>();
    const auto store = server.store();
    auto first = outcomeOf(store.get(), "!room");
    auto second = outcomeOf(store.get(), "!room");
    server.gate->open();
    const Outcome a = awaitTask(std::move(first));
    const Outcome b = awaitTask(std::move(second));
    EXPECT_EQ(server.requests, 1);
    ASSERT_TRUE(a.snapshot && b.snapshot);
    EXPECT_EQ(*a.snapshot, *b.snapshot);

    // Later loads shall not wait: without a gate a reload can finish while the test awaits the
    // stale answer.
    server.gate.reset();
    const QDateTime loadedAt = server.now;
    server.now = loadedAt.addSecs(299);
    EXPECT_EQ(awaitTask(store->ensureFullMembers("!room")).fetchedAt, loadedAt);
    EXPECT_EQ(server.requests, 1) << "299 s old: still current";

    server.now = loadedAt.addSecs(300);
    server.members.push_back(joined("@dung"));
    // At exactly 300 s the list is stale. The call hands out the old one with 2 joined and loads
    // anew behind it; @dung makes the new one 3.
    const RoomMembersSnapshot stale = awaitTask(store->ensureFullMembers("!room"));
    EXPECT_EQ(stale.fetchedAt, loadedAt) << "the old list comes back at once";
    EXPECT_EQ(server.requests, 2) << "and a reload started";
    EXPECT_EQ(store->peek("!room")->joinedCount, 3) << "the reload's list replaced it";

    // The reload was made at 300 s, so at 600 s its list is 300 s old in turn. The failure of the
    // next reload does not reach the caller as an error.
    server.now = server.now.addSecs(300);
    server.fail = true;
    EXPECT_EQ(awaitTask(store->ensureFullMembers("!room")).joinedCount, 3);
    EXPECT_EQ(store->peek("!room")->joinedCount, 3) << "a failed reload keeps the stale list";
}

TEST(RoomMembersSnapshotStoreTest, MemberChangesWithin250msUpdateTheCompleteListsInOneBatch)
{
    MemberServer server;
    server.local.insert("!partial", {joined("@an")});
    const auto store = server.store();
    for (const char* room : {"!a", "!b"})
        awaitTask(store->ensureFullMembers(QString::fromLatin1(room)));
    const QDateTime loadedAt = server.now;
    // Ten seconds pass, so a fetchedAt taken from the changes instead of the load would differ
    // from loadedAt.
    server.now = server.now.addSecs(10);
    int changes = 0;
    QObject::connect(store.get(), &RoomMembersSnapshotStore::changed, [&] { ++changes; });

    auto applied = testing::nextEmission(store.get(), &RoomMembersSnapshotStore::changed);
    // The list starts as @an, @binh, @chi (invited). @binh keeps the second place with leave, @chi
    // the third with join, and @dung, not yet listed, is appended. The joined ids then skip @binh.
    store->applyMemberChange("!a", {"@binh", "leave"});
    store->applyMemberChange("!a", {"@dung", "join"});
    store->applyMemberChange("!a", {"@chi", "join"});
    store->applyMemberChange("!b", {"@chi", "ban"});
    ASSERT_TRUE(awaitTask(std::move(applied)));
    EXPECT_EQ(changes, 1) << "one announcement for the batch";
    const auto a = store->peek("!a");
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->isComplete) << "the complete list stays, no reload needed";
    EXPECT_EQ(a->fetchedAt, loadedAt) << "its age still counts from the load";
    EXPECT_EQ(a->members, (std::vector<RoomMemberEntry>{joined("@an"), {"@binh", "leave"}, joined("@chi"),
                                                        joined("@dung")}))
        << "members keep their place, a newcomer comes last";
    EXPECT_EQ(a->joinedUserIds, (std::vector<QString>{"@an", "@chi", "@dung"}));
    EXPECT_EQ(store->peek("!b")->members[2], (RoomMemberEntry{"@chi", "ban"}));
    EXPECT_EQ(server.requests, 2) << "nothing asked of the server again";

    // A rename keeps the membership: nothing to announce. A room whose list is
    // the client's partial one is announced, to be read again.
    store->applyMemberChange("!a", {"@an", "join"});
    auto partial = testing::nextEmission(store.get(), &RoomMembersSnapshotStore::changed);
    store->applyMemberChange("!partial", {"@an", "join"});
    ASSERT_TRUE(awaitTask(std::move(partial)));
    EXPECT_EQ(changes, 2);

    // A load that began before a change is handed to its caller but not kept.
    server.gate = std::make_shared<testing::OnceGate>();
    auto late = outcomeOf(store.get(), "!c");
    store->applyMemberChange("!c", {"@an", "leave"});
    auto announced = testing::nextEmission(store.get(), &RoomMembersSnapshotStore::changed);
    // The gate opens after the batch was applied, so the load surely ends with a list that was
    // asked for before the change.
    ASSERT_TRUE(awaitTask(std::move(announced)));
    server.gate->open();
    EXPECT_TRUE(awaitTask(std::move(late)).snapshot);
    // Empty because the list was not kept and local has no entry for this room to fall back on.
    EXPECT_EQ(store->peek("!c"), std::nullopt);
}

TEST(RoomMembersSnapshotStoreTest, ClearEndsRunningLoadsAsInvalidatedAndTheNextCallLoadsAgain)
{
    MemberServer server;
    server.gate = std::make_shared<testing::OnceGate>();
    const auto store = server.store();
    auto running = outcomeOf(store.get(), "!room");
    // The load already waits at the gate. It ends with an error although the server answers, so a
    // list asked for before the clear reaches neither its caller nor peek.
    store->clear();
    server.gate->open();
    EXPECT_EQ(awaitTask(std::move(running)).error, QString::fromLatin1(RoomMembersSnapshotInvalidated().what()));
    EXPECT_EQ(store->peek("!room"), std::nullopt);

    server.gate.reset();
    EXPECT_TRUE(awaitTask(store->ensureFullMembers("!room")).isComplete);
    EXPECT_EQ(server.requests, 2);
}

TEST(RoomMembersSnapshotStoreTest, TheClientStoreLoadsOnlyRoomsItHas)
{
    testing::SyncedRooms rooms;
    const auto member = [](const char* id, const char* userId, const char* membership) {
        return testing::memberEvent(id, userId, {{"membership", membership}});
    };
    // Three memberships come from sync; the member that left is missing from the peeked list
    // below.
    rooms.sync("!room:x", {{"state", {{"events",
                                       {member("$1", "@an:x", "join"), member("$2", "@chi:x", "invite"),
                                        member("$3", "@dung:x", "leave")}}}}});
    int requests = 0;
    // The coroutine has no wait inside, so requests is counted before the call returns and the
    // lambda's capture is not needed later.
    const auto store = RoomMembersSnapshotStore::matrix(
        [&requests](QString) -> QCoro::Task<std::vector<platform::matrix::RoomMember>> {
            ++requests;
            // The second member has neither id nor membership; the store turns it into
            // @unknown:unknown with join instead of dropping it.
            co_return std::vector<platform::matrix::RoomMember>{{"@an:x", "join", "An"}, {"", "", ""}};
        },
        [&rooms](const QString& roomId) { return rooms.client().getRoomById(roomId.toStdString()); });

    const auto peeked = store->peek("!room:x");
    ASSERT_TRUE(peeked);
    EXPECT_EQ(peeked->members, (std::vector<RoomMemberEntry>{{"@an:x", "join"}, {"@chi:x", "invite"}}));
    EXPECT_EQ(store->peek("!other:x"), std::nullopt);

    EXPECT_EQ(awaitTask(store->ensureFullMembers("!room:x")).members,
              (std::vector<RoomMemberEntry>{{"@an:x", "join"}, {"@unknown:unknown", "join"}}));
    // Refused before the server is asked, hence the one request, that of the call above.
    EXPECT_EQ(awaitTask(outcomeOf(store.get(), "!other:x")).error, "Room is not available in the active session");
    EXPECT_EQ(requests, 1);
}

} // namespace
} // namespace tessaly::core
