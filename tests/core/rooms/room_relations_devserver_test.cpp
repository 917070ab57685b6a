/*
 * Runs a message through edits, reactions and removals between our client and the peer process,
 * once in a clear room and once in an encrypted one. A test starts with sharedRoom, which sets the
 * timeline that the waiting helpers read. Actions go out through the room service or as commands
 * to the peer, and the outcome is read from the rows we show, from the raw timeline items or from
 * what the peer reports. The last test also closes the client and reads the same room back from
 * the store.
 */
#include "platform/matrix/timeline.h"
#include "tests/core/rooms/encrypted_peer_room.h"
#include "tests/support/await_ceiling.h"

namespace tessaly::core {
namespace {

using platform::matrix::Timeline;

// Edits and reactions between our client and a matrix-nio peer, in an
// encrypted room and in a clear one.
class RoomRelationsDevserverTest : public EncryptedPeerRoomTest, public ::testing::WithParamInterface<bool> {
protected:
    // The test parameter: false runs the test in a clear room, true in an encrypted one.
    bool encrypted() const { return GetParam(); }

    QString sharedRoom()
    {
        // Has to run before awaitMessage, awaitSynced, ownReactionTo and holds, since they read
        // timeline_ without a check. The caller asserts that the id is not empty, because the
        // EXPECT here does not stop the test.
        const QString roomId = roomWithPeer("nio-relations", "Sửa và thả", encrypted());
        rooms().retainRoomTimeline(roomId);
        timeline_ = rooms().getOrCreateTimeline(roomId);
        EXPECT_TRUE(timeline_);
        return roomId;
    }

    // Our emitted row of the event, projected now.
    std::optional<TimelineMessage> messageOf(const QString& roomId, const QString& eventId)
    {
        // The refresh comes first so that the cached rows reflect what the timeline holds at this
        // moment; awaitMessage counts on that at each look.
        rooms().refreshTimeline(roomId);
        for (const TimelineMessage& message : rooms().getCachedMessages(roomId))
            if (message.eventId == eventId)
                return message;
        return std::nullopt;
    }

    // The row once it matches, looked at again after each change of the timeline.
    std::optional<TimelineMessage> awaitMessage(const QString& roomId, const QString& eventId,
                                                const std::function<bool(const TimelineMessage&)>& matches)
    {
        // Lives outside the lambda so that the last row seen is still at hand after a wait that
        // ran out, both for the final check and for the body in the failure text.
        std::optional<TimelineMessage> row;
        testing::waitUntil(timeline_, &Timeline::changed, [&] {
            row = messageOf(roomId, eventId);
            return row && matches(*row);
        });
        // A row alone is no success: after a wait that ran out it can hold the last version that
        // did not match.
        if (row && matches(*row))
            return row;
        ADD_FAILURE() << "the row never matched; its body: " << (row ? row->body.toStdString() : "no row");
        return std::nullopt;
    }

    // Waits until the event came back with a sync.
    bool awaitSynced(const QString& eventId)
    {
        // An item that is present but not yet Synced gives false, so a local echo does not end the
        // wait. The id compared is the one of the outer event, which also fits an encrypted event.
        const auto synced = [&] {
            for (const platform::matrix::TimelineItem& item : timeline_->items())
                if (item.event.eventId == eventId.toStdString())
                    return item.status == platform::matrix::TimelineItem::Status::Synced;
            return false;
        };
        return testing::waitUntil(timeline_, &Timeline::changed, synced);
    }

    // The first event of the sender with that relation, as the peer read it.
    Json peerSees(const QString& roomId, const std::string& sender, const char* relType, const QString& eventId)
    {
        // The peer gets the waiting limit with the command and does the waiting itself, so the
        // caller needs no loop. A failed answer is reported and still returned; the callers'
        // checks on its fields then fail too.
        const Json seen = peer_.run({{"command", "expect_related"}, {"room_id", roomId.toStdString()},
                                     {"sender", sender}, {"rel_type", relType}, {"event_id", eventId.toStdString()},
                                     {"timeout", testing::kAwaitCeilingSeconds}});
        EXPECT_TRUE(testing::ok(seen));
        return seen;
    }

    // Sends any event type as the peer and returns the new event's id, or an empty string when the
    // answer carries none.
    QString peerSends(const QString& roomId, const char* type, const Json& content)
    {
        const Json sent = peer_.run(
            {{"command", "send_event"}, {"room_id", roomId.toStdString()}, {"type", type}, {"content", content}});
        EXPECT_TRUE(testing::ok(sent));
        return QString::fromStdString(sent.value("event_id", ""));
    }

    // For commands with no helper of their own; the whole command is printed when the peer reports
    // a failure.
    Json peerRuns(Json command)
    {
        const Json answer = peer_.run(command);
        EXPECT_TRUE(testing::ok(answer)) << command.dump();
        return answer;
    }

    // Our reaction to the event, once the timeline holds it.
    std::optional<std::string> ownReactionTo(const QString& eventId)
    {
        const std::string ownId = client().userId().value_or("");
        for (const platform::matrix::TimelineItem& item : timeline_->items()) {
            // In an encrypted room the type and key are found in the decrypted event, so that one
            // is searched when there is one. The id returned is still the outer event's, the one a
            // redaction names and holds looks for.
            const platform::matrix::StoredEvent& event = item.decrypted ? *item.decrypted : item.event;
            const Json relation = event.content.value("m.relates_to", Json::object());
            if (event.type == "m.reaction" && event.sender == ownId
                && relation.value("event_id", "") == eventId.toStdString())
                return item.event.eventId;
        }
        return std::nullopt;
    }

    // Whether every one of the events arrived, the removed ones as removed.
    bool holds(const std::vector<std::string>& removed, const std::string& arrived)
    {
        // The ids in removed must differ from each other, since found counts timeline items: with
        // two ids it has to reach 2. They must carry the redaction mark, while the arrived event
        // just has to be present, readable or not.
        std::size_t found = 0;
        bool arrivedFound = false;
        for (const platform::matrix::TimelineItem& item : timeline_->items()) {
            arrivedFound = arrivedFound || item.event.eventId == arrived;
            if (std::find(removed.begin(), removed.end(), item.event.eventId) != removed.end()
                && item.event.unsignedData.contains("redacted_because"))
                ++found;
        }
        return arrivedFound && found == removed.size();
    }

    // The rows we show of these events.
    std::vector<std::string> rowsOf(const QString& roomId, const std::vector<std::string>& eventIds)
    {
        // Keeps the given order and leaves out ids without a row, so an empty result means that
        // none of the events is shown.
        std::vector<std::string> shown;
        for (const std::string& eventId : eventIds)
            if (messageOf(roomId, QString::fromStdString(eventId)))
                shown.push_back(eventId);
        return shown;
    }

    // Set by sharedRoom and fetched again after the restart in the last test, before anything
    // reads it there.
    Timeline* timeline_ = nullptr;
};

// A key that nobody used counts as 0, so a check for a count needs no separate test for presence.
int countOf(const ReactionCounts& counts, const QString& key)
{
    for (const auto& [each, count] : counts)
        if (each == key)
            return count;
    return 0;
}

// Content of a reaction: the target and the key sit inside m.relates_to. The restart test also
// merges it into an encrypted event's content.
Json annotation(const QString& eventId, const char* key)
{
    return {{"m.relates_to", {{"rel_type", "m.annotation"}, {"event_id", eventId.toStdString()}, {"key", key}}}};
}

TEST_P(RoomRelationsDevserverTest, OurEditStaysAfterItsSyncAndThePeerReadsItAndOurReactionAsTheRoomSendsThem)
{
    const QString roomId = sharedRoom();
    ASSERT_FALSE(roomId.isEmpty());
    const std::string ownId = client().userId().value_or("");
    const QString ours = awaitTask(rooms().sendTextMessage(roomId, QStringLiteral("Bản nháp")));
    const QString edit = awaitTask(rooms().editMessage(roomId, ours, QStringLiteral("Bản chính")));
    // Past the local echo: the edit as the server's sync brought it back.
    ASSERT_TRUE(awaitSynced(edit));
    const std::optional<TimelineMessage> shown = messageOf(roomId, ours);
    ASSERT_TRUE(shown);
    // The edit does not get looked up as a row of its own: the original's row takes the new body
    // and names the edit in editedEventId.
    EXPECT_EQ(shown->body, QStringLiteral("Bản chính"));
    EXPECT_EQ(shown->editedEventId, edit);

    const Json seenEdit = peerSees(roomId, ownId, "m.replace", ours);
    EXPECT_EQ(seenEdit.value("type", ""), "m.room.message");
    EXPECT_EQ(seenEdit["content"]["m.new_content"].value("body", ""), "Bản chính");
    // The default is the opposite of what is expected, so an answer without the field fails in
    // both rooms instead of passing by chance.
    EXPECT_EQ(seenEdit.value("encrypted", !encrypted()), encrypted());

    awaitTask(rooms().sendReaction(ours, QStringLiteral("👍"), roomId));
    const Json seenReaction = peerSees(roomId, ownId, "m.annotation", ours);
    EXPECT_EQ(seenReaction.value("type", ""), "m.reaction");
    EXPECT_EQ(seenReaction["content"]["m.relates_to"].value("key", ""), "👍");
    EXPECT_EQ(seenReaction.value("encrypted", !encrypted()), encrypted());
}

TEST_P(RoomRelationsDevserverTest, ThePeersEditAndReactionShowAndOurPressesAddAndTakeBackOnlyOurOwn)
{
    const QString roomId = sharedRoom();
    ASSERT_FALSE(roomId.isEmpty());
    const QString theirs = peerSends(roomId, "m.room.message", {{"msgtype", "m.text"}, {"body", "Chào"}});
    // The outer body with the star is the fallback for clients that don't know edits. The row has
    // to show the text from m.new_content, without the star.
    const Json edit = {{"msgtype", "m.text"},
                       {"body", "* Chào cả nhóm"},
                       {"m.new_content", {{"msgtype", "m.text"}, {"body", "Chào cả nhóm"}}},
                       {"m.relates_to", {{"rel_type", "m.replace"}, {"event_id", theirs.toStdString()}}}};
    const QString theirEdit = peerSends(roomId, "m.room.message", edit);
    const std::optional<TimelineMessage> edited = awaitMessage(
        roomId, theirs, [](const TimelineMessage& message) { return message.body == QStringLiteral("Chào cả nhóm"); });
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->editedEventId, theirEdit);

    const QString ours = awaitTask(rooms().sendTextMessage(roomId, QStringLiteral("Của tôi")));
    peerSends(roomId, "m.reaction", annotation(ours, "❤️"));
    const QString heart = QStringLiteral("❤️");
    // Builds a matcher for the count of hearts and for whether one is ours. The inner lambda
    // copies its values, because count and mine are gone once the outer one returns.
    const auto hearts = [&](int count, bool mine) {
        return [=](const TimelineMessage& message) {
            return countOf(message.reactions, heart) == count && message.myReactions.contains(heart) == mine;
        };
    };
    // The count goes 1, 2, 1 while our own mark goes false, true, false: the second press takes
    // back our heart and leaves the peer's.
    EXPECT_TRUE(awaitMessage(roomId, ours, hearts(1, false)));
    awaitTask(rooms().sendReaction(ours, heart, roomId));
    EXPECT_TRUE(awaitMessage(roomId, ours, hearts(2, true)));
    awaitTask(rooms().sendReaction(ours, heart, roomId));
    EXPECT_TRUE(awaitMessage(roomId, ours, hearts(1, false)));
}

TEST_P(RoomRelationsDevserverTest, RemovedAndUnreadableReactionsLeaveNoRowAfterARestartToo)
{
    const QString roomId = sharedRoom();
    ASSERT_FALSE(roomId.isEmpty());
    const QString ours = awaitTask(rooms().sendTextMessage(roomId, QStringLiteral("Thả gì đi")));
    const QString heart = QStringLiteral("❤️");
    const QString theirs = peerSends(roomId, "m.reaction", annotation(ours, "❤️"));
    awaitTask(rooms().sendReaction(ours, heart, roomId));
    ASSERT_TRUE(awaitMessage(roomId, ours, [&](const TimelineMessage& message) {
        return countOf(message.reactions, heart) == 2 && message.myReactions.contains(heart);
    }));
    // Looked up while the reaction is whole: a redaction strips the content, and with it the
    // relation this search goes by.
    const std::optional<std::string> own = ownReactionTo(ours);
    ASSERT_TRUE(own);

    // Taken back by the peer and by us, and one the peer sends with a key we never get.
    awaitTask(rooms().sendReaction(ours, heart, roomId));
    peerRuns({{"command", "redact"}, {"room_id", roomId.toStdString()}, {"event_id", theirs.toStdString()}});
    // The relation is added beside the ciphertext, in the clear, so the event points at our
    // message although its key can't be read.
    Json sealed = {{"algorithm", "m.megolm.v1.aes-sha2"}, {"ciphertext", "AwgAEnRoaXMgaXMgbm90IGEga2V5"},
                   {"session_id", "a-session-nobody-shared"}, {"sender_key", "unknown"}, {"device_id", "NOWHERE"}};
    sealed.update(annotation(ours, "😡"));
    const std::string unreadable =
        peerRuns({{"command", "send_raw"}, {"room_id", roomId.toStdString()}, {"type", "m.room.encrypted"},
                  {"content", sealed}})
            .value("event_id", "");
    const std::vector<std::string> removed{theirs.toStdString(), *own};
    // Waits for all three events first. Without this, a missing row could just mean that the event
    // had not arrived yet.
    ASSERT_TRUE(testing::waitUntil(timeline_, &Timeline::changed, [&] { return holds(removed, unreadable); }));

    const std::vector<std::string> reactions{removed[0], removed[1], unreadable};
    EXPECT_TRUE(awaitMessage(roomId, ours, [](const TimelineMessage& message) { return message.reactions.empty(); }));
    EXPECT_EQ(rowsOf(roomId, reactions), std::vector<std::string>());

    // The app closes and starts again on the stored session: the timeline is read back from the store.
    awaitTask(session()._disposeCurrentClient());
    rooms().resetForNewAccount(false);
    awaitTask(session().initialize());
    ASSERT_TRUE(session().isLoggedIn());
    rooms().retainRoomTimeline(roomId);
    timeline_ = rooms().getOrCreateTimeline(roomId);
    ASSERT_TRUE(timeline_);
    // Checked without a wait, so the stored timeline must already hold the removed marks and the
    // unreadable event when it is opened.
    ASSERT_TRUE(holds(removed, unreadable));
    // Our text must have a row again; otherwise the empty list below could come from a timeline
    // that shows nothing at all.
    ASSERT_TRUE(messageOf(roomId, ours));
    EXPECT_EQ(rowsOf(roomId, reactions), std::vector<std::string>());
}

// The generator names the two runs Clear and Encrypted, so a failure tells which kind of room it
// happened in.
INSTANTIATE_TEST_SUITE_P(Rooms, RoomRelationsDevserverTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& room) { return room.param ? "Encrypted" : "Clear"; });

} // namespace
} // namespace tessaly::core
