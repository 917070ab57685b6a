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
    const RoomMembersSnapshot five{{"@a", "@b", "@c", "@d", "@e"}, 5, true};
    RoomMembersSnapshot partial = five;
    partial.complete = false;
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
    Presences nobodyOnline = with("@a", presence(PresenceKind::offline));
    nobodyOnline["@b"] = presence(PresenceKind::away);

    struct Case {
        const char* name;
        std::optional<RoomMembersSnapshot> snapshot;
        std::optional<int> expectedJoined;
        Presences presences;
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
    void finish(const QString& roomId, bool fail = false)
    {
        failures_[roomId] = fail;
        gateOf(roomId)->open();
    }

private:
    std::shared_ptr<testing::OnceGate> gateOf(const QString& roomId)
    {
        auto& gate = gates_[roomId];
        if (!gate)
            gate = std::make_shared<testing::OnceGate>();
        return gate;
    }

    static QCoro::Task<RoomMembersSnapshot> run(HeldLoads* self, QString roomId)
    {
        self->started << roomId;
        const auto gate = self->gateOf(roomId);
        co_await qCoro(gate.get(), &testing::OnceGate::opened);
        if (self->failures_.value(roomId))
            throw std::runtime_error("members unavailable");
        co_return RoomMembersSnapshot{{}, 0, true};
    }

    QHash<QString, std::shared_ptr<testing::OnceGate>> gates_;
    QHash<QString, bool> failures_;
};

class AutoMemberLoaderTest : public ::testing::Test {
protected:
    // Ends the room's load and waits for the loader to take note.
    void finish(const QString& roomId, bool fail = false)
    {
        auto noted = testing::nextEmission(&loader_, &AutoMemberLoader::changed, std::chrono::seconds(5));
        loads_.finish(roomId, fail);
        ASSERT_TRUE(testing::awaitTask(std::move(noted)));
    }

    const std::optional<RoomMembersSnapshot> partial = RoomMembersSnapshot{{"@a"}, 1, false};
    HeldLoads loads_;
    AutoMemberLoader loader_{loads_.function()};
};

TEST_F(AutoMemberLoaderTest, LoadsTwoAtATimeTheLatestRequestFirst)
{
    for (const char* room : {"A", "B", "C", "D"})
        loader_.schedule(QString::fromLatin1(room), partial);
    EXPECT_EQ(loads_.started, (QStringList{"A", "B"}));
    EXPECT_EQ(loader_.stateFor("A"), AutoMemberLoadState::loading);
    EXPECT_EQ(loader_.stateFor("C"), std::nullopt) << "queued rooms show no state";

    finish("A");
    EXPECT_EQ(loads_.started, (QStringList{"A", "B", "D"}));
    EXPECT_EQ(loader_.stateFor("A"), std::nullopt) << "a loaded room has no state";
}

TEST_F(AutoMemberLoaderTest, AFailedRoomStaysFailedAndCompleteSnapshotsAreNotLoaded)
{
    int changes = 0;
    QObject::connect(&loader_, &AutoMemberLoader::changed, [&] { ++changes; });
    loader_.schedule("A", RoomMembersSnapshot{{"@a"}, 1, true});
    loader_.schedule("B", std::nullopt);
    EXPECT_TRUE(loads_.started.isEmpty());

    loader_.schedule("A", partial);
    finish("A", true);
    EXPECT_EQ(loader_.stateFor("A"), AutoMemberLoadState::failed);
    EXPECT_EQ(changes, 2);
    loader_.schedule("A", partial);
    EXPECT_EQ(loads_.started, QStringList{"A"});
}

TEST_F(AutoMemberLoaderTest, DisposeForgetsEverythingAndStartsNothingMore)
{
    for (const char* room : {"A", "B", "C"})
        loader_.schedule(QString::fromLatin1(room), partial);
    loader_.dispose();
    EXPECT_EQ(loader_.stateFor("A"), std::nullopt);
    loads_.finish("A");
    loader_.schedule("E", partial);
    EXPECT_EQ(loads_.started, (QStringList{"A", "B"}));
}

} // namespace
} // namespace tessaly::core
