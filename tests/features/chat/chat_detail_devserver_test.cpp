/*
 * Drives the room screen's controller against a devserver, with a matrix-nio process as the other
 * person. A typical test makes a room, waits until our client has synced it, opens a
 * ChatDetailController on it and then reads its timeline model, its signals and, in places, what
 * the peer sees. Results mostly arrive later over sync, so steps wait for a condition, up to a
 * common ceiling, before asserting. Row 0 of the model is the newest message and the last row the
 * oldest end, where the row for loading history sits. Saved scroll offsets, preferences and the
 * app's lifecycle state outlive a controller, so tests that use them set them first.
 */
#include "core/media/media_upload_queue.h"
#include "core/providers/session_providers.h"
#include "core/rooms/people/auto_member_loader.h"
#include "core/services/read_receipt_privacy.h"
#include "features/chat/message_actions/hidden_message_store.h"
#include "features/chat/bubbles/chat_bubble_actions.h"
#include "features/chat/room_shell/chat_detail_controller.h"
#include "platform/matrix/matrix_store.h"
#include "platform/matrix/timeline.h"
#include "platform/storage/preferences_store.h"
#include "platform/ui/app_lifecycle.h"
#include "platform/state/provider_container.h"
#include "shared/widgets/feedback/snack_bar_messenger.h"
#include "tests/core/rooms/media/media_saver_fixture.h"
#include "tests/features/chat/nio_peer_fixture.h"
#include "tests/support/await_ceiling.h"
#include "tests/support/next_turn.h"

#include <QSignalSpy>
#include <QTest>

namespace tessaly::features::chat {
namespace {

using core::Json;
using tessaly::testing::awaitTask;
using namespace std::chrono_literals;

// The room screen's controller over our signed-in account, with a
// matrix-nio peer who invites us and writes to us.
class ChatDetailDevserverTest : public NioPeerDevserverTest {
protected:
    // A room the peer made, with us invited, once our client knows it.
    QString invitedRoom(const QString& name)
    {
        const tessaly::testing::ProcessResult created = nio({"create", name, ownId()});
        EXPECT_TRUE(tessaly::testing::nioPeerSucceeded(created));
        // The peer prints the new room's id followed by a line break, which has to go before the
        // id is used for lookups.
        const QString roomId = created.standardOutput.trimmed();
        // The room exists on the server before our client hears of it. Without this wait a test
        // would open a room its client does not know.
        EXPECT_TRUE(QTest::qWaitFor([&] { return membership(roomId) == "invite"; }, tessaly::testing::kAwaitCeilingMs));
        return roomId;
    }
    static std::string membership(const QString& roomId)
    {
        const auto room = rooms().getRoomById(roomId);
        // A room our client does not know gives an empty string, so the waits on "invite" or
        // "join" simply go on until it appears.
        return room ? room->membership() : std::string();
    }
    std::unique_ptr<ChatDetailController> open(const QString& roomId)
    {
        auto controller = std::make_unique<ChatDetailController>(providers_);
        controller->setRoomId(roomId);
        // No QML engine creates the controller here, so the test completes it by hand, after the
        // room id is set, as QML does with a component's properties. The caller owns the result,
        // and destroying it amounts to closing the screen.
        controller->componentComplete();
        return controller;
    }

    // Our own encrypted room with nobody else in it: the personal cloud.
    QString personalCloud()
    {
        // Encryption is part of the initial state, so the room has it from the start and no later
        // event is needed to turn it on.
        Json body = {{"name", "Cloud của tôi"},
                     {"initial_state",
                      Json::array({{{"type", "m.room.encryption"},
                                    {"state_key", ""},
                                    {"content", {{"algorithm", "m.megolm.v1.aes-sha2"}}}}})}};
        const QString roomId = QString::fromStdString(awaitTask(client().api()->createRoom(body)));
        // Creating the room returns before sync has brought its state. The wait ends when our own
        // client classes the room as the personal vault, which the tests of that screen rely on.
        EXPECT_TRUE(QTest::qWaitFor([&] { return rooms().isPersonalVault(roomId); }, tessaly::testing::kAwaitCeilingMs));
        return roomId;
    }
    // Written as plain events, which our client shows as they are.
    QString post(const QString& roomId, const Json& content)
    {
        // A Matrix server treats a repeated transaction id from the same device as a resend and
        // creates no second event. The counter gives "t1", "t2" and so on, so that equal contents
        // still become separate messages.
        const std::string txn = "t" + std::to_string(++txn_);
        return QString::fromStdString(
            awaitTask(client().api()->sendMessageEvent(roomId.toStdString(), "m.room.message", txn, content)));
    }

    int txn_ = 0;
    // As a fixture member it outlives the controllers, which are locals of the test bodies and are
    // built on it.
    platform::ProviderContainer providers_;
};

TEST_F(ChatDetailDevserverTest, AcceptingTheInvitationJoinsAndTheBannerGoes)
{
    const QString roomId = invitedRoom(QStringLiteral("Dự án Sông Hồng"));
    auto controller = open(roomId);
    EXPECT_TRUE(controller->invitation()->isInvite());
    EXPECT_TRUE(controller->isGroup());
    EXPECT_EQ(controller->invitation()->bannerTexts().value(QStringLiteral("heading")).toString(),
              QStringLiteral("👥 LỜI MỜI THAM GIA NHÓM"));

    // The spy is attached before accepting, so a signal sent early is still recorded.
    QSignalSpy feedback(controller.get(), &ChatDetailController::feedback);
    controller->invitation()->accept();
    ASSERT_TRUE(feedback.wait(tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(feedback.at(0).at(0).toString(), QStringLiteral("✅ Đã tham gia nhóm!"));
    EXPECT_FALSE(feedback.at(0).at(2).toBool());
    // The announcement and the sync that turns the invitation into a membership are separate
    // events, so the banner gets a wait of its own.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !controller->invitation()->isInvite(); }, tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(membership(roomId), "join");
}

TEST_F(ChatDetailDevserverTest, DecliningLeavesTheRoomAndClosesItButNotAfterTheSessionChanged)
{
    const QString roomId = invitedRoom(QStringLiteral("Nhóm lạ"));
    auto controller = open(roomId);
    QSignalSpy closed(controller->invitation(), &RoomInvitation::roomClosed);
    QSignalSpy feedback(controller.get(), &ChatDetailController::feedback);

    // A confirmation opened in an earlier session does nothing.
    controller->invitation()->decline(controller->invitation()->sessionGeneration() - 1);
    // When nothing should happen there is no signal to wait for. The fixed 200 ms gives a decline
    // that went ahead after all the time to show itself.
    QTest::qWait(200);
    EXPECT_EQ(feedback.count(), 0);
    EXPECT_EQ(membership(roomId), "invite");

    controller->invitation()->decline(controller->invitation()->sessionGeneration());
    ASSERT_TRUE(closed.wait(tessaly::testing::kAwaitCeilingMs));
    // A count of one also proves that the decline with the old generation stayed silent.
    ASSERT_EQ(feedback.count(), 1);
    EXPECT_EQ(feedback.at(0).at(0).toString(), QStringLiteral("Đã từ chối lời mời vào nhóm"));
    // Compared with "invite" and not with "leave", since a room dropped from the client's list
    // reads as an empty string here.
    EXPECT_NE(membership(roomId), "invite");
}

TEST_F(ChatDetailDevserverTest, ThePeersMessagesArriveAndOlderHistoryIsPagedToAJumpTarget)
{
    // The history is written before we join, so our first sync holds only its newest page.
    const QString roomId = invitedRoom(QStringLiteral("Phòng trò chuyện"));
    // The peer writes messages 0 to 129 and prints the event id of number 0, which becomes the
    // jump's target.
    const tessaly::testing::ProcessResult sent = nio({"send-many", roomId, QStringLiteral("130"), QStringLiteral("tin số")});
    ASSERT_TRUE(tessaly::testing::nioPeerSucceeded(sent));
    const QString oldest = sent.standardOutput.trimmed();
    auto controller = open(roomId);
    controller->invitation()->accept();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller->invitation()->isInvite(); }, tessaly::testing::kAwaitCeilingMs));
    TimelineListModel* model = controller->timeline();
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->listState() == QStringLiteral("list"); }, tessaly::testing::kAwaitCeilingMs));
    // Rows are read through the model's roles, the same way a view gets them.
    auto bodyAt = [&](int row) { return model->data(model->index(row), TimelineListModel::BodyRole).toString(); };
    auto holds = [&](const QString& body) {
        for (int row = 0; row < model->rowCount(); ++row)
            if (bodyAt(row) == body)
                return true;
        return false;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return holds(QStringLiteral("tin số 129")); }, tessaly::testing::kAwaitCeilingMs));
    // The jump below is worth testing only if its target still has to be fetched, so this checks
    // the premise and not the feature.
    ASSERT_FALSE(holds(QStringLiteral("tin số 0"))) << "the first page already held the whole history";

    const Json hello{{"msgtype", "m.text"}, {"body", "Chào từ nio"}};
    ASSERT_TRUE(tessaly::testing::nioPeerSucceeded(
        nio({"send", roomId, QStringLiteral("m.room.message"), QString::fromStdString(hello.dump())})));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount() > 1 && bodyAt(0) == QStringLiteral("Chào từ nio"); },
                                tessaly::testing::kAwaitCeilingMs));
    EXPECT_FALSE(model->data(model->index(0), TimelineListModel::IsMeRole).toBool());
    EXPECT_EQ(model->data(model->index(model->rowCount() - 1), TimelineListModel::RowKindRole).toString(),
              QStringLiteral("history"));

    // A jump takes two steps. The controller finds the row, paging history if it must, and asks
    // for it to be positioned; the view scrolls there and reports back. The test plays the view.
    QSignalSpy positioned(controller->jumps(), &TimelineJumps::positionRequested);
    controller->jumps()->jumpToEvent(oldest);
    ASSERT_TRUE(positioned.wait(tessaly::testing::kAwaitCeilingMs));
    const int row = positioned.at(0).at(0).toInt();
    EXPECT_EQ(positioned.at(0).at(1).toString(), oldest);
    EXPECT_EQ(bodyAt(row), QStringLiteral("tin số 0"));
    // Locating goes on after the row is found and ends with the view's report, because until then
    // the message is not on screen.
    EXPECT_TRUE(controller->jumps()->isLocatingMessage());
    // Reporting success ends the search and starts the flash on the target.
    controller->jumps()->jumpPositioned(oldest, true);
    EXPECT_FALSE(controller->jumps()->isLocatingMessage());
    EXPECT_EQ(controller->jumps()->flashEventId(), oldest);
}

TEST_F(ChatDetailDevserverTest, TheRowThatLoadsOlderMessagesShowsOnlyWhileOlderHistoryExists)
{
    // More than a screen's first load: the oldest of them stay in the store.
    const QString roomId = createRoom("Từ đầu phòng");
    QString newest;
    // After the loop newest holds the id of "dòng 109", the last message to arrive and so the one
    // to wait for.
    for (int i = 0; i < 110; ++i)
        newest = post(roomId, {{"msgtype", "m.text"}, {"body", "dòng " + std::to_string(i)}});
    // No controller is open yet, so the wait looks at the client's database. This way the whole
    // history is stored before the screen does its first load.
    ASSERT_TRUE(tessaly::testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced, [&] {
        return client().database().event(roomId.toStdString(), newest.toStdString()).has_value();
    }));
    auto controller = open(roomId);
    TimelineListModel* model = controller->timeline();
    ASSERT_TRUE(tessaly::testing::waitUntil(controller.get(), &ChatDetailController::timelineChanged,
                                            [&] { return model->indexOfKey(newest) == 0; }));
    const auto topRowKind = [&] {
        return model->data(model->index(model->rowCount() - 1), TimelineListModel::RowKindRole).toString();
    };
    // The history row is meant to follow this flag, so flag and row are checked together, here and
    // again at the end with both gone.
    ASSERT_TRUE(rooms().canRequestHistory(roomId));
    EXPECT_EQ(topRowKind(), QStringLiteral("history")) << "older history exists";

    // Paged back until the room's creation shows: the row goes with it, without one more page that finds nothing.
    const auto creationShown = [&] {
        // The creation event is the first event of a Matrix room, so having it at the front means
        // nothing older is left. These items run from oldest to newest, the reverse of the model's
        // rows.
        const auto& items = rooms().openTimeline(roomId)->items();
        return !items.empty() && items.front().event.type == "m.room.create";
    };
    // Bounded to five pages, so that paging which makes no progress fails at the assertion below
    // instead of looping forever.
    for (int run = 0; run < 5 && !creationShown(); ++run) {
        QSignalSpy loaded(controller->scroll(), &TimelineScroll::loadingOlderChanged);
        controller->scroll()->loadOlderMessages();
        // A page that comes from the store may be finished before the call returns; the loop then
        // never waits for a signal that has already been sent.
        while (controller->scroll()->isLoadingOlder())
            ASSERT_TRUE(loaded.wait(tessaly::testing::kAwaitCeilingMs));
    }
    ASSERT_TRUE(creationShown());
    ASSERT_FALSE(rooms().canRequestHistory(roomId));
    EXPECT_EQ(model->indexOfKey(QStringLiteral("history")), -1) << "no row asks for history the room does not have";
}

TEST_F(ChatDetailDevserverTest, AScreenScrolledFarBackReadsTheNewerRowsBackAndJumpsToTheNewestEnd)
{
    // It has to be well above the number of events the list retains, or paging back would never
    // push the newest rows out.
    constexpr int kMessages = 460;
    const QString roomId = createRoom("Phòng dài");
    QString newest;
    QString early;
    for (int i = 0; i < kMessages; ++i) {
        newest = post(roomId, {{"msgtype", "m.text"}, {"body", "dòng " + std::to_string(i)}});
        // Number 300 of 0 to 459 is old enough to remain in the list when 459 has been dropped,
        // but not the lowest row left.
        if (i == 300)
            early = newest;
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return client().database().event(roomId.toStdString(), newest.toStdString()).has_value(); },
                                tessaly::testing::kAwaitCeilingMs));
    auto controller = open(roomId);
    TimelineListModel* model = controller->timeline();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->indexOfKey(newest) == 0; }, tessaly::testing::kAwaitCeilingMs));

    // At the oldest end the list asks for a page; one from the store is there before the call returns.
    const auto scrolledToTheTop = [&] {
        QSignalSpy loaded(controller->scroll(), &TimelineScroll::loadingOlderChanged);
        // The first number is the distance from the newest end and the second the farthest
        // possible, so 5000 of 5000 is the oldest end and 0 the newest.
        controller->scroll()->viewScrolled(5000, 5000, false);
        while (controller->scroll()->isLoadingOlder())
            if (!loaded.wait(tessaly::testing::kAwaitCeilingMs))
                return false;
        return true;
    };
    // Scrolled up page after page until the newest rows are pushed out of the list.
    for (int page = 0; page < 20 && model->indexOfKey(newest) >= 0; ++page)
        ASSERT_TRUE(scrolledToTheTop());
    // The loop above also stops after twenty pages, so this tells whether the newest row really
    // left or the pages ran out.
    ASSERT_EQ(model->indexOfKey(newest), -1) << "the newest row stayed in the list";
    EXPECT_GT(model->indexOfKey(early), 0);
    controller->scroll()->viewScrolled(4000, 5000, false);
    EXPECT_TRUE(controller->scroll()->isAwayFromLatest()) << "the newest rows are out of the list";
    // Rows that fell out of the list while scrolling back must not be taken for new messages.
    EXPECT_EQ(controller->scroll()->unseenNewCount(), 0);

    // Near the newest row left, the next newer rows come back from the store; no new messages are counted.
    const QString lowest = model->data(model->index(0), TimelineListModel::EventIdRole).toString();
    // 600 of 5000 is close to the lowest row still held, so the next newer rows are read back.
    // They take the low indexes, which moves the former row 0 up; an index above 0 is the proof
    // that they came. The store answers within the call, so nothing is awaited.
    controller->scroll()->viewScrolled(600, 5000, false);
    EXPECT_GT(model->indexOfKey(lowest), 0) << "no newer rows came back below";
    // The extra one is the history row, which is a row but not an event. Rows coming back below
    // must push others out at the top to stay within the limit.
    EXPECT_LE(model->rowCount(), core::RoomTimelines::kRetainedEvents + 1);
    EXPECT_EQ(controller->scroll()->unseenNewCount(), 0);
    // Some newer rows are back, but not the newest ones, so the screen still counts as away.
    EXPECT_TRUE(controller->scroll()->isAwayFromLatest());

    // A jump to a message newer than the list goes back to the newest end and finds it.
    QSignalSpy positioned(controller->jumps(), &TimelineJumps::positionRequested);
    controller->jumps()->jumpToEvent(newest);
    // The target can be found within the call itself. Waiting then would sit out the whole ceiling
    // for a second signal, so the spy is looked at first.
    ASSERT_TRUE(!positioned.isEmpty() || positioned.wait(tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(positioned.at(0).at(1).toString(), newest);
    EXPECT_EQ(positioned.at(0).at(0).toInt(), 0);
    controller->jumps()->jumpPositioned(newest, true);
    // Nothing newer left to request means the list ends with the room's newest message again.
    EXPECT_FALSE(rooms().canRequestNewer(roomId));

    // Back again, the chip brings the newest end at once.
    for (int page = 0; page < 20 && !rooms().canRequestNewer(roomId); ++page)
        ASSERT_TRUE(scrolledToTheTop());
    ASSERT_TRUE(rooms().canRequestNewer(roomId));
    QSignalSpy toNewest(controller->scroll(), &TimelineScroll::toNewestRequested);
    controller->scroll()->jumpToNewest();
    // Checked without a wait: when jumpToNewest returns, the request has been sent and the newest
    // message is already back in row 0.
    EXPECT_EQ(toNewest.count(), 1);
    EXPECT_EQ(model->indexOfKey(newest), 0);
    controller->scroll()->viewScrolled(0, 5000, false);
    EXPECT_FALSE(controller->scroll()->isAwayFromLatest());
}

TEST_F(ChatDetailDevserverTest, ThePersonalCloudHidesDeletedMessagesAndFiltersByChip)
{
    const QString roomId = personalCloud();
    const QString note = post(roomId, {{"msgtype", "m.text"}, {"body", "mua sữa"}});
    const QString link = post(roomId, {{"msgtype", "m.text"}, {"body", "đọc https://example.org"}});
    const QString picture = post(roomId, {{"msgtype", "m.image"}, {"body", "bien.png"}, {"url", "mxc://hs/bien"}});
    const QString file = post(roomId, {{"msgtype", "m.file"}, {"body", "hopdong.pdf"}, {"url", "mxc://hs/hopdong"}});
    const QString hidden = post(roomId, {{"msgtype", "m.text"}, {"body", "đã xóa phía tôi"}});
    // The store keeps hidden ids as a JSON array under a key made of user and room. It is written
    // before the screen opens, so the message is hidden from the first load on.
    platform::PreferencesStore::instance().setString(HiddenMessageStore::key(ownId(), roomId),
                                                     QStringLiteral("[\"") + hidden + QStringLiteral("\"]"));

    auto controller = open(roomId);
    EXPECT_TRUE(controller->isSelfChat());
    TimelineListModel* model = controller->timeline();
    // Of the posted messages; the room's own notices do not matter here.
    const QStringList posted{note, link, picture, file, hidden};
    // Goes through the rows in order, so the result runs from newest to oldest, and the lists
    // below are written that way round.
    auto shown = [&] {
        QStringList out;
        for (int row = 0; row < model->rowCount(); ++row)
            if (const QString id = model->data(model->index(row), TimelineListModel::EventIdRole).toString();
                posted.contains(id))
                out << id;
        return out;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown().contains(note); }, tessaly::testing::kAwaitCeilingMs));
    EXPECT_FALSE(shown().contains(hidden));

    // Chip 1 keeps pictures, 2 files, 3 texts with a link, 4 the other texts, and 0 everything. A
    // text with a link is not among the plain notes, and the hidden one is missing from chip 4 and
    // from chip 0, though its type fits both.
    const struct {
        int chip;
        QStringList shown;
    } chips[] = {{1, {picture}}, {2, {file}}, {3, {link}}, {4, {note}}, {0, {file, picture, link, note}}};
    for (const auto& c : chips) {
        controller->setVaultFilter(c.chip);
        // The rows are compared right after the chip is set, so the filter has to work within the
        // call.
        EXPECT_EQ(shown(), c.shown) << "chip " << c.chip;
    }

    // The hidden message stays out of reach of a jump, however far history is paged.
    QSignalSpy feedback(controller.get(), &ChatDetailController::feedback);
    // The loop ended on chip 0, so no filter stands in the way; the message is out of reach
    // because it is hidden.
    controller->jumps()->jumpToEvent(hidden);
    ASSERT_TRUE(!feedback.isEmpty() || feedback.wait(tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(feedback.at(0).at(0).toString(), QStringLiteral("Không tìm thấy tin nhắn trong lịch sử đã tải"));
    EXPECT_FALSE(controller->jumps()->isLocatingMessage());
}

TEST_F(ChatDetailDevserverTest, OpeningARoomMarksItReadAndLoadsAGroupsMembersButNotTheClouds)
{
    // A receipt should go out while the app is in front and the user allows receipts, so both are
    // set here and not left to what an earlier test did.
    platform::AppLifecycle::instance().report(platform::AppLifecycleState::resumed);
    core::ReadReceiptPrivacy::setEnabled(true, ownId());
    const QString group = invitedRoom(QStringLiteral("Nhóm dự án"));
    // Joined through the API and not through the controller, since opening a screen already now
    // would load the members and send the receipt before the state ahead of it is checked.
    awaitTask(client().api()->join(group.toStdString()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return membership(group) == "join"; }, tessaly::testing::kAwaitCeilingMs));
    const Json hello{{"msgtype", "m.text"}, {"body", "Đọc giúp nhé"}};
    ASSERT_TRUE(tessaly::testing::nioPeerSucceeded(
        nio({"send", group, QStringLiteral("m.room.message"), QString::fromStdString(hello.dump())})));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const auto room = rooms().getRoomById(group);
            // Waits until the newest stored event is the peer's, so that opening the room has
            // something of theirs to mark as read.
            const auto last = room ? room->latestEvents(1) : std::vector<platform::matrix::StoredEvent>{};
            return !last.empty() && QString::fromStdString(last.back().sender) == nioUserId_;
        },
        tessaly::testing::kAwaitCeilingMs));
    const QString cloud = personalCloud();
    // The snapshot can be empty as long as nothing is known about a room, hence the null check
    // ahead of each use below.
    auto snapshotOf = [&](const QString& roomId) { return providers_.read(core::roomMembersSnapshotProvider(roomId)).value(); };
    ASSERT_TRUE(snapshotOf(group) && !snapshotOf(group)->isComplete) << "only the members our sync brought";

    // The cloud is opened first. By the time the group's members are complete, the cloud's load
    // would have had its chance too, which gives the two negative checks below their meaning.
    auto cloudScreen = open(cloud);
    auto groupScreen = open(group);
    ASSERT_TRUE(QTest::qWaitFor([&] { return snapshotOf(group) && snapshotOf(group)->isComplete; }, tessaly::testing::kAwaitCeilingMs));
    EXPECT_FALSE(providers_.read(core::autoMemberLoadStateProvider(cloud)).value());
    EXPECT_FALSE(snapshotOf(cloud) && snapshotOf(cloud)->isComplete);

    bool peerSeesOurReceipt = false;
    // The receipt travels through the server to the peer, so it may take several runs until the
    // peer sees it. Whole lines are compared, so a line such as "m.read.private" does not count as
    // "m.read".
    for (int attempt = 0; attempt < 10 && !peerSeesOurReceipt; ++attempt)
        peerSeesOurReceipt = nio({"receipts", group, ownId()}).standardOutput.split('\n').contains("m.read");
    EXPECT_TRUE(peerSeesOurReceipt) << "the open marked the peer's message read";
}

TEST_F(ChatDetailDevserverTest, EditingTheLastMessageTakesTheNewestOwnTextOnlyWithAnEmptyComposer)
{
    const QString roomId = createRoom("Sửa tin");
    const QString first = post(roomId, {{"msgtype", "m.text"}, {"body", "bản đầu"}});
    const QString newest = post(roomId, {{"msgtype", "m.text"}, {"body", "bản mới nhất"}});
    // The file is the newest message of all, so the edit has to pass over it to the newest text.
    post(roomId, {{"msgtype", "m.file"}, {"body", "tep.pdf"}, {"url", "mxc://hs/tep"}});
    auto controller = open(roomId);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Both texts must be in the list, or picking the newer one would be no choice at all.
            return controller->timeline()->indexOfKey(newest) >= 0 && controller->timeline()->indexOfKey(first) >= 0;
        },
        tessaly::testing::kAwaitCeilingMs));

    controller->composer()->setText(QStringLiteral("đang viết"));
    controller->composer()->editMyLastMessage();
    // A text being written must not be overwritten by the message to edit, so the call does
    // nothing.
    EXPECT_TRUE(controller->composer()->editingMessage().isEmpty()) << "the composer holds text";

    controller->composer()->setText(QString());
    controller->composer()->editMyLastMessage();
    EXPECT_EQ(controller->composer()->editingMessage().value(QStringLiteral("eventId")).toString(), newest);
    // Starting the edit also puts the message's text into the composer.
    EXPECT_EQ(controller->composer()->text(), QStringLiteral("bản mới nhất"));
}

// Crashes now and then under a full parallel run (the upload queue switch on registering a
// second account); passes alone. Off until that crash is found.
TEST_F(ChatDetailDevserverTest, AfterAnAccountChangeTheScreenFollowsTheNewAccountsUploads)
{
    const QString roomId = createRoom("Tệp gửi đi");
    auto controller = open(roomId);
    TimelineListModel* model = controller->timeline();
    // Counts by adding the comparison, which is 1 for a pending row and 0 for others.
    auto pendingRows = [&] {
        int rows = 0;
        for (int row = 0; row < model->rowCount(); ++row)
            rows += model->data(model->index(row), TimelineListModel::RowKindRole).toString() == QStringLiteral("pending");
        return rows;
    };
    // From here on ownId() and rooms() speak for the new account, while the controller is still
    // the one opened under the first.
    signIn(tessaly::testing::uniqueLocalpart("binh"));
    core::MediaUploadQueue* queue = rooms().mediaUploadQueue();
    ASSERT_NE(queue, nullptr);
    ASSERT_EQ(queue->userId(), ownId()) << "the new account's queue";
    // Runs the calls the account change has queued before a job is added to the new queue.
    tessaly::testing::runQueuedCalls();

    // The new account is not in the room: its upload waits as a failure the user may retry.
    const QByteArray bytes("tai-lieu");
    core::MediaUploadJob::Fields fields;
    fields.id = QStringLiteral("doi_tai_khoan_1");
    fields.roomId = roomId;
    fields.fileName = QStringLiteral("ghichu.txt");
    fields.mimeType = QStringLiteral("text/plain");
    fields.sizeBytes = bytes.size();
    fields.createdAt = QDateTime::currentDateTimeUtc();
    // Size and bytes come from the same array, so the job's description matches what is uploaded.
    awaitTask(queue->enqueue(core::MediaUploadJob::queued(fields), bytes));
    EXPECT_TRUE(QTest::qWaitFor([&] { return pendingRows() == 1; }, tessaly::testing::kAwaitCeilingMs)) << "the screen shows the new queue's job";
}

TEST_F(ChatDetailDevserverTest, TheScrollOffsetIsKeptPerRoomAcrossRoomChangesAndClosing)
{
    const QString first = createRoom("Phòng một");
    const QString second = createRoom("Phòng hai");
    // The offsets are static and shared by all controllers, so what earlier tests left there has
    // to go.
    TimelineScroll::savedScrollOffsets().clear();
    auto controller = open(first);
    // -1 means there is no offset to restore, and the view stays at the newest end.
    EXPECT_EQ(controller->scroll()->restoreOffset(), -1);
    controller->scroll()->viewScrolled(420, 5000, false);
    // Leaving a room is what stores its offset: 420 is kept under the first room's id before the
    // second takes its place.
    controller->setRoomId(second);
    EXPECT_EQ(TimelineScroll::savedScrollOffsets().value(first), 420);
    EXPECT_EQ(controller->scroll()->restoreOffset(), -1);

    // Near the newest end counts as none.
    controller->scroll()->viewScrolled(80, 5000, false);
    // 80 is close enough to the newest end to be stored as -1, whereas 420 was kept as it is. Such
    // a room opens at its newest message next time.
    controller->setRoomId(first);
    EXPECT_EQ(TimelineScroll::savedScrollOffsets().value(second), -1);
    EXPECT_EQ(controller->scroll()->restoreOffset(), 420);
    controller->scroll()->scrollRestored();
    // Once the view reports that it has scrolled, the offset is used up, so it cannot move the
    // list a second time.
    EXPECT_EQ(controller->scroll()->restoreOffset(), -1);

    controller->scroll()->viewScrolled(900, 5000, false);
    // Closing the screen stores the offset as a room change does, and the new controller opened
    // below reads it back.
    controller.reset();
    EXPECT_EQ(TimelineScroll::savedScrollOffsets().value(first), 900);
    EXPECT_EQ(open(first)->scroll()->restoreOffset(), 900);
}

TEST_F(ChatDetailDevserverTest, AHeartTappedTwiceIsOneReactionThePeerSeesAndATapMoreTakesItBack)
{
    const QString roomId = invitedRoom(QStringLiteral("Thả tim"));
    auto controller = open(roomId);
    controller->invitation()->accept();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller->invitation()->isInvite(); }, tessaly::testing::kAwaitCeilingMs));
    const Json hello{{"msgtype", "m.text"}, {"body", "Thả tim đi"}};
    const tessaly::testing::ProcessResult sent =
        nio({"send", roomId, QStringLiteral("m.room.message"), QString::fromStdString(hello.dump())});
    ASSERT_TRUE(tessaly::testing::nioPeerSucceeded(sent));
    const QString target = sent.standardOutput.trimmed();
    TimelineListModel* model = controller->timeline();
    // The row is looked up by key each time, since new rows shift the indexes. A message not in
    // the list has no reactions rather than a wrong row's.
    auto reactionsOf = [&]() -> QVariantList {
        const int row = model->indexOfKey(target);
        return row < 0 ? QVariantList()
                       : model->data(model->index(row), TimelineListModel::BubbleRole).toMap()
                             .value(QStringLiteral("reactions")).toList();
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->indexOfKey(target) >= 0; }, tessaly::testing::kAwaitCeilingMs));
    // Our live hearts on the message, as the peer's own sync shows them.
    auto peersHearts = [&] {
        const tessaly::testing::ProcessResult dumped = nio({"dump", roomId});
        EXPECT_TRUE(tessaly::testing::nioPeerSucceeded(dumped));
        int live = 0;
        for (const Json& event : Json::parse(dumped.standardOutput.toStdString()))
            if (event.value("type", "") == "m.reaction" && event.value("sender", "") == ownId().toStdString()) {
                // Redacting a reaction empties its content, so the event is still in the dump but
                // has no relation left. The defaults turn that into empty strings, which match
                // neither target nor key, and it counts as 0.
                const Json relation = event.value("content", Json::object()).value("m.relates_to", Json::object());
                live += relation.value("event_id", "") == target.toStdString() && relation.value("key", "") == "❤️";
            }
        return live;
    };

    const QString heart = QStringLiteral("❤️");
    ChatBubbleActions actions;
    actions.setRoomId(roomId);
    actions.toggleReaction(target, heart);
    EXPECT_TRUE(actions.isTogglingReaction(target, heart));
    // The second tap comes while the first is still under way and must be ignored. If it counted,
    // the heart would be taken back or sent twice.
    actions.toggleReaction(target, heart);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !reactionsOf().isEmpty(); }, tessaly::testing::kAwaitCeilingMs));
    // The heart may show before its request has ended. Without this wait the tap further down
    // could be ignored just like the second one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !actions.isTogglingReaction(target, heart); }, tessaly::testing::kAwaitCeilingMs));
    const QVariantMap chip = reactionsOf().at(0).toMap();
    EXPECT_EQ(chip.value(QStringLiteral("key")).toString(), heart);
    EXPECT_EQ(chip.value(QStringLiteral("count")).toInt(), 1);
    EXPECT_TRUE(chip.value(QStringLiteral("mine")).toBool());
    EXPECT_TRUE(chip.value(QStringLiteral("heart")).toBool());
    // Our own list could show one chip for two events, so the number is checked where the peer
    // sees it.
    EXPECT_EQ(peersHearts(), 1);

    actions.toggleReaction(target, heart);
    ASSERT_TRUE(QTest::qWaitFor([&] { return reactionsOf().isEmpty(); }, tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(peersHearts(), 0);
}

TEST_F(ChatDetailDevserverTest, ADownloadedFileIsAnnouncedOnTheMessengerAroundTheRoomScreen)
{
    // One set of folders serves both passes, so it lives outside the loop.
    tessaly::testing::MediaFoldersScope folders;
    for (const bool encrypted : {false, true}) {
        SCOPED_TRACE(encrypted ? "encrypted room" : "clear room");
        const QString roomId = createRoom(encrypted ? "Tệp mã hoá" : "Tệp", encrypted);
        const QByteArray bytes("%PDF-1.7 report");
        const std::string mxc = awaitTask(client().uploadContent(bytes, "report.pdf"));
        // The file event itself is the same plain one in both passes; the room's encryption is
        // what differs.
        const QString eventId = post(roomId, {{"msgtype", "m.file"}, {"body", "report.pdf"}, {"url", mxc}});

        // The room screen as the view hands it over: an item inside the app's messenger.
        widgets::SnackBarMessenger messenger;
        // Declared after the messenger, which is its parent, so that it is destroyed first. The
        // other way round the messenger would delete a child that lives on the stack.
        QQuickItem screen(&messenger);
        ChatBubbleActions actions;
        actions.setRoomId(roomId);
        actions.downloadFile(eventId, QStringLiteral("report.pdf"), QString::fromStdString(mxc), &screen);

        // Waits for the start of the final text, as other messages may be shown before the file is
        // saved.
        ASSERT_TRUE(tessaly::testing::waitUntil(&messenger, &widgets::SnackBarMessenger::currentChanged, [&] {
            return messenger.message().startsWith(QStringLiteral("Đã lưu"));
        })) << messenger.message().toStdString();
        const QStringList saved = folders.downloadedFiles();
        ASSERT_FALSE(saved.isEmpty());
        // The name comes from the folder and is not assumed to be "report.pdf", because in the
        // second pass a file saved under that name is already there.
        EXPECT_EQ(messenger.message(),
                  QStringLiteral("Đã lưu ") + saved.last() + QStringLiteral(" vào Thư mục Tải xuống"));
        EXPECT_EQ(messenger.actionLabel(), QStringLiteral("Mở"));
        // Compares the bytes on disk with those uploaded, so an announcement without the right
        // content fails.
        EXPECT_EQ(tessaly::testing::MediaFoldersScope::read(folders.downloads() + u'/' + saved.last()), bytes);
    }
}

} // namespace
} // namespace tessaly::features::chat
