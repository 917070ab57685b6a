/*
 * Checks how emitted rows are finished for display, saved as JSON maps and read back. The snapshot
 * tests build rows with message(), pass them through buildRoomSnapshot() and, in the second test,
 * damage copies of the maps before restoreMessagesFromSnapshot() reads them. The last test covers
 * completeEmittedMessages(), which applies edits, counts thread replies and orders the rows.
 */
#include "core/rooms/list/room_preview.h"
#include "core/rooms/timeline/emitted_messages.h"
#include "core/rooms/timeline/room_message_snapshot.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

// The value falls on 12:00 UTC, a whole second, so the offsets added below survive the trip
// through milliseconds exactly.
const QDateTime kNoon = QDateTime::fromMSecsSinceEpoch(1'765'886'400'000);

TimelineMessage message(const QString& eventId, int secondsAfterNoon, MessageStatus status = MessageStatus::synced)
{
    TimelineMessage row;
    row.id = eventId;
    row.eventId = eventId;
    row.senderId = QStringLiteral("@an:x");
    row.senderName = QStringLiteral("An");
    row.body = QStringLiteral("tin ") + eventId;
    row.timestamp = kNoon.addSecs(secondsAfterNoon);
    row.status = status;
    return row;
}

TEST(RoomMessageSnapshotTest, KeepsTheFirstEightyConfirmedReadableNonCallMessagesUnderTheirKeys)
{
    std::vector<TimelineMessage> emitted;
    // Three rows that must be left out, each for a reason of its own: a send still in flight, a
    // call, and a body equal to the undecryptable preview. They stand at the front, so one that
    // slipped through would take the place of $m0.
    emitted.push_back(message(QStringLiteral("~echo"), 500, MessageStatus::sending));
    TimelineMessage call = message(QStringLiteral("$call"), 400);
    call.type = MessageType::call;
    emitted.push_back(call);
    TimelineMessage locked = message(QStringLiteral("$locked"), 300);
    locked.body = kUndecryptablePreview;
    emitted.push_back(locked);
    // Times run from 200 down to 101 seconds after noon, newest first. The cap of 80 keeps $m0 to
    // $m79 and drops the 20 oldest.
    for (int i = 0; i < 100; ++i)
        emitted.push_back(message(QStringLiteral("$m") + QString::number(i), 200 - i));

    const auto maps = buildRoomSnapshot(emitted);
    ASSERT_EQ(maps.size(), 80u);
    EXPECT_EQ(maps.front()["eventId"], "$m0");
    EXPECT_EQ(maps.back()["eventId"], "$m79");
    // Pins the number of keys in a saved map, so adding or removing a field has to be matched
    // here.
    EXPECT_EQ(maps.front().size(), 22u);
    EXPECT_EQ(maps.front()["timestamp"], kNoon.addSecs(200).toMSecsSinceEpoch());
    EXPECT_EQ(maps.front()["systemNoticeKind"], "other");
    EXPECT_TRUE(maps.front()["senderAvatar"].is_null());
}

TEST(RoomMessageSnapshotTest, RestoresOnlyServerEventsWithATimeAsSyncedMessagesNewestFirst)
{
    TimelineMessage mine = message(QStringLiteral("$mine"), 1);
    mine.senderId = QStringLiteral("@me:x");
    mine.threadReplyCount = 2;
    mine.threadLatestReplyAt = kNoon.addSecs(9);
    mine.systemNoticeKind = SystemNoticeKind::avatarChange;
    mine.authenticity = MessageAuthenticity::notEncrypted;
    std::vector<ModelJson> maps = buildRoomSnapshot({mine, message(QStringLiteral("$older"), 0)});
    // Takes the map by value, so the base stays intact. The ids are set before the tested key;
    // that order lets a change to "eventId" itself win over "$changed".
    const auto withChange = [](ModelJson map, const char* key, ModelJson value) {
        map["eventId"] = "$changed";
        map["id"] = "$changed";
        map[key] = std::move(value);
        return map;
    };
    // A copy, not a reference: the push_back calls below may reallocate the vector.
    const ModelJson base = maps.back();
    maps.push_back(withChange(base, "eventId", "~local"));
    maps.back()["id"] = "~local";
    // From here to the array, each entry is dropped for one fault: a time given as text, a status
    // still sending, a fractional time, and a value that is no object.
    maps.push_back(withChange(base, "timestamp", "noon"));
    maps.push_back(withChange(base, "status", "sending"));
    maps.push_back(withChange(base, "timestamp", 1.5));
    maps.push_back(ModelJson::array());
    // Odd but still usable: an unknown type number, a numeric status and no sender name fall back
    // to defaults instead of losing the row.
    ModelJson odd = withChange(base, "type", 99);
    odd["status"] = 2;
    odd.erase("senderName");
    // Five seconds after noon is later than $mine at one second, so this last map must come out
    // first.
    odd["timestamp"] = kNoon.addSecs(5).toMSecsSinceEpoch();
    maps.push_back(odd);

    const auto restored = restoreMessagesFromSnapshot(maps, QStringLiteral("@me:x"));
    ASSERT_EQ(restored.size(), 3u);
    EXPECT_EQ(restored[0].eventId, QStringLiteral("$changed"));
    EXPECT_EQ(restored[0].type, MessageType::text) << "an unknown kind reads as text";
    EXPECT_EQ(restored[0].senderName, QStringLiteral("Thành viên"));
    EXPECT_EQ(restored[1].eventId, QStringLiteral("$mine"));
    // message() doesn't set isMe; the restored flag follows from the sender matching the user id
    // passed in.
    EXPECT_TRUE(restored[1].isMe);
    EXPECT_EQ(restored[1].threadReplyCount, 2);
    EXPECT_EQ(restored[1].threadLatestReplyAt, kNoon.addSecs(9));
    EXPECT_EQ(restored[1].systemNoticeKind, SystemNoticeKind::avatarChange);
    EXPECT_EQ(restored[1].timestamp, kNoon.addSecs(1));
    EXPECT_EQ(restored[1].authenticity, MessageAuthenticity::notEncrypted);
    EXPECT_FALSE(restored[2].isMe);
    EXPECT_EQ(restored[2].authenticity, MessageAuthenticity::unflagged);
    for (const auto& row : restored)
        EXPECT_EQ(row.status, MessageStatus::synced);
}

TEST(EmittedMessagesTest, EchoesNeverPrecedeTheNewestConfirmedMessageAndThreadsCountTheirLoadedReplies)
{
    // The server's count of 2 is lower than the 3 replies loaded below, so the larger number has
    // to win.
    TimelineMessage root = message(QStringLiteral("$root"), 0);
    root.threadReplyCount = 2;
    std::vector<TimelineMessage> rows = {root, message(QStringLiteral("~echo"), 5, MessageStatus::sending)};
    for (int i = 1; i <= 3; ++i) {
        TimelineMessage reply = message(QStringLiteral("$r") + QString::number(i), i);
        reply.threadRootId = QStringLiteral("$root");
        reply.senderName = QStringLiteral("Người ") + QString::number(i);
        rows.push_back(reply);
    }
    rows.push_back(message(QStringLiteral("$newest"), 9));
    RoomEdits edits;
    edits.latest.insert(QStringLiteral("$newest"), {QStringLiteral("$edit"), QStringLiteral("đã sửa"), kNoon.addSecs(10)});
    edits.latest.insert(QStringLiteral("$r3"), {QStringLiteral("$edit3"), QStringLiteral("r3 đã sửa"), kNoon.addSecs(11)});
    // $r1 has an unconfirmed edit but no entry in latest, so it is flagged while its body stays as
    // sent.
    edits.unconfirmed.insert(QStringLiteral("$r1"));

    const auto emitted = completeEmittedMessages(rows, edits);
    const auto find = [&](const QString& id) {
        return *std::find_if(emitted.begin(), emitted.end(), [&](const TimelineMessage& row) { return row.id == id; });
    };
    // The echo was stamped at 5 seconds and is raised to the 9 of $newest, the latest confirmed
    // row.
    EXPECT_EQ(find(QStringLiteral("~echo")).timestamp, kNoon.addSecs(9));
    EXPECT_EQ(find(QStringLiteral("$root")).threadReplyCount, 3);
    // The preview shows the edited text of $r3, so edits must be applied before threads are summed
    // up.
    EXPECT_EQ(find(QStringLiteral("$root")).threadLatestReply, QStringLiteral("Người 3: r3 đã sửa"));
    EXPECT_EQ(find(QStringLiteral("$newest")).body, QStringLiteral("đã sửa"));
    EXPECT_EQ(find(QStringLiteral("$newest")).editedEventId, QStringLiteral("$edit"));
    EXPECT_FALSE(find(QStringLiteral("$newest")).hasUnconfirmedEdit);
    EXPECT_TRUE(find(QStringLiteral("$r1")).hasUnconfirmedEdit);
    EXPECT_EQ(find(QStringLiteral("$r1")).body, QStringLiteral("tin $r1"));
    // Both rows now stand at 9 seconds, so the time alone no longer decides which comes first.
    EXPECT_EQ(emitted.front().id, QStringLiteral("~echo")) << "in flight first";
    EXPECT_EQ(emitted[1].id, QStringLiteral("$newest"));
}

} // namespace
} // namespace tessaly::core
