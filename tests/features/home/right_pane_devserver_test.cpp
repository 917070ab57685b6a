/*
 * Runs the right pane's controller against a Matrix server, with a matrix-nio peer as the second
 * account. The pane acts through its members, room info and administration parts, and the peer
 * then reads the server to confirm what really changed. Our own view arrives by sync, so tests
 * wait for list rows or memberships to appear before going on. Model signals are spied on to show
 * that a role change or a rename touches one line and rebuilds nothing. These tests need the
 * server and the peer program to be available.
 */
#include "features/chat/room_tools/smart_add_member_controller.h"
#include "features/home/right_pane/pane_member_list_model.h"
#include "features/home/right_pane/right_pane_members.h"
#include "features/home/right_pane/right_pane_room_info.h"
#include "features/home/right_pane/room_administration.h"
#include "features/home/right_pane/web_right_detail_pane_controller.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/sync_changes.h"
#include "platform/state/provider_container.h"
#include "platform/ui/app_lifecycle.h"
#include "tests/features/chat/nio_peer_fixture.h"
#include "tests/support/await_ceiling.h"

#include <QSignalSpy>
#include <QTest>

namespace tessaly::features::home {
namespace {

using core::Json;
using tessaly::testing::awaitTask;
using tessaly::testing::nioPeerSucceeded;

// The pane's controller over our signed-in account, with a matrix-nio peer
// that sees on the server what the pane changed.
class RightPaneDevserverTest : public chat::NioPeerDevserverTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first: it prepares the signed-in account and the peer that the
        // rest relies on.
        chat::NioPeerDevserverTest::SetUp();
        // Rooms are marked read only while the app is in front.
        platform::AppLifecycle::instance().report(platform::AppLifecycleState::resumed);
    }

    // Room and tab are set before componentComplete(), the order in which QML would build the
    // pane. The caller owns the controller, and the references taken from it are used no longer
    // than it lives.
    std::unique_ptr<WebRightDetailPaneController> pane(const QString& roomId)
    {
        auto controller = std::make_unique<WebRightDetailPaneController>(providers_);
        controller->setRoomId(roomId);
        controller->setTab(QStringLiteral("roomInfo"));
        controller->componentComplete();
        return controller;
    }
    // Reads our client's own copy, which follows the server by sync. A room or member not known
    // yet, or content without a membership, gives an empty string, so this can be polled without
    // special cases.
    static std::string membershipOf(const QString& roomId, const QString& userId)
    {
        const auto room = rooms().getRoomById(roomId);
        const auto state = room ? room->memberState(userId.toStdString()) : std::nullopt;
        return state && state->content.is_object() ? state->content.value("membership", std::string()) : std::string();
    }
    // A public group of ours with nio joined, once our client has seen the join.
    QString publicGroupWithNio(const char* name, bool encrypted = false)
    {
        // The public preset lets the peer join by itself, and the tests rely on this when it comes
        // back after a removal or a lifted ban.
        Json body = {{"name", name}, {"preset", "public_chat"}, {"invite", Json::array({nioUserId_.toStdString()})}};
        // Encryption is part of the room's first state, so it is in force before the peer joins.
        if (encrypted)
            body["initial_state"] = Json::array(
                {{{"type", "m.room.encryption"}, {"state_key", ""}, {"content", {{"algorithm", "m.megolm.v1.aes-sha2"}}}}});
        const QString roomId = QString::fromStdString(awaitTask(client().api()->createRoom(body)));
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(nioPeerSucceeded(nio({"join", roomId})));
        // The join is done on the server by now, but our client learns of it with a later sync.
        EXPECT_TRUE(QTest::qWaitFor([&] { return membershipOf(roomId, nioUserId_) == "join"; }, tessaly::testing::kAwaitCeilingMs));
        return roomId;
    }
    // Asks the server through the peer, so unlike membershipOf it does not depend on how far our
    // sync has come. The output ends in a line break, hence the trim.
    QString nioMembership(const QString& roomId) const
    {
        const tessaly::testing::ProcessResult shown = nio({"membership", roomId});
        EXPECT_TRUE(nioPeerSucceeded(shown));
        return shown.standardOutput.trimmed();
    }
    // The room's state as nio reads it from the server.
    Json nioState(const QString& roomId) const
    {
        // The result is an object keyed by event type, a bar and the state key:
        // "m.room.power_levels|" has an empty state key, and a membership is under
        // "m.room.member|" plus the user id.
        const tessaly::testing::ProcessResult state = nio({"room-state", roomId});
        EXPECT_TRUE(nioPeerSucceeded(state));
        // With exceptions turned off, output that is not JSON gives a discarded value instead of
        // throwing out of the test.
        return Json::parse(state.standardOutput.toStdString(), nullptr, false);
    }
    // The member's line in that group of the list, empty when it is not there.
    static QVariantMap rowOf(const RightPaneMembers& members, const char* group, const QString& userId)
    {
        const PaneMemberListModel& model = *members.rows();
        // The group has to match as well as the id, because a member who is banned leaves "joined"
        // and shows up under "banned". Headings and more lines carry a group too, but no matching
        // user id.
        for (int i = 0; i < model.rowCount(); ++i) {
            const QModelIndex at = model.index(i);
            const QVariantMap member = at.data(PaneMemberListModel::MemberRole).toMap();
            if (at.data(PaneMemberListModel::GroupRole).toString() == QLatin1String(group)
                && member.value("userId").toString() == userId)
                return member;
        }
        return {};
    }
    // Keeps the order of the menu, which the tests compare as well. A member who is not listed
    // gives an empty list, so wait for the row before calling this.
    static QStringList entriesOf(const RightPaneMembers& members, const char* group, const QString& userId)
    {
        QStringList values;
        for (const QVariant& entry : rowOf(members, group, userId).value("entries").toList())
            values << entry.toMap().value("value").toString();
        return values;
    }
    // The next thing the administration said, with whether it was an error.
    static std::pair<QString, bool> said(QSignalSpy& feedback)
    {
        // The message may have come already, and QSignalSpy::wait would then wait for another one,
        // so the spy is checked first. A timeout returns an empty text, which fails the caller's
        // comparison.
        if (feedback.isEmpty() && !feedback.wait(tessaly::testing::kAwaitCeilingMs))
            return {};
        // Taken out of the spy so that the next call gets the next message. Argument 0 is the text
        // and argument 2 the error flag.
        const QList<QVariant> args = feedback.takeFirst();
        return {args.at(0).toString(), args.at(2).toBool()};
    }

    // Handed to each controller that pane() makes. The controllers are locals of the tests and are
    // gone before this is destroyed.
    platform::ProviderContainer providers_;
};

TEST_F(RightPaneDevserverTest, AnOwnerGivesARoleRemovesBansAndUnbansNioAsNioSees)
{
    const QString roomId = publicGroupWithNio("Nhóm quản trị");
    auto controller = pane(roomId);
    RightPaneMembers& members = *controller->members();
    RoomAdministration& admin = *controller->admin();
    QSignalSpy feedback(&admin, &RoomAdministration::feedback);
    // The list fills after the pane is built, so the entries are not read until the peer's row is
    // there.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !rowOf(members, "joined", nioUserId_).isEmpty(); }, tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(entriesOf(members, "joined", nioUserId_),
              (QStringList{"view_profile", "direct_chat", "copy_id", "promote_admin", "promote_mod", "kick", "ban"}));
    EXPECT_EQ(controller->roomInfo()->roleLabel(), QStringLiteral("👑 Bạn là Trưởng nhóm"));
    // Kept from the start, as the same name is passed to every action and expected back in its
    // message, even after the peer has left.
    const QString name = members.nameOf(nioUserId_);

    // The lines the role change and the syncs around it touch.
    const PaneMemberListModel* lines = members.rows();
    // The spies start after the list has been filled, so they count just what the role change and
    // later syncs cause.
    QSignalSpy rebuilt(lines, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(lines, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(lines, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(lines, &QAbstractItemModel::dataChanged);
    admin.setPowerLevel(nioUserId_, name, 50, QStringLiteral("Phó nhóm"));
    EXPECT_EQ(said(feedback), std::pair(QStringLiteral("Đã cập nhật vai trò của ") + name
                                            + QStringLiteral(" thành Phó nhóm"),
                                        false));
    EXPECT_EQ(rowOf(members, "joined", nioUserId_).value("badge").toString(), QStringLiteral("⭐ Phó nhóm"))
        << "the new role shows before the sync brings it";
    EXPECT_EQ(rebuilt.size() + inserted.size() + removed.size(), 0) << "a role change rebuilds no line";
    ASSERT_FALSE(changed.isEmpty());
    // A range covers the lines from its first index to its last, so equal rows mean a single line.
    // The user id then shows that it is the peer's.
    for (const QList<QVariant>& range : changed) {
        const QModelIndex from = range.at(0).toModelIndex();
        const QModelIndex to = range.at(1).toModelIndex();
        EXPECT_EQ(from.row(), to.row()) << "only nio's line changed";
        EXPECT_EQ(from.data(PaneMemberListModel::MemberRole).toMap().value("userId").toString(), nioUserId_);
    }
    // The default of -1 tells a missing entry from a level of 0.
    EXPECT_EQ(nioState(roomId)["m.room.power_levels|"]["users"].value(nioUserId_.toStdString(), -1), 50);
    // The power level event is replaced as a whole on the server. Sending the peer's entry alone
    // would have wiped the owner's 100.
    EXPECT_EQ(nioState(roomId)["m.room.power_levels|"]["users"].value(ownId().toStdString(), -1), 100)
        << "the rest of the table stays";

    admin.kick(nioUserId_, name);
    EXPECT_EQ(said(feedback), std::pair(QStringLiteral("Đã mời ") + name + QStringLiteral(" ra khỏi phòng"), false));
    // The server knows of the removal as soon as the call is answered, while the list loses the
    // row with the sync, so just the second check has to wait.
    EXPECT_EQ(nioMembership(roomId), QStringLiteral("leave"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return rowOf(members, "joined", nioUserId_).isEmpty(); }, tessaly::testing::kAwaitCeilingMs));
    // The peer comes back so that the ban below acts on a joined member, and our client must have
    // seen that before going on.
    ASSERT_TRUE(nioPeerSucceeded(nio({"join", roomId})));
    ASSERT_TRUE(QTest::qWaitFor([&] { return membershipOf(roomId, nioUserId_) == "join"; }, tessaly::testing::kAwaitCeilingMs));

    admin.ban(nioUserId_, name);
    EXPECT_EQ(said(feedback), std::pair(QStringLiteral("Đã chặn ") + name + QStringLiteral(" khỏi phòng"), false));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !rowOf(members, "banned", nioUserId_).isEmpty(); }, tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(entriesOf(members, "banned", nioUserId_), (QStringList{"view_profile", "direct_chat", "copy_id", "unban"}))
        << "a banned member gets no role or removal entries";
    EXPECT_EQ(rowOf(members, "banned", nioUserId_).value("badge").toString(), QString());
    // Shows that the ban holds on the server and is not just a matter of our list.
    EXPECT_FALSE(nioPeerSucceeded(nio({"join", roomId}))) << "a banned member joined again";

    admin.unban(nioUserId_, name);
    EXPECT_EQ(said(feedback), std::pair(QStringLiteral("Đã gỡ chặn cho ") + name, false));
    // Lifting the ban does not bring the member back into the room: the peer has to join again
    // before the row returns to "joined".
    EXPECT_TRUE(nioPeerSucceeded(nio({"join", roomId})));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !rowOf(members, "joined", nioUserId_).isEmpty(); }, tessaly::testing::kAwaitCeilingMs));
}

// The members are kept between syncs: the sync that brings a rename must
// change the line itself, before the snapshot is read again.
TEST_F(RightPaneDevserverTest, TheSyncOfARenameChangesOnlyThatLineInAClearAndAnEncryptedGroup)
{
    for (const bool encrypted : {false, true}) {
        SCOPED_TRACE(encrypted ? "encrypted" : "clear");
        // Each pass has its own room, so the second one does not start from a name the first has
        // already changed.
        const QString roomId = publicGroupWithNio(encrypted ? "Nhóm đổi tên mã hóa" : "Nhóm đổi tên", encrypted);
        auto controller = pane(roomId);
        RightPaneMembers& members = *controller->members();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !rowOf(members, "joined", nioUserId_).isEmpty(); },
                                    tessaly::testing::kAwaitCeilingMs));
        const QString renamed = encrypted ? QStringLiteral("Nio Mã Hóa Mới") : QStringLiteral("Nio Tên Mới");
        // Tells whether a sync holds this very rename: same room, a member event for the peer and
        // the new display name. Both lists are searched because a sync may deliver a state event
        // in the state part or in the timeline.
        const auto bringsRename = [&](const platform::matrix::SyncChanges& changes) {
            for (const platform::matrix::RoomChanges& room : changes.rooms)
                for (const auto* events : {&room.state, &room.timeline})
                    for (const platform::matrix::StoredEvent& event : *events)
                        if (room.roomId == roomId.toStdString() && event.type == "m.room.member"
                            && event.stateKey == nioUserId_.toStdString()
                            && event.content.value("displayname", std::string()) == renamed.toStdString())
                            return true;
            return false;
        };
        // Connected after the pane: it reads the line the pane left.
        QObject context;
        // Stays empty until the sync with the rename arrives, so an old or empty name in the row
        // is not mistaken for a sync that never came.
        std::optional<QString> nameAtSync;
        // Qt calls slots in the order they were connected, so the pane has handled the sync by the
        // time this runs. The first matching sync alone is recorded, since a later one could hide
        // a line that was updated late.
        QObject::connect(&client(), &platform::matrix::MatrixClient::synced, &context,
                         [&](const platform::matrix::SyncChanges& changes) {
                             if (!nameAtSync && bringsRename(changes))
                                 nameAtSync = rowOf(members, "joined", nioUserId_).value("name").toString();
                         });
        const PaneMemberListModel* lines = members.rows();
        // Connected before the rename is sent, so no signal it causes can be missed.
        QSignalSpy inserted(lines, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(lines, &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(lines, &QAbstractItemModel::dataChanged);
        // A state event replaces the earlier one completely, so the membership has to be sent
        // again along with the new name.
        const Json member = {{"membership", "join"}, {"displayname", renamed.toStdString()}};
        ASSERT_TRUE(nioPeerSucceeded(nio({"put-state", roomId, "m.room.member", QString::fromStdString(member.dump()),
                                          "--state-key", nioUserId_})));
        ASSERT_TRUE(QTest::qWaitFor([&] { return nameAtSync.has_value(); }, tessaly::testing::kAwaitCeilingMs));
        EXPECT_EQ(*nameAtSync, renamed) << "the sync left the old name";
        EXPECT_EQ(inserted.size() + removed.size(), 0) << "a rename adds or drops no line";
        ASSERT_FALSE(changed.isEmpty());
        // Several signals are accepted, as long as each covers one line and that line is the
        // peer's.
        for (const QList<QVariant>& range : changed) {
            EXPECT_EQ(range.at(0).toModelIndex().row(), range.at(1).toModelIndex().row());
            EXPECT_EQ(range.at(0).toModelIndex().data(PaneMemberListModel::MemberRole).toMap().value("userId"), nioUserId_)
                << "only nio's line changed";
        }
        // A page and a search read the kept members: the new name stays.
        members.showMore();
        EXPECT_EQ(rowOf(members, "joined", nioUserId_).value("name").toString(), renamed);
        // Leaves out the first word, so "Nio Tên Mới" is searched as "Tên Mới". Finding the row by
        // a part of the new name shows that the search works on the renamed member.
        members.search(renamed.section(u' ', 1));
        EXPECT_EQ(rowOf(members, "joined", nioUserId_).value("name").toString(), renamed);
        // Proves that the search really filtered, as the check on the peer's row would also pass
        // on an unfiltered list.
        EXPECT_TRUE(rowOf(members, "joined", ownId()).isEmpty()) << "the search left the user in";
    }
}

TEST_F(RightPaneDevserverTest, InvitesFollowTheRoomsInviteLevelAndARefusalIsShownThenTheUserLeaves)
{
    // The peer creates the room and therefore holds the power in it, while our account is invited
    // and stays an ordinary member. The program prints the new room's id.
    const tessaly::testing::ProcessResult created = nio({"create", "Phòng của nio", ownId()});
    ASSERT_TRUE(nioPeerSucceeded(created));
    const QString roomId = created.standardOutput.trimmed();
    // The invitation has to reach our client by sync before the room is known here; after that the
    // join is sent and waited for in turn.
    ASSERT_TRUE(QTest::qWaitFor([&] { return rooms().getRoomById(roomId).has_value(); }, tessaly::testing::kAwaitCeilingMs));
    awaitTask(client().api()->join(roomId.toStdString()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return membershipOf(roomId, ownId()) == "join"; }, tessaly::testing::kAwaitCeilingMs));
    // A colleague to invite.
    const QString guest = QString::fromStdString(tessaly::testing::uniqueLocalpart("guest"));
    // The account name is unique, so repeated runs on the same server do not collide with an
    // earlier guest.
    const QString guestId = tessaly::testing::registerPeerAccount(url(), guest, "pw-guest-1");
    ASSERT_FALSE(guestId.isEmpty());

    auto controller = pane(roomId);
    RightPaneRoomInfo& info = *controller->roomInfo();
    ASSERT_TRUE(QTest::qWaitFor([&] { return info.known(); }, tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(info.roleLabel(), QStringLiteral("Thành viên"));
    EXPECT_TRUE(info.canInvite()) << "the room lets every member invite";
    EXPECT_FALSE(info.canEditName());
    EXPECT_FALSE(info.showsAdministration());
    EXPECT_EQ(entriesOf(*controller->members(), "joined", nioUserId_), (QStringList{"view_profile", "direct_chat", "copy_id"}))
        << "nothing on a member above the user";

    // The pane still offers the invitation when nio raises the level the sync has not brought yet.
    stopSync();
    // With the sync stopped our client keeps the old levels. The full table is read, one value
    // changed and all of it written back, since the event is replaced as a whole.
    Json levels = nioState(roomId)["m.room.power_levels|"];
    levels["invite"] = 50;
    ASSERT_TRUE(nioPeerSucceeded(nio({"put-state", roomId, "m.room.power_levels", QString::fromStdString(levels.dump())})));
    chat::SmartAddMemberController addMember;
    addMember.setRoomId(roomId);
    QSignalSpy invited(&addMember, &chat::SmartAddMemberController::invited);
    addMember.setSearchText(guestId);
    addMember.selectTypedAccount();
    // The invitation needs level 50 by now and our account has none, so the server refuses what
    // the pane still offers.
    addMember.inviteSelected();
    ASSERT_TRUE(invited.wait(tessaly::testing::kAwaitCeilingMs));
    // The first argument counts the invitations that went through and the second lists the
    // accounts that failed: 0 and one entry here.
    EXPECT_EQ(invited.first().at(0).toInt(), 0);
    EXPECT_EQ(invited.first().at(1).toStringList().size(), 1) << "the refusal is reported";
    // Looks from the guest's own account, so a refusal that was reported although the invitation
    // went out would be noticed.
    const tessaly::testing::ProcessResult guestRooms = tessaly::testing::runNioPeer({"invited", url(), guest, "pw-guest-1"});
    EXPECT_FALSE(guestRooms.standardOutput.contains(roomId.toUtf8()));

    // Syncing starts again, and the raised level reaches the room info, which has to withdraw the
    // offer by itself.
    client().ensureSyncing();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !info.canInvite(); }, tessaly::testing::kAwaitCeilingMs)) << "the raised level takes the offer away";

    // Once nio lowers it again, the invitation goes through.
    levels["invite"] = 0;
    // The same table goes back with the level at 0. The test then waits for canInvite(), which
    // shows that the new levels have arrived here.
    ASSERT_TRUE(nioPeerSucceeded(nio({"put-state", roomId, "m.room.power_levels", QString::fromStdString(levels.dump())})));
    ASSERT_TRUE(QTest::qWaitFor([&] { return info.canInvite(); }, tessaly::testing::kAwaitCeilingMs));
    ASSERT_EQ(addMember.selectedCount(), 1) << "the refused colleague stays picked";
    // Nobody is picked again for this second try: it relies on the selection that survived the
    // refusal.
    addMember.inviteSelected();
    ASSERT_TRUE(invited.wait(tessaly::testing::kAwaitCeilingMs));
    // The spy still holds the refused attempt as its first entry, so the new result is read from
    // the last one.
    EXPECT_EQ(invited.last().at(0).toInt(), 1);
    const tessaly::testing::ProcessResult guestInvites = tessaly::testing::runNioPeer({"invited", url(), guest, "pw-guest-1"});
    EXPECT_TRUE(guestInvites.standardOutput.contains(roomId.toUtf8())) << "the guest sees the invitation";
    // The guest's row arrives with a sync, some time after the invitation itself was accepted.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !rowOf(*controller->members(), "invited", guestId).isEmpty(); }, tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(entriesOf(*controller->members(), "invited", guestId), (QStringList{"view_profile", "direct_chat", "copy_id"}))
        << "a member cannot withdraw an invitation";

    // Both spies exist before the call, because the message and roomLeft may follow each other
    // closely.
    QSignalSpy feedback(controller->admin(), &RoomAdministration::feedback);
    QSignalSpy left(controller.get(), &WebRightDetailPaneController::roomLeft);
    controller->admin()->leave(false);
    EXPECT_EQ(said(feedback), std::pair(QStringLiteral("Đã rời khỏi phòng trò chuyện"), false));
    // Read without another wait, so roomLeft must have been sent by the time said() returns, and
    // just once.
    EXPECT_EQ(left.size(), 1);
    // The peer is still in the room and can read our membership there, which our own client may no
    // longer be able to do after leaving.
    EXPECT_EQ(nioState(roomId)["m.room.member|" + ownId().toStdString()].value("membership", std::string()), "leave");
}

TEST_F(RightPaneDevserverTest, TheEncryptionRowAndMarkReadTellTheRoomsRealState)
{
    // Encryption is given as first state, so the room is encrypted from its creation and no later
    // event has to be awaited.
    Json encrypted = {{"name", "Phòng mã hóa"},
                      {"initial_state", Json::array({{{"type", "m.room.encryption"},
                                                      {"state_key", ""},
                                                      {"content", {{"algorithm", "m.megolm.v1.aes-sha2"}}}}})}};
    const QString secret = QString::fromStdString(awaitTask(client().api()->createRoom(encrypted)));
    const QString plain = sharedRoom("Phòng thường");
    ASSERT_TRUE(QTest::qWaitFor([&] { return rooms().getRoomById(secret).has_value(); }, tessaly::testing::kAwaitCeilingMs));
    // The controller is a temporary that lives until the end of this statement, which is long
    // enough to read one value from it.
    EXPECT_TRUE(pane(secret)->roomInfo()->isEncrypted());
    auto controller = pane(plain);
    EXPECT_FALSE(controller->roomInfo()->isEncrypted());

    // The message comes from the peer, because a message of our own would not make the room unread
    // for us.
    ASSERT_TRUE(nioPeerSucceeded(nio({"send", plain, "m.room.message", R"({"msgtype":"m.text","body":"Chào nhóm"})"})));
    // Waits until the unread flag is set, or markRead() would run on a room with nothing to clear
    // and the last check would prove nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const auto info = rooms().getRoomInfoById(plain);
        return info && info->isUnread;
    }, tessaly::testing::kAwaitCeilingMs));
    QSignalSpy told(controller->roomInfo(), &RightPaneRoomInfo::feedback);
    controller->roomInfo()->markRead();
    ASSERT_TRUE(told.wait(tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(told.first().at(0).toString(), QStringLiteral("✓ Đã đánh dấu \"Phòng thường\" là đã đọc"));
    EXPECT_FALSE(told.first().at(2).toBool());
    // The flag must be gone by the time the message has been shown, without waiting for one more
    // sync here.
    EXPECT_FALSE(rooms().getRoomInfoById(plain)->isUnread);
}

} // namespace
} // namespace tessaly::features::home
