/*
 * Checks how online members are counted from a member list and a presence lookup, and how the
 * loader decides which rooms get their full member list loaded. The count is a plain function and
 * runs through a table of cases. The loader is given loads that wait at a gate per room: a test
 * schedules rooms, looks at which loads started, ends one with a chosen outcome and waits for the
 * loader's change signal before it looks at the state.
 */
#include "core/rooms/people/auto_member_loader.h"
#include "core/rooms/people/room_online_aggregate.h"
#include "tests/support/await_task.h"
#include "tests/support/next_signal.h"

#include <QCoroSignal>
#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

PresencePresentation presence(PresenceKind kind)
{
    return {kind, std::nullopt, std::nullopt};
}

TEST(AggregateRoomOnlineTest, CountsOnlineMembersAndSaysWhetherTheCountIsExact)
{
    std::vector<RoomMemberEntry> members;
    for (const char* userId : {"@a", "@b", "@c", "@d", "@e"})
        members.push_back({QString::fromLatin1(userId), QStringLiteral("join")});
    // Has no presence in the map, yet the first case below is exact: invited members do not take
    // part in the count.
    members.push_back({QStringLiteral("@invited"), QStringLiteral("invite")});
    const RoomMembersSnapshot five = RoomMembersSnapshot::of(members, QDateTime(), true);
    RoomMembersSnapshot partial = five;
    partial.isComplete = false;
    using Presences = QHash<QString, PresencePresentation>;
    const Presences known{{"@a", presence(PresenceKind::online)},  {"@b", presence(PresenceKind::online)},
                          {"@c", presence(PresenceKind::offline)}, {"@d", presence(PresenceKind::away)},
                          {"@e", presence(PresenceKind::offline)}};
    const auto with = [&](const QString& userId, std::optional<PresencePresentation> value) {
        Presences changed = known;
        if (value)
            changed[userId] = *value;
        else
            changed.remove(userId);
        return changed;
    };
    // With @c and @e offline and @d away this leaves nobody online. The expected count is then
    // empty, not 0, while the exact flag stays true.
    Presences nobodyOnline = with("@a", presence(PresenceKind::offline));
    nobodyOnline["@b"] = presence(PresenceKind::away);

    struct Case {
        const char* name;
        std::optional<RoomMembersSnapshot> snapshot;
        std::optional<int> expectedJoined;
        Presences presences;
        // Number online, then whether it is exact. In known two are online, and the count stays 2
        // when one of the others has no presence, an unknown one or a membership state, when the
        // summary expects 6 joined against the 5 listed, or when the list is partial; these just
        // turn the flag to false.
        RoomOnlineAggregate result;
    };
    const Case cases[] = {
        {"all known", five, 5, known, {2, true}},
        {"no expected count", five, std::nullopt, known, {2, true}},
        {"one without presence", five, 5, with("@c", std::nullopt), {2, false}},
        {"one unknown", five, 5, with("@e", PresencePresentation::unknown(PresenceUnknownReason::networkError)), {2, false}},
        {"one shown by membership", five, 5, with("@d", presence(PresenceKind::membershipOverride)), {2, false}},
        {"summary counts more", five, 6, known, {2, false}},
        {"partial snapshot", partial, 5, known, {2, false}},
        {"nobody online", five, 5, nobodyOnline, {std::nullopt, true}},
        {"no snapshot", std::nullopt, 5, known, {std::nullopt, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto lookup = [&c](const QString& userId) -> std::optional<PresencePresentation> {
            if (const auto it = c.presences.constFind(userId); it != c.presences.constEnd())
                return *it;
            return std::nullopt;
        };
        EXPECT_EQ(aggregateRoomOnline(c.snapshot, c.expectedJoined, lookup), c.result);
    }
}

// Member loads that end when the test says so.
class HeldLoads {
public:
    QStringList started;

    AutoMemberLoader::Load function()
    {
        return [this](QString roomId) { return run(this, roomId); };
    }
    enum class End { loaded, failed, invalidated };

    void finish(const QString& roomId, End end = End::loaded)
    {
        const auto gate = gateOf(roomId);
        // The outcome goes in before the gate opens, because the waiting load may resume inside
        // open and reads it right away.
        gate->end = end;
        gate->opened.open();
    }

private:
    // Outlives the loads: a load may resume after the test that opened it ended.
    struct Gate {
        testing::OnceGate opened;
        End end = End::loaded;
    };

    // Gates are made on first use and stay for the room, so a second load of the same room meets
    // the same gate, perhaps already opened.
    std::shared_ptr<Gate> gateOf(const QString& roomId)
    {
        auto& gate = gates_[roomId];
        if (!gate)
            gate = std::make_shared<Gate>();
        return gate;
    }

    static QCoro::Task<RoomMembersSnapshot> run(HeldLoads* self, QString roomId)
    {
        self->started << roomId;
        const auto gate = self->gateOf(roomId);
        co_await qCoro(&gate->opened, &testing::OnceGate::opened);
        if (gate->end == End::failed)
            throw std::runtime_error("members unavailable");
        if (gate->end == End::invalidated)
            throw RoomMembersSnapshotInvalidated();
        co_return RoomMembersSnapshot::of({}, QDateTime(), true);
    }

    QHash<QString, std::shared_ptr<Gate>> gates_;
};

class AutoMemberLoaderTest : public ::testing::Test {
protected:
    // Ends the room's load and waits for the loader to take note.
    void finish(const QString& roomId, HeldLoads::End end = HeldLoads::End::loaded)
    {
        // Starts listening before the load ends, as the loader may announce the change while the
        // call below still runs.
        auto noted = testing::nextEmission(&loader_, &AutoMemberLoader::changed);
        loads_.finish(roomId, end);
        ASSERT_TRUE(testing::awaitTask(std::move(noted)));
    }

    const std::optional<RoomMembersSnapshot> partial =
        RoomMembersSnapshot::of({{QStringLiteral("@a"), QStringLiteral("join")}}, QDateTime(), false);
    HeldLoads loads_;
    // Declared after loads_, so it is destroyed first and its load function does not outlive the
    // object it points to.
    AutoMemberLoader loader_{loads_.function()};
};

TEST_F(AutoMemberLoaderTest, LoadsTwoAtATimeTheLatestRequestFirst)
{
    for (const char* room : {"A", "B", "C", "D"})
        loader_.schedule(QString::fromLatin1(room), partial);
    EXPECT_EQ(loads_.started, (QStringList{"A", "B"}));
    EXPECT_EQ(loader_.stateFor("A"), AutoMemberLoadState::loading);
    EXPECT_EQ(loader_.stateFor("C"), std::nullopt) << "queued rooms show no state";

    // One place becomes free and D takes it, as the later of the two waiting; C goes on waiting.
    finish("A");
    EXPECT_EQ(loads_.started, (QStringList{"A", "B", "D"}));
    EXPECT_EQ(loader_.stateFor("A"), std::nullopt) << "a loaded room has no state";
}

TEST_F(AutoMemberLoaderTest, AFailedRoomStaysFailedAndCompleteSnapshotsAreNotLoaded)
{
    int changes = 0;
    QObject scope; // ends the connection with the count
    QObject::connect(&loader_, &AutoMemberLoader::changed, &scope, [&] { ++changes; });
    RoomMembersSnapshot complete = *partial;
    complete.isComplete = true;
    loader_.schedule("A", complete);
    loader_.schedule("B", std::nullopt);
    EXPECT_TRUE(loads_.started.isEmpty());

    loader_.schedule("A", partial);
    finish("A", HeldLoads::End::failed);
    EXPECT_EQ(loader_.stateFor("A"), AutoMemberLoadState::failed);
    EXPECT_EQ(changes, 2);
    // Scheduling does not retry a failed room: the list of started loads still has the one entry.
    loader_.schedule("A", partial);
    EXPECT_EQ(loads_.started, QStringList{"A"});
}

TEST_F(AutoMemberLoaderTest, ALoadEndedByASessionChangeIsNoFailure)
{
    // The load ends by an exception as a failed one does, but RoomMembersSnapshotInvalidated
    // leaves no failed state behind, and so the room can be scheduled anew.
    loader_.schedule("A", partial);
    finish("A", HeldLoads::End::invalidated);
    EXPECT_EQ(loader_.stateFor("A"), std::nullopt);
    loader_.schedule("A", partial);
    EXPECT_EQ(loads_.started, (QStringList{"A", "A"})) << "the room may be loaded again";
}

TEST_F(AutoMemberLoaderTest, DisposeForgetsEverythingAndStartsNothingMore)
{
    for (const char* room : {"A", "B", "C"})
        loader_.schedule(QString::fromLatin1(room), partial);
    loader_.dispose();
    EXPECT_EQ(loader_.stateFor("A"), std::nullopt);
    // Ends the held load directly, since the fixture's finish waits for a change signal that a
    // disposed loader is not expected to send. Neither the queued C nor the new E may take the
    // place that A frees.
    loads_.finish("A");
    loader_.schedule("E", partial);
    EXPECT_EQ(loads_.started, (QStringList{"A", "B"}));
}

} // namespace
} // namespace tessaly::core
