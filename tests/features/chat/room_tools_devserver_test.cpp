/*
 * Runs the controllers behind the room dialogs against a development server and checks their
 * effect from outside, through matrix-nio accounts that read the room as the server has it. A test
 * fills in a controller as its dialog would, starts the action and waits for a signal or a
 * condition. Changes made by a peer reach our client by sync, so tests wait for the local copy
 * before they use a controller that depends on it.
 */
#include "core/providers/web_frame_providers.h"
#include "core/notifications/notification_settings_service.h"
#include "core/providers/session_providers.h"
#include "features/chat/room_tools/create_group_controller.h"
#include "features/chat/room_tools/forward_message_controller.h"
#include "features/chat/room_tools/group_info_controller.h"
#include "features/chat/room_tools/pinned_messages_controller.h"
#include "features/home/room_tools/message_search_backend.h"
#include "features/home/room_tools/message_search_results_controller.h"
#include "features/chat/room_tools/room_settings_controller.h"
#include "features/chat/room_tools/smart_add_member_controller.h"
#include "platform/state/provider_container.h"
#include "tests/features/chat/nio_peer_fixture.h"
#include "tests/support/await_ceiling.h"
#include "tests/support/png_bytes.h"

#include <QSignalSpy>
#include <QTest>

namespace tessaly::features::chat {
namespace {

using core::Json;
using tessaly::testing::awaitTask;
using tessaly::testing::nioPeerSucceeded;
using tessaly::testing::ProcessResult;
using namespace Qt::StringLiterals;

// The room tools over our signed-in account, checked by matrix-nio peers.
class ChatRoomToolsDevserverTest : public NioPeerDevserverTest {
protected:
    // Another matrix-nio account on the devserver; its full id.
    QString registerPeer(const char* prefix)
    {
        // A unique name keeps the new account from clashing with one already on the server.
        const QString user = QString::fromStdString(tessaly::testing::uniqueLocalpart(prefix));
        const QString userId = tessaly::testing::registerPeerAccount(url(), user, nioPassword_);
        // A function that returns a value cannot use the ASSERT macros, so a failed registration
        // is recorded here and the test goes on.
        EXPECT_FALSE(userId.isEmpty());
        return userId;
    }
    // The room's state as the nio peer reads it from the server.
    Json stateSeenByNio(const QString& roomId, bool join)
    {
        // A peer that is merely invited has to join before it can read the state. Pass false when
        // it is already a member. The keys of the result are the event type, a bar and the state
        // key, as in "m.room.name|" or "m.room.member|" followed by a user id.
        QStringList arguments{u"room-state"_s, roomId};
        if (join)
            arguments << u"--join"_s;
        const ProcessResult read = nio(arguments);
        EXPECT_TRUE(nioPeerSucceeded(read));
        return Json::parse(read.standardOutput.toStdString(), nullptr, false);
    }
    // The room is among those the "invited" step printed.
    static bool invitedTo(const ProcessResult& invited, const QString& roomId)
    {
        // With exceptions off, text that does not parse gives a discarded value, which the array
        // check below turns into "not invited".
        const Json rooms = Json::parse(invited.standardOutput.toStdString(), nullptr, false);
        return rooms.is_array() && std::find(rooms.begin(), rooms.end(), roomId.toStdString()) != rooms.end();
    }
    static bool rowsHold(const QVariantList& rows, const QString& userId)
    {
        return std::any_of(rows.begin(), rows.end(),
                           [&](const QVariant& row) { return row.toMap().value("userId").toString() == userId; });
    }
    // Types the id into the group screen's search and picks the hit.
    static void pickBySearch(CreateGroupController& screen, const QString& userId)
    {
        QSignalSpy changed(&screen, &CreateGroupController::changed);
        screen.setSearchText(userId);
        // Both conditions matter: the search must have ended and its rows must hold this person. A
        // failed ASSERT leaves this helper but not the test that called it, so the group test
        // checks the number selected afterwards.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !screen.searching() && rowsHold(screen.candidateRows(), userId); }, tessaly::testing::kAwaitCeilingMs))
            << userId.toStdString();
        screen.toggleContact(userId);
    }

    platform::ProviderContainer providers_;
};

TEST_F(ChatRoomToolsDevserverTest, AGroupIsCreatedEncryptedWithItsNameAndThreeInvitees)
{
    const QString second = registerPeer("nio2");
    const QString third = registerPeer("nio3");
    CreateGroupController screen(providers_);
    // The QML engine normally calls this once the properties are set. Here the controller is
    // created in C++, so the test calls it.
    screen.componentComplete();
    // The spaces around the name must be gone in the signal and in the room's state below.
    screen.setName(u"  Nhóm Dự án Alpha "_s);
    screen.setTopic(u"Kế hoạch quý"_s);
    // Called once on a new form; the encryption event checked at the end shows that this switched
    // it on.
    screen.toggleEncrypted();
    screen.setAvatar(tessaly::testing::pngBytes({1600, 1000}, Qt::darkGreen), u"logo.png"_s);
    // The source is a data URL. The part after the first comma is the Base64 text of the scaled
    // picture: 1600 by 1000, halved to fit, gives 800 by 500.
    const QImage picked = QImage::fromData(QByteArray::fromBase64(screen.avatarSource().section(u',', 1).toLatin1()));
    EXPECT_EQ(picked.size(), QSize(800, 500)) << "the picture fits 800 × 800";
    for (const QString& userId : {nioUserId_, second, third})
        pickBySearch(screen, userId);
    ASSERT_EQ(screen.selectedCount(), 3);

    QSignalSpy created(&screen, &CreateGroupController::created);
    screen.create(1280, 800);
    ASSERT_TRUE(created.wait(tessaly::testing::kAwaitCeilingMs));
    const QString roomId = created.first().at(0).toString();
    EXPECT_EQ(created.first().at(1).toString(), u"Nhóm Dự án Alpha"_s);
    EXPECT_TRUE(created.first().at(2).toBool());
    // The form stays busy after a success, whereas a failure sets it free again, as the next test
    // shows.
    EXPECT_TRUE(screen.creating()) << "the screen leaves for the room";
    // The new room becomes the selected one and the section changes to all chats, both through the
    // shared providers.
    EXPECT_EQ(providers_.read(core::webSelectedRoomProvider).value(), std::optional<QString>(roomId));
    EXPECT_EQ(providers_.read(core::webActiveSectionProvider).value(), core::WebNavSection::allChats);

    // The invitations are read before nio joins, because joining takes the room off that list.
    const ProcessResult invited = nio({"invited"});
    ASSERT_TRUE(nioPeerSucceeded(invited));
    EXPECT_TRUE(invitedTo(invited, roomId)) << invited.standardOutput.toStdString();
    const Json state = stateSeenByNio(roomId, true);
    EXPECT_EQ(state["m.room.name|"]["name"], "Nhóm Dự án Alpha");
    EXPECT_EQ(state["m.room.topic|"]["topic"], "Kế hoạch quý");
    EXPECT_EQ(state["m.room.encryption|"]["algorithm"], "m.megolm.v1.aes-sha2");
    EXPECT_EQ(state["m.room.join_rules|"]["join_rule"], "invite");
    EXPECT_TRUE(state["m.room.avatar|"].value("url", std::string()).starts_with("mxc://"));
    // nio has joined by now to read the state, so the other two are the ones still expected as
    // invited.
    for (const QString& userId : {second, third})
        EXPECT_EQ(state["m.room.member|" + userId.toStdString()]["membership"], "invite") << userId.toStdString();
}

TEST_F(ChatRoomToolsDevserverTest, ABlankNameCreatesNothingAndAFailureKeepsTheForm)
{
    CreateGroupController screen(providers_);
    screen.componentComplete();
    QSignalSpy missing(&screen, &CreateGroupController::nameMissing);
    QSignalSpy feedback(&screen, &CreateGroupController::feedback);
    screen.setName(u"   "_s);
    screen.create(400, 800);
    // The signal must already be there when create returns; nothing is waited for.
    ASSERT_EQ(missing.size(), 1);
    EXPECT_FALSE(missing.first().at(0).toBool()) << "nobody picked: no suggestion";
    EXPECT_FALSE(screen.creating());

    // Signed out, the creation fails.
    screen.setName(u"Nhóm lỗi"_s);
    // The person is picked while still signed in, since the search needs the session that the next
    // line ends.
    pickBySearch(screen, nioUserId_);
    awaitTask(session().logout());
    screen.create(400, 800);
    // Without a client the room service refuses at once.
    ASSERT_TRUE(!feedback.isEmpty() || feedback.wait(tessaly::testing::kAwaitCeilingMs));
    // The fixed beginning is compared and the rest is left open, as it carries the error's own
    // text.
    EXPECT_TRUE(feedback.last().at(0).toString().startsWith(u"Không thể tạo nhóm: "_s)) << feedback.last().at(0).toString().toStdString();
    EXPECT_FALSE(screen.creating());
    // Name and selection survive the failure, so the user can try again without filling in the
    // form anew.
    EXPECT_EQ(screen.name(), u"Nhóm lỗi"_s);
    EXPECT_EQ(screen.selectedCount(), 1);
}

TEST_F(ChatRoomToolsDevserverTest, TheAddMemberDialogInvitesWhomItOffersAndReportsFailures)
{
    const QString colleague = registerPeer("nio2");
    // nio shares a room with us already; the colleague is found in the directory.
    const QString shared = awaitTask(rooms().createDM(nioUserId_));
    ASSERT_TRUE(nioPeerSucceeded(nio({"join", shared})));
    const QString roomId = createRoom("Phòng mời");
    // The join has to arrive in our own copy of the room. The dialog's rows are checked right
    // after reload with no wait, so the data must be there beforehand.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const auto room = rooms().getRoomById(shared);
        const auto state = room ? room->memberState(nioUserId_.toStdString()) : std::nullopt;
        return state && state->content.value("membership", std::string()) == "join";
    }, tessaly::testing::kAwaitCeilingMs));

    SmartAddMemberController dialog;
    dialog.setRoomId(roomId);
    dialog.reload();
    ASSERT_TRUE(rowsHold(dialog.shownRows(), nioUserId_)) << "people of our other rooms are offered";
    EXPECT_FALSE(rowsHold(dialog.shownRows(), ownId()));

    QSignalSpy changed(&dialog, &SmartAddMemberController::changed);
    // Five characters after the "@" are a fragment of the id, so this checks a search by part of a
    // name and not by the full id.
    dialog.setSearchText(colleague.mid(1, 5));
    ASSERT_TRUE(QTest::qWaitFor([&] { return rowsHold(dialog.shownRows(), colleague); }, tessaly::testing::kAwaitCeilingMs))
        << "the directory finds the colleague";
    dialog.toggle(colleague);
    // Clearing the search brings back the suggested people, nio among them, and must not drop the
    // colleague already chosen.
    dialog.setSearchText(QString());
    dialog.toggle(nioUserId_);
    // A typed account nobody has fails alone.
    dialog.setSearchText(u"@ghost-nobody:nowhere.invalid"_s);
    EXPECT_TRUE(dialog.offersTypedAccount());
    dialog.selectTypedAccount();
    // Taking over the typed account empties the search field.
    EXPECT_TRUE(dialog.searchText().isEmpty());
    // The three are the colleague, nio and the account that does not exist.
    ASSERT_EQ(dialog.selectedCount(), 3);

    QSignalSpy invited(&dialog, &SmartAddMemberController::invited);
    dialog.inviteSelected();
    ASSERT_TRUE(invited.wait(tessaly::testing::kAwaitCeilingMs));
    // The signal carries the number of people invited and then the names that failed. Two of three
    // went through, and the failure appears as "ghost-nobody", without the "@" and the server.
    EXPECT_EQ(invited.first().at(0).toInt(), 2);
    EXPECT_EQ(invited.first().at(1).toStringList(), QStringList{u"ghost-nobody"_s});

    const ProcessResult seen = nio({"invited"});
    ASSERT_TRUE(nioPeerSucceeded(seen));
    EXPECT_TRUE(invitedTo(seen, roomId)) << "nio sees the invitation";
    // nio joins in order to read the state, so the colleague's membership is the one that still
    // reads "invite".
    const Json state = stateSeenByNio(roomId, true);
    EXPECT_EQ(state["m.room.member|" + colleague.toStdString()]["membership"], "invite");
}

TEST_F(ChatRoomToolsDevserverTest, TheSettingsChangeNameAndTopicForEveryMemberAndKeepABlankNameOut)
{
    const QString roomId = createRoom("Phòng cũ");
    // nio becomes a member here so that it can read the state after each save without joining
    // again.
    awaitTask(client().api()->invite(roomId.toStdString(), nioUserId_.toStdString()));
    ASSERT_TRUE(nioPeerSucceeded(nio({"join", roomId})));

    RoomSettingsController settings;
    settings.setRoomId(roomId);
    settings.componentComplete();
    // The right to edit is worked out from the room, before setCanEdit passes the caller's own
    // view of it.
    ASSERT_TRUE(settings.userMayEdit()) << "the creator leads the room";
    settings.setCanEdit(true);
    EXPECT_EQ(settings.role(), u"leader"_s);
    EXPECT_EQ(settings.displayName(), u"Phòng cũ"_s);
    EXPECT_FALSE(settings.roomVersion().isEmpty());

    QSignalSpy feedback(&settings, &RoomSettingsController::feedback);
    settings.save(u" Phòng Kế Toán "_s, u"Chốt sổ cuối tháng"_s);
    // The flag is up as soon as save returns, while the request is still under way.
    EXPECT_TRUE(settings.saving());
    ASSERT_TRUE(feedback.wait(tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(feedback.last().at(0).toString(), u"Đã lưu thông tin phòng"_s);
    // The third argument marks an error: false here, true for the refused save in a later test.
    EXPECT_FALSE(feedback.last().at(2).toBool());
    // The state is read once, straight after the feedback, so success may be reported only when
    // the server has both values.
    Json state = stateSeenByNio(roomId, false);
    EXPECT_EQ(state["m.room.name|"]["name"], "Phòng Kế Toán");
    EXPECT_EQ(state["m.room.topic|"]["topic"], "Chốt sổ cuối tháng");

    // A cleared name leaves the name alone; the topic change still goes out.
    settings.save(u"  "_s, u"Mới"_s);
    // wait asks for a new signal, so the feedback from the first save cannot satisfy it.
    ASSERT_TRUE(feedback.wait(tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(feedback.last().at(0).toString(), u"Đã lưu thông tin phòng"_s);
    state = stateSeenByNio(roomId, false);
    EXPECT_EQ(state["m.room.name|"]["name"], "Phòng Kế Toán");
    EXPECT_EQ(state["m.room.topic|"]["topic"], "Mới");

    // The user's own level, on the server's push rules.
    settings.setNotificationLevel(2);
    ASSERT_TRUE(feedback.wait(tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(feedback.last().at(0).toString(), u"Đã cập nhật thông báo cho phòng này"_s);
    EXPECT_EQ(settings.notificationLevel(), 2);
    // Level 2 in the dialog corresponds to the push rule that does not notify.
    EXPECT_EQ(rooms().getRoomPushRuleState(roomId), core::RoomPushRuleState::dontNotify);
}

TEST_F(ChatRoomToolsDevserverTest, TheRoomSoundIsTheUsersOwnAndTheirGlobalSoundKeepsNoneForTheRoom)
{
    using core::NotificationSoundPreset;
    const QString roomId = createRoom("Phòng âm báo");
    core::NotificationSettingsService& notifications = core::NotificationSettingsService::instance();
    // Each call builds a new controller that reads the stored settings, as if the dialog were
    // opened afresh. A QObject cannot be copied, so it is handed back through a pointer.
    const auto opened = [&] {
        auto settings = std::make_unique<RoomSettingsController>();
        settings->setRoomId(roomId);
        settings->componentComplete();
        return settings;
    };
    // Reads the raw entry kept for the room, which is empty when the room has no sound of its own.
    const auto roomOwn = [&] { return notifications.getSettingsForUser(ownId()).roomSoundPresets.value(roomId); };

    auto settings = opened();
    EXPECT_EQ(RoomSettingsController::soundPresetNames().size(), 5);
    EXPECT_EQ(settings->soundPresetIndex(), 0) << "a room without its own sound has the user's";
    settings->setSoundPreset(3);
    // The index is polled because the choice takes effect after setSoundPreset has returned.
    ASSERT_TRUE(QTest::qWaitFor([&] { return settings->soundPresetIndex() == 3; }, tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(notifications.getRoomSoundPreset(roomId, ownId()), NotificationSoundPreset::waterDrop);
    // Index 3 is the water drop preset, and the room's entry holds its id "water_drop", not the
    // index.
    EXPECT_EQ(roomOwn(), u"water_drop"_s);
    EXPECT_EQ(opened()->soundPresetIndex(), 3) << "the next dialog reads it back";

    // Back to the system default, the user's global sound: the room keeps none of its own.
    settings->setSoundPreset(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return settings->soundPresetIndex() == 0; }, tessaly::testing::kAwaitCeilingMs));
    // Index 0 removes the entry and stores no id for a default, so a later change of the user's
    // global sound applies to this room as well.
    EXPECT_TRUE(roomOwn().isEmpty());

    // The user's own file is chosen elsewhere and shows no selection here.
    core::NotificationSettings stored = notifications.getSettingsForUser(ownId());
    stored.roomSoundPresets.insert(roomId, core::notification_sound_preset::idOf(NotificationSoundPreset::customFile));
    awaitTask(notifications.updateSettings(stored, ownId()));
    // The list has no row for a custom file, so the index is -1. The stored sound must not show up
    // as row 0, which would read as the default.
    EXPECT_EQ(opened()->soundPresetIndex(), -1);
}

TEST_F(ChatRoomToolsDevserverTest, ARefusedSaveIsReportedAsAFailure)
{
    // nio's room, where we are a plain member.
    const ProcessResult created = nio({"create", u"Phòng của nio"_s, ownId()});
    ASSERT_TRUE(nioPeerSucceeded(created));
    const QString roomId = created.standardOutput.trimmed();
    awaitTask(client().api()->join(roomId.toStdString()));
    // The power levels are awaited along with the join, because the role and the right to edit are
    // read from the local room right after this.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const auto room = rooms().getRoomById(roomId);
        return room && room->membership() == "join" && room->state("m.room.power_levels").has_value();
    }, tessaly::testing::kAwaitCeilingMs));

    RoomSettingsController settings;
    settings.setRoomId(roomId);
    settings.componentComplete();
    EXPECT_FALSE(settings.userMayEdit());
    EXPECT_EQ(settings.role(), u"member"_s);
    // Whatever a caller passes, the server decides.
    settings.setCanEdit(true);
    QSignalSpy feedback(&settings, &RoomSettingsController::feedback);
    // setCanEdit lets the save go out, and the refusal then comes from the server.
    settings.save(u"Tên của tôi"_s, QString());
    ASSERT_TRUE(feedback.wait(tessaly::testing::kAwaitCeilingMs));
    EXPECT_TRUE(feedback.last().at(0).toString().startsWith(u"Không thể lưu thông tin phòng: "_s));
    EXPECT_TRUE(feedback.last().at(2).toBool());
    // A failed save has to free the form again.
    EXPECT_FALSE(settings.saving());
    // nio made the room and is a member already, so it reads the state without joining. The old
    // name proves that nothing was changed.
    EXPECT_EQ(stateSeenByNio(roomId, false)["m.room.name|"]["name"], "Phòng của nio");
}

TEST_F(ChatRoomToolsDevserverTest, GroupInfoShowsTheInvitedUserApartFromTheMembers)
{
    const QString invitee = registerPeer("nio2");
    const QString roomId = awaitTask(rooms().createGroup(std::nullopt, std::nullopt, false,
                                                         {nioUserId_, invitee}, false, u"Nhóm Dự án Alpha"_s, std::nullopt));
    // nio accepts and the other account does not, which gives one person for each of the two
    // lists.
    ASSERT_TRUE(nioPeerSucceeded(nio({"join", roomId})));
    // Until sync brings the join, our copy of the room would still count nio as invited.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const auto room = rooms().getRoomById(roomId);
        const auto state = room ? room->memberState(nioUserId_.toStdString()) : std::nullopt;
        return state && state->content.value("membership", std::string()) == "join";
    }, tessaly::testing::kAwaitCeilingMs));

    GroupInfoController info(providers_);
    info.setRoomId(roomId);
    info.componentComplete();
    QSignalSpy changed(&info, &GroupInfoController::changed);
    info.loadFullMembers();
    // The end of loading does not tell success from failure, so the error text is checked next.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !info.loading(); }, tessaly::testing::kAwaitCeilingMs));
    EXPECT_TRUE(info.error().isEmpty()) << info.error().toStdString();
    EXPECT_FALSE(info.offersFullLoad()) << "a finished load hides the button for good";
    EXPECT_EQ(info.title(), u"Nhóm Dự án Alpha"_s);
    EXPECT_TRUE(info.members().contains(nioUserId_));
    EXPECT_TRUE(info.members().contains(ownId()));
    // The list is compared as a whole, so nio may not linger here after joining.
    EXPECT_EQ(info.invited(), QStringList{invitee});
    EXPECT_FALSE(info.members().contains(invitee)) << "an invited user is no member";
}

TEST_F(ChatRoomToolsDevserverTest, AnUnpinReachesNioAndAForwardArrivesInTheOtherRoom)
{
    const QString roomId = createRoom("Phòng ghim");
    const QString target = createRoom("Phòng nhận");
    // nio needs the first room to send the message and the second to read what was forwarded.
    for (const QString& room : {roomId, target}) {
        awaitTask(client().api()->invite(room.toStdString(), nioUserId_.toStdString()));
        ASSERT_TRUE(nioPeerSucceeded(nio({"join", room})));
    }
    const ProcessResult sent = nio({"send", roomId, u"m.room.message"_s,
                                    QString::fromStdString(Json{{"msgtype", "m.text"}, {"body", "Chốt số liệu quý"}}.dump())});
    ASSERT_TRUE(nioPeerSucceeded(sent));
    // The send step prints the id of the new event, which the pin, the unpin and the forward all
    // use.
    const QString eventId = sent.standardOutput.trimmed();
    // With the timeline open, the message can arrive in the local cache, where the wait below
    // looks for it.
    ASSERT_NE(rooms().getOrCreateTimeline(roomId), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rooms().getMessageById(roomId, eventId).has_value(); }, tessaly::testing::kAwaitCeilingMs));
    ASSERT_TRUE(awaitTask(rooms().pinMessage(roomId, eventId)));

    PinnedMessagesController pinned(providers_);
    pinned.setRoomId(roomId);
    pinned.componentComplete();
    // The card appears after the pin has come back to the client, so it is polled for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pinned.pinnedCards().size() == 1; }, tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(pinned.pinnedCards()[0].toMap().value("text").toString(), u"Chốt số liệu quý"_s);
    QSignalSpy feedback(&pinned, &PinnedMessagesController::feedback);
    pinned.unpin(eventId);
    ASSERT_TRUE(feedback.wait(tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(feedback.first().at(0).toString(), u"📌 Đã bỏ ghim tin nhắn."_s);
    EXPECT_FALSE(feedback.first().at(2).toBool());
    // Removing the last pin leaves the state event in place with an empty list.
    EXPECT_EQ(stateSeenByNio(roomId, false)["m.room.pinned_events|"]["pinned"], Json::array());

    ForwardMessageController forward;
    forward.setSourceRoomId(roomId);
    forward.setMessageId(eventId);
    forward.componentComplete();
    // The controller finds the message by room and event id as it completes, so both are set
    // before that call.
    ASSERT_TRUE(forward.hasMessage());
    forward.toggle(target);
    forward.toggle(u"!unknown:nowhere"_s);
    QSignalSpy forwarded(&forward, &ForwardMessageController::forwarded);
    forward.send();
    ASSERT_TRUE(forwarded.wait(tessaly::testing::kAwaitCeilingMs));
    // The signal counts deliveries: one of the two chosen rooms received the message, and the
    // failure of the other does not stop it.
    EXPECT_EQ(forwarded.first().at(0).toInt(), 1) << "the unknown room counts as a miss";
    const ProcessResult dumped = nio({"dump", target});
    ASSERT_TRUE(nioPeerSucceeded(dumped));
    bool arrived = false;
    // The text is looked for inside the body, so a forward that adds words around it still counts.
    for (const Json& event : Json::parse(dumped.standardOutput.toStdString()))
        arrived = arrived || (event.value("type", std::string()) == "m.room.message" &&
                              QString::fromStdString(event["content"].value("body", std::string()))
                                  .contains(u"Chốt số liệu quý"_s));
    EXPECT_TRUE(arrived) << "nio reads the forwarded text in the other room";
}

TEST_F(ChatRoomToolsDevserverTest, TheRoomSearchFindsAMessageOlderThanWhatTheDeviceHolds)
{
    // The room is filled before we join. The message to be found comes first and 80 others follow,
    // which puts it beyond the recent part that a first sync brings.
    const ProcessResult created = nio({"create", u"Phòng lịch sử"_s, ownId()});
    ASSERT_TRUE(nioPeerSucceeded(created));
    const QString roomId = created.standardOutput.trimmed();
    ASSERT_TRUE(nioPeerSucceeded(nio({"send", roomId, u"m.room.message"_s,
                                      QString::fromStdString(Json{{"msgtype", "m.text"}, {"body", "Hạn nộp hồ sơ thầu"}}.dump())})));
    ASSERT_TRUE(nioPeerSucceeded(nio({"send-many", roomId, u"80"_s, u"tin đệm"_s})));
    awaitTask(client().api()->join(roomId.toStdString()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return rooms().getRoomById(roomId).has_value(); }, tessaly::testing::kAwaitCeilingMs));

    auto service = providers_.read(core::messageSearchServiceProvider).value();
    ASSERT_TRUE(service);
    auto backend = std::make_shared<home::SessionMessageSearch>(service);
    home::MessageSearchResultsController results;
    results.setRoomId(roomId);
    // The controller asks for its backend through this function. The captured shared pointer keeps
    // the backend alive as long as the function is held.
    results.setSource([backend] { return backend; });
    results.componentComplete();
    // The query has neither capitals nor diacritics, yet it must match "Hạn nộp".
    results.setQuery(u"han nop"_s);
    // A failure also ends the wait, so it shows up in the check below and not as a timeout.
    const auto settled = [&] { return (results.searched() && !results.loading()) || results.failed(); };
    ASSERT_TRUE(QTest::qWaitFor(settled, tessaly::testing::kAwaitCeilingMs));
    // The first search may end without a hit. Up to three older pages follow, stopping at the
    // first hit or when there is nothing older to offer.
    for (int page = 0; page < 3 && results.hits().isEmpty() && results.showsOlder(); ++page) {
        results.searchOlder();
        ASSERT_TRUE(QTest::qWaitFor(settled, tessaly::testing::kAwaitCeilingMs));
    }
    ASSERT_FALSE(results.failed());
    ASSERT_EQ(results.hits().size(), 1);
    EXPECT_EQ(results.hits()[0].body, u"Hạn nộp hồ sơ thầu"_s);
}

} // namespace
} // namespace tessaly::features::chat
