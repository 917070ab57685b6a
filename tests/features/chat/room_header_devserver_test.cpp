/*
 * Drives the room header's controllers against the devserver, with a matrix-nio peer as the second
 * member of the rooms. The helpers create a room, let the peer join and wait until our client has
 * seen it; open() then makes a controller for that room. Effects are checked from outside the
 * controller where possible: in the peer's dump, in the server's account data or in the synced
 * room state. Changes on the server reach our client through sync, so checks after a remote step
 * wait for a condition up to a common ceiling. The system launcher is replaced, so an opened
 * meeting is recorded.
 */
#include "core/providers/session_providers.h"
#include "core/matrix/room_push_rule_state.h"
#include "core/rooms/people/direct_peer_profile_repository.h"
#include "core/services/system_launcher.h"
#include "features/chat/room_header/pinned_banner_controller.h"
#include "features/chat/room_header/room_calls_controller.h"
#include "features/chat/room_header/room_header_controller.h"
#include "features/chat/room_header/room_info_sheet_controller.h"
#include "features/chat/room_header/room_member_section_controller.h"
#include "platform/state/provider_container.h"
#include "platform/ui/app_lifecycle.h"
#include "tests/core/rooms/room_service_fixture.h"
#include "tests/platform/http/refusing_transport.h"
#include "tests/platform/matrix/nio_peer_process.h"
#include "tests/shared/widgets/rich_text/recording_launcher.h"
#include "tests/support/await_ceiling.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>

namespace tessaly::features::chat {
namespace {

using core::Json;
using tessaly::testing::awaitTask;
using tessaly::testing::nioPeerSucceeded;
using tessaly::testing::ProcessResult;

// The header's controllers over our signed-in account, with a matrix-nio
// peer in our rooms.
class RoomHeaderDevserverTest : public core::RoomServiceDevserverTest {
protected:
    void SetUp() override
    {
        core::RoomServiceDevserverTest::SetUp();
        // Registers a new account for this test. Its ID is needed for invitations and membership
        // checks, so an empty one stops the set-up.
        nioUserId_ = tessaly::testing::registerPeerAccount(url(), nioUser_, nioPassword_);
        ASSERT_FALSE(nioUserId_.isEmpty());
        core::SystemLauncher::setPlugin(&launcher_);
        // Rooms are marked read only while the app is in front.
        platform::AppLifecycle::instance().report(platform::AppLifecycleState::resumed);
    }
    void TearDown() override
    {
        // The plugin is a member of this fixture, so the static setting must let go of it before
        // the fixture is destroyed.
        core::SystemLauncher::setPlugin(nullptr);
        core::RoomServiceDevserverTest::TearDown();
    }

    QString url() const { return server_.url().toString(); }
    static QString ownId() { return session().userId().value_or(QString()); }
    ProcessResult nio(QStringList arguments) const
    {
        // The account is put in behind the command: join with a room becomes join, URL, user,
        // password, room. The list must therefore start with the command.
        arguments.insert(1, url());
        arguments.insert(2, nioUser_);
        arguments.insert(3, nioPassword_);
        return tessaly::testing::runNioPeer(arguments);
    }
    static std::string membershipOf(const QString& roomId, const QString& userId)
    {
        const auto room = rooms().getRoomById(roomId);
        const auto state = room ? room->memberState(userId.toStdString()) : std::nullopt;
        // An unknown room, a missing member event and content that is no object all give an empty
        // string. A wait for "join" can therefore start before the room has synced.
        return state && state->content.is_object() ? state->content.value("membership", std::string()) : std::string();
    }
    // Our group with nio joined, once our client has seen the join.
    QString groupWithNio(const char* name, const char* preset = "private_chat", int nioLevel = 0)
    {
        Json body = {{"name", name}, {"preset", preset}, {"invite", Json::array({nioUserId_.toStdString()})}};
        // The users map given here replaces the default one, so our own level of 100 has to be
        // listed beside the peer's. At level 0 the preset's defaults are left alone.
        if (nioLevel > 0)
            body["power_level_content_override"] = {
                {"users", {{ownId().toStdString(), 100}, {nioUserId_.toStdString(), nioLevel}}}};
        const QString roomId = QString::fromStdString(awaitTask(client().api()->createRoom(body)));
        EXPECT_TRUE(nioPeerSucceeded(nio({"join", roomId})));
        // The peer's success only means that the server took the join. Our client learns of it by
        // sync, and controllers opened earlier could miss the member.
        EXPECT_TRUE(QTest::qWaitFor([&] { return membershipOf(roomId, nioUserId_) == "join"; }, tessaly::testing::kAwaitCeilingMs));
        return roomId;
    }
    // Our direct room with nio, listed in our m.direct.
    QString directWithNio()
    {
        const QString roomId = awaitTask(rooms().createDM(nioUserId_));
        EXPECT_TRUE(nioPeerSucceeded(nio({"join", roomId})));
        EXPECT_TRUE(QTest::qWaitFor([&] { return membershipOf(roomId, nioUserId_) == "join"; }, tessaly::testing::kAwaitCeilingMs));
        return roomId;
    }
    QString nioSends(const QString& roomId, const Json& content, const char* type = "m.room.message")
    {
        const ProcessResult sent = nio({"send", roomId, QString::fromUtf8(type), QString::fromStdString(content.dump())});
        EXPECT_TRUE(nioPeerSucceeded(sent));
        // The peer prints the ID of the event it sent; trimming removes the line end so that it
        // can be compared with IDs from our client.
        return sent.standardOutput.trimmed();
    }
    // What the server keeps at that client API path, asked over plain HTTP.
    Json serverGet(const QString& path)
    {
        // Asks the server directly, so a value our client only assumes cannot satisfy a check. The
        // path must already be percent-encoded.
        QNetworkAccessManager network;
        QNetworkRequest request(QUrl(url() + QStringLiteral("/_matrix/client/v3/") + path));
        request.setRawHeader("Authorization", "Bearer " + QByteArray::fromStdString(client().accessToken().value_or("")));
        QNetworkReply* reply = network.get(request);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // Blocks in a nested loop until the reply has finished; synced events are still handled
        // meanwhile.
        loop.exec();
        // Deletion waits for a later turn of the event loop, so the reply can still be read on the
        // next line. Parsing runs without exceptions and gives a discarded value for a body that
        // is not JSON.
        reply->deleteLater();
        return Json::parse(reply->readAll().toStdString(), nullptr, false);
    }
    static bool rowsHold(const QVariantList& rows, const QString& userId)
    {
        return std::any_of(rows.begin(), rows.end(),
                           [&](const QVariant& row) { return row.toMap().value("userId").toString() == userId; });
    }
    // The group of the user's line in the sheet's list, "" for none.
    static QString lineGroupOf(RoomMemberSectionController& section, const QString& userId)
    {
        // The list mixes member lines with other kinds, and only member lines are compared by user
        // ID.
        for (const RoomMemberLine& line : section.lines()->rows())
            if (line.kind == QStringLiteral("member") && line.member.value("userId").toString() == userId)
                return line.group;
        return {};
    }
    static QStringList entriesOf(const QVariantList& rows, const QString& userId)
    {
        // An absent user gives an empty list, the same as a user without menu entries.
        QStringList values;
        for (const QVariant& row : rows)
            if (row.toMap().value("userId").toString() == userId)
                for (const QVariant& entry : row.toMap().value("entries").toList())
                    values << entry.toMap().value("value").toString();
        return values;
    }
    template <class Controller>
    std::unique_ptr<Controller> open(const QString& roomId)
    {
        // Controllers share the fixture's provider container, so they see the same repositories.
        // No QML engine makes them here, so componentComplete is called by hand, after the room ID
        // is set, for those types that have it.
        auto controller = std::make_unique<Controller>(providers_);
        controller->setRoomId(roomId);
        if constexpr (std::is_base_of_v<QQmlParserStatus, Controller>)
            controller->componentComplete();
        return controller;
    }

    // A fresh name for each test keeps an account from colliding with one registered before.
    QString nioUser_ = QString::fromStdString(tessaly::testing::uniqueLocalpart("nio"));
    QString nioPassword_ = QStringLiteral("pw-nio-peer-1");
    QString nioUserId_;
    testing::RecordingLauncher launcher_;
    platform::ProviderContainer providers_;
};

TEST_F(RoomHeaderDevserverTest, APinOfEitherClientReachesTheOther)
{
    // nio may pin as a deputy.
    const QString roomId = groupWithNio("Dự án pin", "private_chat", 50);
    // The body has a line break on purpose: the banner's preview must show it as a blank. The peer
    // got level 50 above, which state events such as pins need by default.
    const QString first = nioSends(roomId, {{"msgtype", "m.text"}, {"body", "Hạn nộp\nthứ sáu"}});
    const QString second = nioSends(roomId, {{"msgtype", "m.text"}, {"body", "Phòng họp B"}});
    auto banner = open<PinnedBannerController>(roomId);
    // Writes the whole pinned list, not an addition to it. The braces around the single ID make a
    // JSON array with one element.
    ASSERT_TRUE(nioPeerSucceeded(nio({"put-state", roomId, QStringLiteral("m.room.pinned_events"),
                                      QString::fromStdString(Json{{"pinned", {first.toStdString()}}}.dump())})));
    ASSERT_TRUE(QTest::qWaitFor([&] { return banner->count() == 1; }, tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(banner->label(), QStringLiteral("Tin nhắn đã ghim"));
    EXPECT_EQ(banner->preview(), QStringLiteral("Hạn nộp thứ sáu"));
    EXPECT_EQ(banner->eventId(), first);
    EXPECT_EQ(banner->listTooltip(), QStringLiteral("Xem tất cả tin nhắn ghim (1)"));

    // Our own pin of the later message: the banner shows it, and nio reads it from the room's state.
    ASSERT_TRUE(awaitTask(rooms().pinMessage(roomId, second)));
    // Our pin is added behind the peer's, so the count is 2 and the banner moves to the newest
    // pin. Its label now carries the count, which a single pin does not show.
    ASSERT_TRUE(QTest::qWaitFor([&] { return banner->count() == 2; }, tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(banner->label(), QStringLiteral("Đã ghim (2)"));
    EXPECT_EQ(banner->eventId(), second);
    const ProcessResult dumped = nio({"dump", roomId});
    ASSERT_TRUE(nioPeerSucceeded(dumped));
    const Json events = Json::parse(dumped.standardOutput.toStdString());
    Json pinned;
    // Later events overwrite earlier ones, so the last list in the dump is the one compared. It
    // must hold both IDs in the order they were pinned.
    for (const Json& event : events)
        if (event.value("type", std::string()) == "m.room.pinned_events")
            pinned = event["content"]["pinned"];
    EXPECT_EQ(pinned, (Json::array({first.toStdString(), second.toStdString()})));
}

TEST_F(RoomHeaderDevserverTest, TheSheetSaysSoWhenTheServerRefusedToMarkTheRoomRead)
{
    const QString roomId = groupWithNio("Phòng chưa đọc");
    auto sheet = open<RoomInfoSheetController>(roomId);
    sheet->setChatName(QStringLiteral("Phòng chưa đọc"));
    sheet->capture(false, true, QString());
    // A message from the peer makes the room unread, which our own would not show.
    nioSends(roomId, {{"msgtype", "m.text"}, {"body", "Chưa đọc"}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return rooms().getRoomInfoById(roomId)->isUnread; }, tessaly::testing::kAwaitCeilingMs));
    // Wraps the client's own transport and is put in only once the room is unread, so that
    // creating the room and receiving the message are not affected.
    const auto transport = std::make_shared<tessaly::testing::RefusingTransport>(client().httpClient());
    transport->refused = {QStringLiteral("/read_markers")};
    client().setHttpClient(transport);
    QSignalSpy feedback(sheet.get(), &RoomInfoSheetController::feedback);

    sheet->markRead();
    // The refusal may have been told before this line; waiting alone would then miss it.
    ASSERT_TRUE(feedback.size() == 1 || feedback.wait(tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(feedback.at(0).at(0).toString(), QStringLiteral("Không thể đánh dấu đã đọc. Vui lòng thử lại."));
    EXPECT_EQ(feedback.at(0).at(1).toInt(), 4000);
    // The refused request must not leave the room looking read.
    EXPECT_TRUE(rooms().getRoomInfoById(roomId)->isUnread);
}

TEST_F(RoomHeaderDevserverTest, TheSheetMutesMarksReadAndLeavesOnTheServer)
{
    const QString roomId = groupWithNio("Phòng thông báo");
    auto sheet = open<RoomInfoSheetController>(roomId);
    sheet->setChatName(QStringLiteral("Phòng thông báo"));
    sheet->capture(false, true, QString());
    ASSERT_TRUE(sheet->notificationsOn());
    QSignalSpy feedback(sheet.get(), &RoomInfoSheetController::feedback);

    // The first press turns notifications off and the second turns them on again. Each time the
    // server's push rules are read directly as well, because the room list changes before the
    // server has answered.
    sheet->toggleNotifications();
    // Shown at once in the room list, before the server answered.
    EXPECT_TRUE(rooms().getRoomInfoById(roomId)->isMuted);
    ASSERT_TRUE(feedback.wait(tessaly::testing::kAwaitCeilingMs));
    // Taking the message out empties the spy, so the next wait and takeFirst meet the next message
    // and not this one.
    EXPECT_EQ(feedback.takeFirst().at(0).toString(), QStringLiteral("🔕 Đã tắt thông báo cuộc trò chuyện này"));
    EXPECT_FALSE(sheet->notificationsOn());
    EXPECT_EQ(core::roomPushRuleState(serverGet(QStringLiteral("pushrules/")), roomId.toStdString()), core::RoomPushRuleState::dontNotify);
    sheet->toggleNotifications();
    ASSERT_TRUE(feedback.wait(tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(feedback.takeFirst().at(0).toString(), QStringLiteral("🔔 Đã bật thông báo cho cuộc trò chuyện"));
    EXPECT_EQ(core::roomPushRuleState(serverGet(QStringLiteral("pushrules/")), roomId.toStdString()), core::RoomPushRuleState::notify);
    EXPECT_FALSE(rooms().getRoomInfoById(roomId)->isMuted);

    // The ID is kept to compare it with the server's read marker below.
    const QString unread = nioSends(roomId, {{"msgtype", "m.text"}, {"body", "Chưa đọc"}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return rooms().getRoomInfoById(roomId)->isUnread; }, tessaly::testing::kAwaitCeilingMs));
    sheet->markRead();
    ASSERT_TRUE(feedback.wait(tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(feedback.takeFirst().at(0).toString(), QStringLiteral("✓ Đã đánh dấu \"Phòng thông báo\" là đã đọc"));
    EXPECT_FALSE(rooms().getRoomInfoById(roomId)->isUnread);
    // User and room IDs hold characters such as @, ! and the colon, so they are encoded before
    // they go into the path: @a:hs becomes %40a%3Ahs.
    const QString fullyRead = QStringLiteral("user/") + QUrl::toPercentEncoding(ownId()) + QStringLiteral("/rooms/") +
                              QUrl::toPercentEncoding(roomId) + QStringLiteral("/account_data/m.fully_read");
    // The marker has to stand on the peer's message itself; a cleared unread flag alone would not
    // show that the server knows.
    EXPECT_EQ(serverGet(fullyRead).value("event_id", std::string()), unread.toStdString());

    QSignalSpy left(sheet.get(), &RoomInfoSheetController::roomLeft);
    // Hands over the session generation in force at this moment, read from the sheet itself.
    sheet->leave(true, sheet->sessionGeneration());
    ASSERT_TRUE(left.wait(tessaly::testing::kAwaitCeilingMs));
    // The farewell text has to be in the spy by the time roomLeft is seen.
    EXPECT_EQ(feedback.takeLast().at(0).toString(), QStringLiteral("Đã rời khỏi nhóm"));
    const ProcessResult dumped = nio({"dump", roomId});
    ASSERT_TRUE(nioPeerSucceeded(dumped));
    bool sawLeave = false;
    // The state key picks out our own member event, since the dump can hold the peer's events as
    // well. The leave has to be visible to the other member, not just on our side.
    for (const Json& event : Json::parse(dumped.standardOutput.toStdString()))
        sawLeave = sawLeave || (event.value("type", std::string()) == "m.room.member" &&
                                event.value("state_key", std::string()) == ownId().toStdString() &&
                                event["content"].value("membership", std::string()) == "leave");
    EXPECT_TRUE(sawLeave);
}

TEST_F(RoomHeaderDevserverTest, AnOwnerRemovesBansAndUnbansNio)
{
    // Public, so that only a ban keeps nio out.
    const QString roomId = groupWithNio("Nhóm quản trị", "public_chat");
    auto section = open<RoomMemberSectionController>(roomId);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rowsHold(section->joinedRows(), nioUserId_); }, tessaly::testing::kAwaitCeilingMs));
    // An owner can remove and ban the peer but gets neither entry on their own row, nor a chat
    // with themselves.
    EXPECT_EQ(entriesOf(section->joinedRows(), nioUserId_), (QStringList{"view_profile", "direct_chat", "copy_id", "kick", "ban"}));
    EXPECT_EQ(entriesOf(section->joinedRows(), ownId()), (QStringList{"view_profile", "copy_id"}));
    EXPECT_EQ(lineGroupOf(*section, nioUserId_), QStringLiteral("joined"));
    QSignalSpy toasts(section.get(), &RoomMemberSectionController::toast);
    // Read while the peer is still a member, since the toasts below name a user who has been
    // removed.
    const QString name = section->memberName(nioUserId_);

    section->act(QStringLiteral("kick"), nioUserId_);
    ASSERT_TRUE(toasts.wait(tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(toasts.takeFirst().at(0).toString(), QStringLiteral("Đã xóa ") + name + QStringLiteral(" khỏi nhóm"));
    // The toast and the synced membership arrive separately, so each has its own wait. Only then
    // can the rows and the sheet's lines be compared.
    ASSERT_TRUE(QTest::qWaitFor([&] { return membershipOf(roomId, nioUserId_) == "leave"; }, tessaly::testing::kAwaitCeilingMs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !rowsHold(section->joinedRows(), nioUserId_); }, tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(lineGroupOf(*section, nioUserId_), QString()) << "the sheet's list follows the sync";
    // The peer returns without an invitation, as the room is public, so that the ban below acts on
    // a joined member.
    ASSERT_TRUE(nioPeerSucceeded(nio({"join", roomId})));
    ASSERT_TRUE(QTest::qWaitFor([&] { return membershipOf(roomId, nioUserId_) == "join"; }, tessaly::testing::kAwaitCeilingMs));

    section->act(QStringLiteral("ban"), nioUserId_);
    ASSERT_TRUE(toasts.wait(tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(toasts.takeFirst().at(0).toString(), QStringLiteral("Đã chặn ") + name + QStringLiteral(" khỏi nhóm"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return rowsHold(section->bannedRows(), nioUserId_); }, tessaly::testing::kAwaitCeilingMs));
    // Looks only for the unban entry and leaves the rest of a banned member's menu open.
    EXPECT_TRUE(entriesOf(section->bannedRows(), nioUserId_).contains(QStringLiteral("unban")));
    EXPECT_EQ(lineGroupOf(*section, nioUserId_), QStringLiteral("banned"));
    // The peer could join again after the kick, so a failure here is due to the ban.
    EXPECT_FALSE(nioPeerSucceeded(nio({"join", roomId}))) << "a banned member joined again";

    section->act(QStringLiteral("unban"), nioUserId_);
    ASSERT_TRUE(toasts.wait(tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(toasts.takeFirst().at(0).toString(), QStringLiteral("Đã gỡ chặn cho ") + name);
    // Waits for the row to go before the peer tries again; the join then shows that the server
    // lifted the ban.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !rowsHold(section->bannedRows(), nioUserId_); }, tessaly::testing::kAwaitCeilingMs));
    EXPECT_TRUE(nioPeerSucceeded(nio({"join", roomId})));
}

TEST_F(RoomHeaderDevserverTest, TheCallHistoryListsTheRoomsCallsAndCallsBackOnlyInADirectRoom)
{
    const QString roomId = directWithNio();
    // The event marks itself as a video call only by the m=video line in its session description.
    // An offer with the audio line alone would carry no sign of video.
    const Json offer{{"type", "offer"}, {"sdp", "v=0\r\nm=audio 9 UDP/TLS/RTP/SAVPF 111\r\nm=video 9 UDP/TLS/RTP/SAVPF 96\r\n"}};
    nioSends(roomId, {{"call_id", "c1"}, {"version", "1"}, {"lifetime", 60000}, {"offer", offer}}, "m.call.invite");
    // The hangup has the same call_id as the invite, so the two events make one row in the
    // history.
    nioSends(roomId, {{"call_id", "c1"}, {"version", "1"}, {"reason", "user_hangup"}}, "m.call.hangup");
    auto calls = open<RoomCallsController>(roomId);
    // Both events were sent before this controller existed, so the history has to find calls that
    // are already past.
    calls->followHistory(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls->historyRows().size() == 1; }, tessaly::testing::kAwaitCeilingMs));
    const QVariantMap row = calls->historyRows().front().toMap();
    EXPECT_EQ(row.value("kind").toString(), QStringLiteral("video"));
    EXPECT_EQ(row.value("title").toString(), QStringLiteral("Gọi video · Gọi đến"));
    EXPECT_FALSE(row.value("outgoing").toBool());
    // The same row gives 1 when the second argument is false and -1 when it is true. An ID that is
    // not in the list gives -1 as well.
    EXPECT_EQ(calls->callAgainKind(row.value("id").toString(), false), 1);
    EXPECT_EQ(calls->callAgainKind(row.value("id").toString(), true), -1);
    EXPECT_EQ(calls->callAgainKind(QStringLiteral("$other"), false), -1);
}

TEST_F(RoomHeaderDevserverTest, ADirectChatIsTitledByThePeersProfileOnceAViewLoadedIt)
{
    const QString roomId = directWithNio();
    // An explicit room name gives the header a title of its own, so the later change to the peer's
    // name can be told apart from it.
    awaitTask(client().api()->sendStateEvent(roomId.toStdString(), "m.room.name", "", Json{{"name", "Phòng riêng"}}));
    auto header = open<RoomHeaderController>(roomId);
    ASSERT_TRUE(QTest::qWaitFor([&] { return header->title() == QStringLiteral("Phòng riêng"); }, tessaly::testing::kAwaitCeilingMs));
    // The peer joins, sends a message and changes its display name in one run. The header must not
    // pick the new name up by itself.
    ASSERT_TRUE(nioPeerSucceeded(nio({"join-send-rename", roomId, QStringLiteral("chào"), QStringLiteral("Bình Nio")})));
    EXPECT_EQ(header->title(), QStringLiteral("Phòng riêng")) << "the title fetches nothing itself";

    // Another view loads the peer's profile: the title follows at once.
    core::DirectPeerProfileRepository* profiles = providers_.read(core::directPeerProfileRepositoryProvider).value();
    // Read from the container the header was made with; a repository from another container would
    // not be the one it follows.
    ASSERT_NE(profiles, nullptr);
    // Set before the request, so that a change arriving during the wait for it is counted.
    QSignalSpy changed(header.get(), &RoomHeaderController::changed);
    awaitTask(profiles->requestVisible(nioUserId_));
    // The repository's news may be delivered after the request's own end.
    EXPECT_TRUE(!changed.isEmpty() || changed.wait(tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(header->title(), QStringLiteral("Bình Nio"));
}

TEST_F(RoomHeaderDevserverTest, ACallGoesOnlyToAMemberTheRoomNames)
{
    // A room the room list has not described: no call of either kind.
    auto unknown = open<RoomHeaderController>(QStringLiteral("!notlisted:localhost"));
    QSignalSpy unknownFeedback(unknown.get(), &RoomHeaderController::feedback);
    QSignalSpy unknownDirect(unknown.get(), &RoomHeaderController::directCallRequested);
    QSignalSpy unknownGroup(unknown.get(), &RoomHeaderController::groupCallRequested);
    // While the kind is unknown neither sort of call may start. Pressing the button gives one
    // message, and both call spies stay at zero.
    EXPECT_FALSE(unknown->kindKnown());
    unknown->pressCall(false);
    EXPECT_EQ(unknownFeedback.count(), 1);
    EXPECT_EQ(unknownDirect.count() + unknownGroup.count(), 0);
    EXPECT_EQ(unknown->calleeUserId(), QString());

    const QString direct = directWithNio();
    auto header = open<RoomHeaderController>(direct);
    // A room's kind is known only once the room list describes it, so the callee is not checked
    // before that.
    ASSERT_TRUE(QTest::qWaitFor([&] { return header->kindKnown(); }, tessaly::testing::kAwaitCeilingMs));
    EXPECT_FALSE(header->isGroup());
    EXPECT_EQ(header->calleeUserId(), nioUserId_);
    QSignalSpy calls(header.get(), &RoomHeaderController::directCallRequested);
    // The flag passed here comes out as the second argument of the signal, behind the callee's ID.
    header->pressCall(true);
    ASSERT_EQ(calls.count(), 1);
    EXPECT_EQ(calls.at(0).at(0).toString(), nioUserId_);
    EXPECT_TRUE(calls.at(0).at(1).toBool());

    // Once nio left, m.direct still names nio, but nobody is there to call.
    ASSERT_TRUE(nioPeerSucceeded(nio({"leave", direct})));
    // The refusal depends on the membership our client holds, so the leave must have synced before
    // the button is pressed again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return membershipOf(direct, nioUserId_) == "leave"; }, tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(header->calleeUserId(), QString());
    QSignalSpy refused(header.get(), &RoomHeaderController::feedback);
    header->pressCall(false);
    // Still the one call from before: the second press added a message and no call.
    EXPECT_EQ(calls.count(), 1);
    EXPECT_EQ(refused.count(), 1);

    const QString group = groupWithNio("Nhóm gọi");
    auto groupHeader = open<RoomHeaderController>(group);
    ASSERT_TRUE(QTest::qWaitFor([&] { return groupHeader->isGroup(); }, tessaly::testing::kAwaitCeilingMs));
    QSignalSpy meetings(groupHeader.get(), &RoomHeaderController::groupCallRequested);
    // In a group the button asks for a meeting and names no single callee.
    groupHeader->pressCall(false);
    EXPECT_EQ(meetings.count(), 1);
}

TEST_F(RoomHeaderDevserverTest, TheMeetingLinkOpensOnlyOnceItWasPostedIntoTheGroup)
{
    const QString roomId = groupWithNio("Họp tuần");
    auto calls = open<RoomCallsController>(roomId);
    calls->setChatName(QStringLiteral("Họp tuần"));
    // Only prepares the link; nothing is posted or opened before sendMeetingLinkAndJoin.
    ASSERT_TRUE(calls->prepareMeeting(true));
    const QString link = calls->meetingLink();
    // Six characters after the leading "!" are enough to tell whether the room ID went into the
    // link.
    EXPECT_FALSE(link.contains(roomId.mid(1, 6)));
    EXPECT_FALSE(link.contains(u'#'));
    calls->sendMeetingLinkAndJoin();
    // The posted text ends in a bare "#". The address opened on our side goes on after it with our
    // display name, which the group's copy therefore does not carry.
    const QString invitation = QStringLiteral("📞 Cuộc gọi video nhóm: \"Họp tuần\"\nBấm vào liên kết bên dưới để tham gia "
                                              "cuộc họp trực tuyến:\n") + link + u'#';
    // The meeting opens once the server took the invitation; nio then reads it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return launcher_.launched.size() == 1; }, tessaly::testing::kAwaitCeilingMs));
    // The peer looks for this exact text from our own user ID, so a change of wording or line
    // breaks fails here.
    ASSERT_TRUE(nioPeerSucceeded(nio({"expect", roomId, invitation, ownId()})));
    EXPECT_TRUE(launcher_.launched.front().toString(QUrl::FullyDecoded).startsWith(link + QStringLiteral("#userInfo.displayName=")));
    // A new call is a new meeting.
    ASSERT_TRUE(calls->prepareMeeting(true));
    // Preparing again replaces the link, so an old invitation does not lead into the new call.
    EXPECT_NE(calls->meetingLink(), link);

    // A room the invitation cannot reach: said so, and nothing opens.
    auto nowhere = open<RoomCallsController>(QStringLiteral("!gone:localhost"));
    QSignalSpy feedback(nowhere.get(), &RoomCallsController::feedback);
    ASSERT_TRUE(nowhere->prepareMeeting(false));
    // The post fails for this room, so the controller stops before the launch. The count stays at
    // 1, from the first meeting.
    nowhere->sendMeetingLinkAndJoin();
    ASSERT_TRUE(!feedback.isEmpty() || feedback.wait(tessaly::testing::kAwaitCeilingMs));
    EXPECT_TRUE(feedback.at(0).at(0).toString().startsWith(QStringLiteral("Không gửi được liên kết vào nhóm: ")));
    EXPECT_EQ(launcher_.launched.size(), 1);

    // A browser that does not open it: said so once the system answered.
    launcher_.holdsAnswer = true;
    // The launcher now holds its answer back, which lets the test see that nothing is told while
    // the system has yet to reply.
    QSignalSpy told(calls.get(), &RoomCallsController::feedback);
    // Opens the meeting without posting an invitation again.
    calls->joinMeeting();
    ASSERT_TRUE(launcher_.awaitsAnswer());
    EXPECT_TRUE(told.isEmpty());
    // Answers that the link was not opened; the message may follow at once or later, so both cases
    // are accepted below.
    launcher_.answer(false);
    ASSERT_TRUE(!told.isEmpty() || told.wait(tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(told.at(0).at(0).toString(), QStringLiteral("Không mở được cuộc họp trong trình duyệt."));
}

} // namespace
} // namespace tessaly::features::chat
