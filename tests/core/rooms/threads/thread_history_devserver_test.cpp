#include "core/rooms/stored_event_decryption.h"
#include "platform/matrix/matrix_store.h"
#include "tests/core/rooms/encrypted_peer_room.h"

namespace tessaly::core {
namespace {

using ThreadHistoryDevserverTest = EncryptedPeerRoomTest;

// A reply the sync never brought is fetched with its thread, opened with the
// room key the device holds and kept in the store, still encrypted, so that
// the next look finds it there.
TEST_F(ThreadHistoryDevserverTest, AFetchedReplyUnknownHereIsKeptInTheStoreAndOpensAgainFromIt)
{
    const QString roomId = encryptedRoomWithPeer("nio-thread", "Luồng mã hoá");
    ASSERT_FALSE(roomId.isEmpty());
    const std::string room = roomId.toStdString();
    const Json root = peer_.run({{"command", "send"}, {"room_id", room}, {"body", "Gốc luồng"}});
    ASSERT_TRUE(testing::ok(root));
    const std::string rootId = root.value("event_id", "");
    // The root, and with it the room key, reach us by sync.
    const auto readable = [&](const std::string& eventId) -> std::optional<platform::matrix::StoredEvent> {
        std::optional<platform::matrix::StoredEvent> stored = client().database().event(room, eventId);
        if (!stored)
            return std::nullopt;
        return decryptWithHeldKeys(&client(), room, *stored);
    };
    testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced,
                       [&] { return readable(rootId) && readable(rootId)->type == "m.room.message"; });
    ASSERT_EQ(readable(rootId).value_or(platform::matrix::StoredEvent()).type, "m.room.message");

    stopSync();
    const Json relation = {{"rel_type", "m.thread"},
                           {"event_id", rootId},
                           {"is_falling_back", true},
                           {"m.in_reply_to", {{"event_id", rootId}}}};
    const Json reply =
        peer_.run({{"command", "send"}, {"room_id", room}, {"body", "Phản hồi trong luồng"}, {"relates_to", relation}});
    ASSERT_TRUE(testing::ok(reply));
    const std::string replyId = reply.value("event_id", "");
    ASSERT_FALSE(client().database().event(room, replyId));

    EXPECT_TRUE(awaitTask(rooms().fetchThreadRepliesPage(roomId, QString::fromStdString(rootId))));
    const std::vector<TimelineMessage> replies = rooms().getThreadReplies(QString::fromStdString(rootId));
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies.front().body, QStringLiteral("Phản hồi trong luồng"));

    const std::optional<platform::matrix::StoredEvent> kept = client().database().event(room, replyId);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->type, "m.room.encrypted");
    EXPECT_EQ(kept->content.dump().find("Phản hồi"), std::string::npos);
    const std::optional<platform::matrix::StoredEvent> opened = readable(replyId);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->content.value("body", ""), "Phản hồi trong luồng");
    // Not a row of the room's own timeline.
    for (const platform::matrix::StoredEvent& event : client().database().timeline(room, 100))
        EXPECT_NE(event.eventId, replyId);
}

} // namespace
} // namespace tessaly::core
