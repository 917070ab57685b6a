/*
 * Sends encrypted events that cannot be read into a room on a local test homeserver and checks
 * what requestKeyForMessage answers, when the open room is shown again, and that the room list
 * does not report rest while such a showing is due. Each test takes a lease and a listener first,
 * waits until its events are in the timeline, then stops the syncs, so the lists counted
 * afterwards come from the request or the key and not from new events.
 */
#include "platform/matrix/client_encryption.h"
#include "platform/matrix/timeline.h"
#include "tests/core/rooms/room_service_fixture.h"

namespace tessaly::core {
namespace {

// Encrypted events of sessions nobody shared with the signed-in device.
class ManualKeyRequestDevserverTest : public RoomServiceDevserverTest {
protected:
    QString sendEncrypted(const QString& roomId, const Json& content)
    {
        // Static, so transaction ids go on counting across tests; a homeserver answers a repeated
        // id with the earlier event instead of storing a new one.
        static int sent = 0;
        const std::string transaction = "mk" + std::to_string(++sent);
        return QString::fromStdString(
            awaitTask(client().api()->sendMessageEvent(roomId.toStdString(), "m.room.encrypted", transaction, content)));
    }

    static Json megolm(const char* sessionId)
    {
        Json content = {{"algorithm", "m.megolm.v1.aes-sha2"}, {"ciphertext", "AwgAEnA"}, {"sender_key", "c2VuZGVy"},
                        {"device_id", "PEERDEVICE"}};
        // A null id leaves the field out, which makes the request fall back to the event itself.
        if (sessionId)
            content["session_id"] = sessionId;
        return content;
    }

    // Waits for the syncs until the room's open timeline holds every event.
    static bool untilShown(const QString& roomId, const QStringList& eventIds)
    {
        const auto holdsAll = [&] {
            const auto events = rooms().timelineFor(roomId);
            return events && std::all_of(eventIds.begin(), eventIds.end(), [&](const QString& id) {
                       return std::any_of(events->begin(), events->end(),
                                          [&](const auto& event) { return event.eventId == id.toStdString(); });
                   });
        };
        // Checked before the first wait, so events already shown need no further sync; false means
        // no sync came in time.
        while (!holdsAll())
            if (!awaitTask(testing::nextEmission(&client(), &platform::matrix::MatrixClient::synced)))
                return false;
        return true;
    }
};

TEST_F(ManualKeyRequestDevserverTest, ASessionIsRequestedOnceAMinuteAndEachRequestShowsTheRoomAgainAtOnceAndLater)
{
    const QString roomId = createRoom("Khoá");
    const QString first = sendEncrypted(roomId, megolm("S1"));
    const QString sameSession = sendEncrypted(roomId, megolm("S1"));
    const QString withoutSession = sendEncrypted(roomId, megolm(nullptr));
    const TimelineLease lease = rooms().retainRoomTimeline(roomId);
    std::vector<TimelineMessages> lists;
    auto subscription =
        rooms().getTimelineStream(roomId).listen([&](const TimelineMessages& list) { lists.push_back(list); });
    ASSERT_TRUE(untilShown(roomId, {first, sameSession, withoutSession}));
    stopSync();
    EXPECT_TRUE(rooms().isEventStillUndecrypted(roomId, first));

    // The rows run in order and build on each other: the second event shares S1 with the first and
    // is refused, the one without a session is counted by itself and refused only on its second
    // try, and an unknown event is unavailable.
    const struct {
        QString eventId;
        ManualKeyRequestOutcome outcome;
    } requests[] = {
        {first, ManualKeyRequestOutcome::requested},
        {sameSession, ManualKeyRequestOutcome::alreadyRequested},
        {withoutSession, ManualKeyRequestOutcome::requested},
        {withoutSession, ManualKeyRequestOutcome::alreadyRequested},
        {QStringLiteral("$unknown:localhost"), ManualKeyRequestOutcome::unavailable},
    };
    for (const auto& request : requests) {
        const auto shown = lists.size();
        EXPECT_EQ(awaitTask(rooms().requestKeyForMessage(roomId, request.eventId)), request.outcome)
            << request.eventId.toStdString();
        // A refused request shows the room again too; only the unavailable event adds no list.
        EXPECT_EQ(lists.size(), shown + (request.outcome == ManualKeyRequestOutcome::unavailable ? 0 : 1))
            << "shown again at once";
    }
    const auto shown = lists.size();
    ASSERT_TRUE(awaitTask(testing::nextEmission(subscription.get(), &TimelineSubscription::delivered)))
        << "and again after 300 ms";
    EXPECT_GT(lists.size(), shown);

    // A key restore forgets the refusals.
    awaitTask(rooms().beginAutomaticKeyRestore());
    rooms().finishAutomaticKeyRestore();
    // Refused in the table above for sharing S1 with the first event, granted now without waiting
    // out the minute.
    EXPECT_EQ(awaitTask(rooms().requestKeyForMessage(roomId, sameSession)), ManualKeyRequestOutcome::requested);

    subscription.reset();
    rooms().releaseTimelineLease(roomId, lease);
    rooms().disposeTimeline(roomId);
    EXPECT_EQ(awaitTask(rooms().requestKeyForMessage(roomId, first)), ManualKeyRequestOutcome::unavailable)
        << "the room is not open";
    // False here comes from the room being closed, not from the event having been decrypted.
    EXPECT_FALSE(rooms().isEventStillUndecrypted(roomId, first));
}

// The fixture's stopSync waits for the list to be at rest; a key that comes
// or a request of the user's own must not let it look at rest while the room
// is still to be shown again.
TEST_F(ManualKeyRequestDevserverTest, TheListIsNotAtRestWhileARoomIsStillToBeShownAgainAfterAKey)
{
    const QString roomId = createRoom("Khoá đến");
    const QString eventId = sendEncrypted(roomId, megolm("S1"));
    const TimelineLease lease = rooms().retainRoomTimeline(roomId);
    std::size_t shown = 0;
    auto subscription = rooms().getTimelineStream(roomId).listen([&](const TimelineMessages&) { ++shown; });
    ASSERT_TRUE(untilShown(roomId, {eventId}));
    stopSync();
    // The starting point: only from rest does the false after the signal show that the key caused
    // it.
    ASSERT_TRUE(rooms().roomListAtRest());

    const std::size_t beforeKey = shown;
    // Emitted by hand and without a key being imported, so the event stays unreadable and only the
    // re-projection is under test. The check follows before the event loop runs again.
    emit client().encryption()->roomKeyReceived(roomId.toStdString(), "S1");
    EXPECT_FALSE(rooms().roomListAtRest()) << "the key's re-projection is due";
    ASSERT_TRUE(testing::runUntil([] { return rooms().roomListAtRest(); }));
    EXPECT_TRUE(testing::runUntil([&] { return shown > beforeKey; })) << "the room is shown again";

    ASSERT_EQ(awaitTask(rooms().requestKeyForMessage(roomId, eventId)), ManualKeyRequestOutcome::requested);
    EXPECT_FALSE(rooms().roomListAtRest()) << "the request's re-emissions are due";
    EXPECT_TRUE(testing::runUntil([] { return rooms().roomListAtRest(); })) << "and come to an end";

    subscription.reset();
    rooms().releaseTimelineLease(roomId, lease);
}

} // namespace
} // namespace tessaly::core
