/*
 * Runs the room service against a development server, with a matrix-nio process as the second
 * user. The fixture shares a room with that peer and waits until the peer's message has arrived,
 * so each test starts with something to read. Marks go out through markAsRead and are checked from
 * both ends: by a sync of our own and by what the peer reports. The other direction follows a
 * receipt of the peer through sync into the evidence, the reader lists and the encrypted store.
 * App state and the receipt privacy setting are process-wide, so tests set the values they depend
 * on before marking.
 */
#include "core/notifications/notification_id.h"
#include "core/stores/encrypted_draft_store.h"
#include "core/services/read_receipt_privacy.h"
#include "platform/matrix/matrix_api.h"
#include "platform/matrix/room.h"
#include "platform/ui/app_lifecycle.h"
#include "tests/core/rooms/alerts/recorded_alerts.h"
#include "tests/core/rooms/room_service_fixture.h"
#include "tests/core/run_until.h"
#include "tests/support/next_signal.h"
#include "tests/platform/matrix/nio_peer_process.h"

#include <gmock/gmock.h>

namespace tessaly::core {
namespace {

constexpr const char* kPeerPassword = "nio-pw-123456";

// One step of the matrix-nio peer, run to its end; its output lines.
QStringList runPeer(const QStringList& arguments)
{
    // A failed step is reported with EXPECT, because ASSERT cannot be used in a function that
    // returns a value. Empty lines are skipped, so a peer that prints nothing gives an empty list
    // rather than one empty string.
    const testing::ProcessResult result = testing::runNioPeer(arguments);
    EXPECT_TRUE(testing::nioPeerSucceeded(result));
    return QString::fromUtf8(result.standardOutput).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The signed-in room service and a nio peer that wrote into a shared room.
class ReadMarkersDevserverTest : public RoomServiceDevserverTest {
protected:
    // The flags are passed on to the server, which lets a derived fixture run the same helpers
    // against a server with other abilities.
    explicit ReadMarkersDevserverTest(const QStringList& devserverFlags = {})
        : RoomServiceDevserverTest(devserverFlags)
    {
    }

    void SetUp() override
    {
        RoomServiceDevserverTest::SetUp();
        // A fatal failure in the base SetUp returns from that function only. Without this check
        // the lines below would go on with a client that may not be signed in.
        if (HasFatalFailure())
            return;
        userId_ = QString::fromStdString(client().userId().value_or(std::string()));
        url_ = server_.url().toString();
        peer_ = QString::fromStdString(testing::uniqueLocalpart("nio"));
        // The order matters from here on: the account must exist before it can be invited, and the
        // invitation must be there before the peer joins, writes and takes the name "Nio".
        peerId_ = testing::registerPeerAccount(url_, peer_, kPeerPassword);
        ASSERT_FALSE(peerId_.isEmpty());
        roomId_ = createRoom("Đọc");
        awaitTask(client().api()->invite(roomId_.toStdString(), peerId_.toStdString()));
        runPeer({"join-send-rename", url_, peer_, kPeerPassword, roomId_, QStringLiteral("xin chào"),
                 QStringLiteral("Nio")});
        // The peer process has ended, but its events reach our client by sync. Tests read the
        // room's last event at once, so SetUp ends only when that event comes from the peer.
        ASSERT_TRUE(testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced,
                                       [&] { return lastEventIsFrom(peerId_.toStdString()); }));
    }
    // False for a room that is not known yet or holds no events, so it can be polled from the
    // start.
    bool lastEventIsFrom(const std::string& sender) const
    {
        const auto room = rooms().getRoomById(roomId_);
        const auto last = room ? room->latestEvents(1) : std::vector<platform::matrix::StoredEvent>{};
        return !last.empty() && last.back().sender == sender;
    }

    // Our receipt types (asked for, with "/" and the thread id of a threaded
    // one) as our own sync shows them, and as the peer's shows them.
    QStringList ownReceipts(bool withThreadIds = false)
    {
        platform::matrix::SyncParams params;
        // A zero timeout makes the server answer at once instead of holding the request open until
        // something new happens.
        params.timeout = 0ms;
        const Json sync = awaitTask(client().api()->sync(params));
        QStringList types;
        for (const Json& event : sync["rooms"]["join"][roomId_.toStdString()]["ephemeral"]["events"])
            if (event["type"] == "m.receipt")
                for (const auto& [eventId, byType] : event["content"].items())
                    for (const auto& [type, readers] : byType.items())
                        if (readers.contains(userId_.toStdString())) {
                            // The content is nested as event id, receipt type, user id. With
                            // withThreadIds, a receipt of type m.read and thread_id "main" becomes
                            // "m.read/main"; an unthreaded one keeps its bare type, so the two can
                            // be told apart.
                            const Json& receipt = readers[userId_.toStdString()];
                            QString name = QString::fromStdString(type);
                            if (withThreadIds && receipt.contains("thread_id"))
                                name += QLatin1Char('/') + QString::fromStdString(receipt["thread_id"]);
                            types << name;
                        }
        // Sorted, because the order of events and types in the answer is not what the tests are
        // about.
        types.sort();
        return types;
    }
    RoomInfo listed()
    {
        for (const RoomInfo& room : rooms().getRooms())
            if (room.roomId == roomId_)
                return room;
        // Records the failure and still returns a room, whose default values the caller then
        // compares.
        ADD_FAILURE() << "the room is not listed";
        return {};
    }
    // With only the test's own syncs, so that nothing but the mark shows the room read.
    void holdUnreadRoom()
    {
        // The app must be in the foreground, because a mark made outside it does nothing. Sync
        // runs until the unread count has arrived and is stopped only then; if it went on, a later
        // sync could show the room read and hide a missing local update.
        platform::AppLifecycle::instance().report(platform::AppLifecycleState::resumed);
        ASSERT_TRUE(testing::runUntil([&] { return listed().unreadCount > 0; }));
        stopSync();
        ASSERT_TRUE(listed().isUnread);
    }
    // Our receipts after the visible main-timeline event was marked read, then after a forced mark.
    std::pair<QStringList, QStringList> receiptsOfBothMarks()
    {
        platform::AppLifecycle::instance().report(platform::AppLifecycleState::resumed);
        ReadReceiptPrivacy::setEnabled(true, userId_);
        const auto room = rooms().getRoomById(roomId_);
        const QString visible = QString::fromStdString(room->latestEvents(1).back().eventId);
        // This mark names the event that is visible, while the second one is forced and names
        // none. Our receipts are read between the two, since afterwards the effects of both could
        // not be told apart.
        awaitTask(rooms().markAsRead(roomId_, false, false, true, visible));
        const QStringList visibleMark = ownReceipts(true);
        awaitTask(rooms().markAsRead(roomId_, true));
        return {visibleMark, ownReceipts(true)};
    }
    // Asks the server through the peer's own account, so it shows what another user gets to see of
    // our receipts.
    QStringList peerSees() { return runPeer({"receipts", url_, peer_, kPeerPassword, roomId_, userId_}); }

    QString userId_;
    QString url_;
    QString peer_;
    QString peerId_;
    QString roomId_;
};

TEST_F(ReadMarkersDevserverTest, NothingIsMarkedReadOutsideTheForegroundAndOnlyAPrivateReceiptWhileNotShared)
{
    auto& lifecycle = platform::AppLifecycle::instance();
    // A start minimised: the state is not known yet.
    ASSERT_FALSE(lifecycle.state());
    // Even a forced mark sends nothing, both while the state is unknown and while the app is
    // paused. The same call has its effect once resumed is reported.
    awaitTask(rooms().markAsRead(roomId_, true));
    EXPECT_TRUE(ownReceipts().isEmpty());
    lifecycle.report(platform::AppLifecycleState::paused);
    awaitTask(rooms().markAsRead(roomId_, true));
    EXPECT_TRUE(ownReceipts().isEmpty());

    lifecycle.report(platform::AppLifecycleState::resumed);
    ReadReceiptPrivacy::setEnabled(false, userId_);
    awaitTask(rooms().markAsRead(roomId_, true));
    // With sharing off the mark still reaches the server as a private receipt. Our own sync shows
    // it, and the peer sees nothing.
    EXPECT_EQ(ownReceipts(), QStringList{QStringLiteral("m.read.private")});
    EXPECT_TRUE(peerSees().isEmpty());

    ReadReceiptPrivacy::setEnabled(true, userId_);
    // The same event is marked a second time. Having sent the private receipt must not stop the
    // public one from following now that sharing is on.
    awaitTask(rooms().markAsRead(roomId_, true));
    EXPECT_EQ(ownReceipts(), (QStringList{QStringLiteral("m.read"), QStringLiteral("m.read.private")}));
    EXPECT_EQ(peerSees(), QStringList{QStringLiteral("m.read")});
}

TEST_F(ReadMarkersDevserverTest, MarkingARoomReadWithdrawsItsNotifications)
{
    RecordedAlerts alerts;
    const auto room = rooms().getRoomById(roomId_);
    const QString eventId = QString::fromStdString(room->latestEvents(1).back().eventId);
    auto& notifications = PushNotificationService::instance();
    // One notification belongs to the newest event and one to $older, which is not an event of the
    // room. Both carry the room id, and the mark must withdraw both, so matching the marked event
    // alone would not be enough.
    ASSERT_TRUE(awaitTask(notifications.showNotification({QStringLiteral("xin chào"), QStringLiteral("Nio"), eventId, roomId_})));
    ASSERT_TRUE(awaitTask(notifications.showNotification(
        {QStringLiteral("cũ"), QStringLiteral("Nio"), QStringLiteral("$older"), roomId_})));
    platform::AppLifecycle::instance().report(platform::AppLifecycleState::resumed);
    awaitTask(rooms().markAsRead(roomId_, true));
    const auto idOf = [](const QString& id) { return NotificationId::forSource(id); };
    EXPECT_THAT(alerts->withdrawn, ::testing::IsSupersetOf({idOf(eventId), idOf(QStringLiteral("$older"))}));
}

TEST_F(ReadMarkersDevserverTest, AReceiptFromSyncIsRecordedAndTheFlushBeforeQuittingSavesIt)
{
    ReadReceiptPrivacy::setEnabled(true, userId_);
    // The stored history is loaded before the peer reads, so the new receipt does not arrive in
    // the middle of the load.
    ASSERT_TRUE(testing::runUntil([] { return rooms().receiptHistory().isLoaded(); }));
    const QStringList read = runPeer({"read", url_, peer_, kPeerPassword, roomId_});
    // The peer prints the id of the event it marked as read; read[0] is what the rows are compared
    // with.
    ASSERT_EQ(read.size(), 1);
    const auto holdsPeerReceipt = [&](const std::vector<ReceiptEntry>& rows) {
        return std::any_of(rows.begin(), rows.end(),
                           [&](const ReceiptEntry& row) { return row.userId == peerId_ && row.eventId == read[0]; });
    };
    ASSERT_TRUE(testing::runUntil([&] { return holdsPeerReceipt(rooms().readEvidence().snapshot()); }));
    // Quitting now: the 10 s save has not run yet.
    EXPECT_TRUE(rooms().receiptHistory().isSavePending());
    // The receipt history takes part in the draft store's flush, so this one call before quitting
    // also writes the receipts that still wait for their timed save.
    awaitTask(EncryptedDraftStore::instance().flushAll());
    EXPECT_FALSE(rooms().receiptHistory().isDirty());
    const DraftOwner owner(client().homeserver().toString(), userId_);
    // Loads from the store directly, past the evidence in memory, so the receipt can only be found
    // if it was really written for this homeserver and user.
    EXPECT_TRUE(holdsPeerReceipt(awaitTask(EncryptedReceiptStore::instance().load(owner, [] { return true; }))));
}

TEST_F(ReadMarkersDevserverTest, AMarkedRoomShowsReadInTheRoomListBeforeAnySync)
{
    holdUnreadRoom();
    std::vector<std::vector<RoomInfo>> published;
    // The lambda writes into a local list while the service lives on after the test body, which is
    // why the connection is cut at the end.
    const QMetaObject::Connection watching = QObject::connect(
        &rooms(), &MatrixRoomService::roomListChanged, [&published](const std::vector<RoomInfo>& list) { published.push_back(list); });
    awaitTask(rooms().markAsRead(roomId_, true, true));
    EXPECT_EQ(listed().unreadCount, 0);
    EXPECT_FALSE(listed().isUnread);
    ASSERT_FALSE(published.empty()) << "the list was not published again";
    const auto shown = std::find_if(published.back().begin(), published.back().end(),
                                    [&](const RoomInfo& room) { return room.roomId == roomId_; });
    ASSERT_NE(shown, published.back().end());
    EXPECT_FALSE(shown->isUnread);

    // Marked again with nothing unread: the list shown stays and is not built again.
    ASSERT_TRUE(testing::runUntil([&] { return rooms().roomListAtRest(); }));
    // Cleared only once the list is at rest. A list still being built from the first mark would
    // otherwise be counted against the second.
    published.clear();
    awaitTask(rooms().markAsRead(roomId_, true, true));
    EXPECT_TRUE(published.empty()) << published.size() << " lists published";
    EXPECT_FALSE(listed().isUnread);
    QObject::disconnect(watching);
}

TEST_F(ReadMarkersDevserverTest, MarkingAllRoomsReadShowsEachReadAtOnce)
{
    holdUnreadRoom();
    // Only the shared room is unread, so one is marked and none refused. The second call finds
    // nothing unread and marks 0, without any sync in between.
    const MatrixRoomService::RoomsMarkedRead first = awaitTask(rooms().markAllRoomsAsRead());
    EXPECT_EQ(first.marked, 1);
    EXPECT_EQ(first.refused, 0);
    EXPECT_EQ(listed().unreadCount, 0);
    EXPECT_FALSE(listed().isUnread);
    EXPECT_EQ(awaitTask(rooms().markAllRoomsAsRead()).marked, 0) << "nothing is unread any more";
}

TEST_F(ReadMarkersDevserverTest, ReceiptsOfTheMainTimelineCarryItsThreadIdWhereTheServerHasThreads)
{
    const auto [visibleMark, forcedMark] = receiptsOfBothMarks();
    // Written in the order ownReceipts sorts them: '.' comes before '/', so "m.read.private/main"
    // precedes "m.read/main". Without thread ids the shorter "m.read" comes first.
    const QStringList mainThread = {QStringLiteral("m.read.private/main"), QStringLiteral("m.read/main")};
    EXPECT_EQ(visibleMark, mainThread);
    // The unthreaded receipts of the same event are there too; a sync shows one per type.
    EXPECT_EQ(forcedMark, mainThread);
}

// A server that names only versions before threaded receipts.
class ReadMarkersOlderServerTest : public ReadMarkersDevserverTest {
protected:
    ReadMarkersOlderServerTest() : ReadMarkersDevserverTest({QStringLiteral("--versions-before-threads")}) {}
};

TEST_F(ReadMarkersOlderServerTest, GetsNoThreadIds)
{
    const auto [visibleMark, forcedMark] = receiptsOfBothMarks();
    // On this server, marking the visible main-timeline event sends no receipt at all, not even an
    // unthreaded one. The forced mark sends both types without a thread id.
    EXPECT_TRUE(visibleMark.isEmpty()) << visibleMark.join(',').toStdString();
    EXPECT_EQ(forcedMark, (QStringList{QStringLiteral("m.read"), QStringLiteral("m.read.private")}));
}

TEST_F(ReadMarkersDevserverTest, ThePeersReceiptListsItUnderEveryMessageItCoversOnlyWhileTheUserSharesReceipts)
{
    ReadReceiptPrivacy::setEnabled(true, userId_);
    ASSERT_NE(rooms().getOrCreateTimeline(roomId_), nullptr);
    const QString first = awaitTask(rooms().sendTextMessage(roomId_, QStringLiteral("Chào Nio")));
    const QString second = awaitTask(rooms().sendTextMessage(roomId_, QStringLiteral("Đọc chưa?")));
    const QStringList read = runPeer({"read", url_, peer_, kPeerPassword, roomId_});
    // The peer's receipt sits on the second message alone. Whatever is listed under the first must
    // therefore be derived from it.
    ASSERT_EQ(read, QStringList{second});
    ASSERT_TRUE(testing::runUntil([&] { return !rooms().getEventReadReceipts(roomId_, second).empty(); }));

    const auto exact = rooms().getEventReadReceipts(roomId_, second);
    ASSERT_EQ(exact.size(), 1u);
    EXPECT_EQ(exact[0].userId, peerId_);
    EXPECT_EQ(exact[0].displayName, QStringLiteral("Nio"));
    EXPECT_TRUE(exact[0].isExact);
    const auto covered = rooms().getEventReadReceipts(roomId_, first);
    ASSERT_EQ(covered.size(), 1u);
    EXPECT_FALSE(covered[0].isExact);
    // The first message has no receipt of its own, so it borrows the time of the one that covers
    // it and is marked as not exact.
    EXPECT_EQ(covered[0].readAt, exact[0].readAt) << "the time of the later receipt";

    const std::vector<TimelineMessage> shown = rooms().getCachedMessages(roomId_);
    const auto compact = rooms().compactReadReceiptsFor(roomId_, shown);
    // The compact form answers for many messages at once and must agree with the single queries,
    // both for the exact and for the covered message.
    EXPECT_EQ(compact.value(first), covered);
    EXPECT_EQ(compact.value(second), exact);
    for (const TimelineMessage& message : shown) {
        if (message.senderId == peerId_) {
            EXPECT_FALSE(compact.contains(message.eventId)) << "the sender is no reader of its own message";
        }
    }
    const auto message = std::find_if(shown.begin(), shown.end(), [&](const TimelineMessage& m) { return m.eventId == first; });
    ASSERT_NE(message, shown.end());
    EXPECT_EQ(rooms().getMessageReaders(roomId_, *message), QSet<QString>{peerId_});
    // A copy with the same event id and only the status changed: a message still being sent has no
    // readers, even where receipts would cover it.
    TimelineMessage sending = *message;
    sending.status = MessageStatus::sending;
    EXPECT_TRUE(rooms().getMessageReaders(roomId_, sending).isEmpty());

    ReadReceiptPrivacy::setEnabled(false, userId_);
    // The receipts are the same as before; turning sharing off alone empties all three queries.
    EXPECT_TRUE(rooms().getEventReadReceipts(roomId_, second).empty());
    EXPECT_TRUE(rooms().compactReadReceiptsFor(roomId_, shown).isEmpty());
    EXPECT_TRUE(rooms().getMessageReaders(roomId_, *message).isEmpty());
}

TEST_F(ReadMarkersDevserverTest, AReceiptTheClientKnewBeforeTheUserSharedReceiptsIsShownOnceHeDoes)
{
    ReadReceiptPrivacy::setEnabled(false, userId_);
    ASSERT_TRUE(testing::runUntil([] { return rooms().receiptHistory().isLoaded(); }));
    ASSERT_NE(rooms().getOrCreateTimeline(roomId_), nullptr);
    const QString mine = awaitTask(rooms().sendTextMessage(roomId_, QStringLiteral("Xem giúp nhé")));
    const QStringList read = runPeer({"read", url_, peer_, kPeerPassword, roomId_});
    ASSERT_EQ(read, QStringList{mine});
    // Sync brings the receipt to the client, while the evidence does not listen.
    const std::string peer = peerId_.toStdString();
    // Waits on the client's room state instead of the evidence, because the evidence must stay
    // empty while receipts are private.
    ASSERT_TRUE(testing::runUntil(
        [&] {
            const auto room = rooms().getRoomById(roomId_);
            const auto state = room ? room->latestReceipts() : platform::matrix::LatestReceiptState{};
            const auto receipt = state.unthreaded.find(peer);
            return receipt != state.unthreaded.end() && receipt->second.eventId == mine.toStdString();
        }));
    const auto evidenceHolds = [&] {
        const auto rows = rooms().readEvidence().snapshot();
        return std::any_of(rows.begin(), rows.end(), [&](const ReceiptEntry& row) { return row.userId == peerId_; });
    };
    // Flushed so that the history starts out not dirty. When it is dirty at the end, the hydration
    // must have caused it.
    awaitTask(EncryptedDraftStore::instance().flushAll());

    EXPECT_TRUE(rooms().getEventReadReceipts(roomId_, mine).empty());
    EXPECT_FALSE(evidenceHolds()) << "nothing is hydrated while receipts are private";
    EXPECT_FALSE(rooms().receiptHistory().isDirty());

    ReadReceiptPrivacy::setEnabled(true, userId_);
    // The peer sent nothing new since sharing was turned on, so this reader can only come from the
    // receipt the client already held. It is exact, as the receipt sits on this very message.
    const auto readers = rooms().getEventReadReceipts(roomId_, mine);
    ASSERT_EQ(readers.size(), 1u);
    EXPECT_EQ(readers[0].userId, peerId_);
    EXPECT_TRUE(readers[0].isExact);
    EXPECT_TRUE(evidenceHolds());
    EXPECT_TRUE(rooms().receiptHistory().isDirty()) << "what the hydration remembered is saved";
}

TEST_F(ReadMarkersDevserverTest, TheReceiptSignalOfARoomPassesItsOwnAndTheAllRoomsSignals)
{
    QObject context;
    QStringList signalled;
    // Of the three signals below, the one for another room is filtered out. The room's own passes,
    // and so does the one without a room id, which means all rooms.
    rooms().receiptUpdatesFor(roomId_, &context, [&](const QString& roomId) { signalled << roomId; });
    Q_EMIT rooms().receiptUpdates(QStringLiteral("!other:hs"));
    Q_EMIT rooms().receiptUpdates(roomId_);
    Q_EMIT rooms().receiptUpdates(QString());
    EXPECT_EQ(signalled, (QStringList{roomId_, QString()}));
}

} // namespace
} // namespace tessaly::core
