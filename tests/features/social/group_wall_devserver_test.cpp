/*
 * Runs the group wall screen over a real session on the devserver and checks the outcome twice: in
 * the screen's own texts, and in what a colleague's account reads back from the server. A test
 * makes a room, lets the colleague take part through peerPlays, shows the wall and waits with
 * wallUntil until the synced state has arrived. After that it opens sheets by invoking the page's
 * QML methods and works on their controllers. The snack bar tells when an action has ended, so the
 * server is read after the message, not before.
 */
#include "features/social/screens/group_wall_controller.h"
#include "features/social/screens/group_wall_invite_controller.h"
#include "features/social/screens/group_wall_members_controller.h"
#include "features/social/screens/group_wall_settings_controller.h"
#include "core/social/feed/feed_notifier.h"
#include "core/l10n/locale_provider.h"
#include "core/utils/display_name_sanitizer.h"
#include "tests/core/social/social_peer_fixture.h"
#include "tests/features/chat/qml_scene_fixture.h"

namespace tessaly::features::social {
namespace {

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;
using tessaly::testing::awaitTask;
using tessaly::testing::kPeerPassword;

// The wall's screen in a snack bar host over our session on the devserver,
// with matrix-nio colleagues reading what the server holds.
class GroupWallDevserverTest : public chat::QmlSceneFixtureOver<core::SocialPeerDevserverTest> {
protected:
    // The size of the pictures named 1280x820; the wall test that needs a narrow window resizes it
    // later.
    GroupWallDevserverTest() : chat::QmlSceneFixtureOver<core::SocialPeerDevserverTest>({1280, 820}) {}

    void SetUp() override
    {
        chat::QmlSceneFixtureOver<core::SocialPeerDevserverTest>::SetUp();
        // A skip or a fatal failure inside the base SetUp returns from that function alone, so it
        // is asked for here before anything needs the session.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The app makes the room service with the session; the wall only reads it.
        (void)rooms();
    }

    void showWall(const QString& roomId)
    {
        show(u"import Tessaly.Social\nSnackBarHost { objectName: \"host\"\nGroupSocialFeedScreen { objectName: \"page\"; "
             "anchors.fill: parent; wallRoomId: \"%1\" } }"_s.arg(roomId));
    }
    // Looked up anew at each call, because tests delete the scene and show another one, and the
    // controller changes with it.
    GroupWallController* wall() { return item(u"page"_s)->property("controller").value<GroupWallController*>(); }
    // Refreshes the wall, again after each sync or a while, until it holds.
    bool wallUntil(const std::function<bool(GroupWallController&)>& holds)
    {
        // An attempt runs a whole refresh and then asks the condition. A new one follows a sync or
        // 250 ms, so a change that brings no further sync is still noticed.
        return tessaly::testing::retryUntil(
            &client(), &platform::matrix::MatrixClient::synced,
            [&] {
                wall()->refresh();
                if (!QTest::qWaitFor([&] { return !wall()->refreshing(); }, tessaly::testing::kAwaitCeilingMs))
                    return false;
                // Asked after the refresh has ended, so the condition sees its result and not a
                // half-read wall.
                return holds(*wall());
            },
            std::chrono::milliseconds(250));
    }
    // Calls the page's QML method named by opener, then finds the popup by its object name. The
    // result is null if the popup is missing or its controller is of another type, so callers
    // assert it before use.
    template <class Controller>
    Controller* openSheet(const char* opener, const char* sheet)
    {
        QMetaObject::invokeMethod(item(u"page"_s), opener);
        settle();
        QObject* opened = popup(QString::fromLatin1(sheet));
        return opened ? opened->property("controller").value<Controller*>() : nullptr;
    }
    QString snackBar() const { return scene_->property("message").toString(); }
    bool snackBarSays(const QString& message)
    {
        // Waits for the exact text, so an earlier message still on show does not end the wait.
        return QTest::qWaitFor([&] { return snackBar() == message; }, tessaly::testing::kAwaitCeilingMs);
    }
    // Reads the room's state with the given account's own login, so a value found here has reached
    // the server and is visible to that member. Entries are keyed by event type, a bar and the
    // state key: the room name, whose state key is empty, is under "m.room.name|".
    Json stateAs(const QString& localpart, const QString& roomId) const
    {
        const tessaly::testing::ProcessResult result = nio(localpart, kPeerPassword, {u"room-state"_s, roomId});
        EXPECT_TRUE(tessaly::testing::nioPeerSucceeded(result));
        // With exceptions turned off, output that is not JSON gives a discarded value instead of
        // throwing.
        return Json::parse(result.standardOutput.toStdString(), nullptr, false);
    }
    // A page of ours the peer follows.
    QString followedPage()
    {
        const QString page = awaitTask(social().createSocialPage({.name = u"Trang Đội A"_s, .memberIds = {peerId}}));
        peerPlays({page}, Json::array());
        // Our client learns of the peer by sync, later than the server does. Tests build expected
        // messages from the peer's display name, so the page is handed out once that name is known
        // here.
        EXPECT_TRUE(tessaly::testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced, [&] {
            const auto room = client().getRoomById(page.toStdString());
            return room && room->memberDisplayName(peerId.toStdString()).size() > 0;
        }));
        return page;
    }
};

TEST_F(GroupWallDevserverTest, TheOwnersRoleChoiceIsAPowerLevelTheColleagueReads)
{
    const QString page = followedPage();
    showWall(page);
    // 100 is the level of the room's creator, and the two members are the user and the peer.
    ASSERT_TRUE(wallUntil([](GroupWallController& w) { return w.powerLevel() == 100 && w.memberTotal() == 2; }));
    EXPECT_TRUE(wall()->pageMode());
    auto* members = openSheet<GroupWallMembersController>("showMembers", "wallMembersSheet");
    ASSERT_NE(members, nullptr);

    // chooseRole takes no level: it moves the member to the other role. The first call raises the
    // peer to 50, the second, further down, brings him back to 0.
    members->chooseRole(peerId);
    const QString name = core::DisplayNameSanitizer::cleanMatrixId(
        QString::fromStdString(client().getRoomById(page.toStdString())->memberDisplayName(peerId.toStdString())));
    ASSERT_TRUE(snackBarSays(u"Đã cấp quyền Biên tập viên / Phó nhóm cho "_s + name)) << snackBar().toStdString();
    EXPECT_EQ(stateAs(peerLocalpart, page)["m.room.power_levels|"]["users"][peerId.toStdString()], 50);

    // The open sheet shows the new role once the client takes in the new levels.
    const auto peerBadge = [&] {
        // An empty string means that the peer has no row yet, which keeps the wait below going.
        for (const QVariant& row : members->rows()) {
            if (row.toMap().value(u"userId"_s) == peerId)
                return row.toMap().value(u"badge"_s).toString();
        }
        return QString();
    };
    // The second choice waits for this badge, since the direction of the change depends on the
    // role the client knows at that moment.
    ASSERT_TRUE(tessaly::testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced,
                                            [&] { return peerBadge() == u"🛡️ Biên tập viên"_s; }));
    members->chooseRole(peerId);
    ASSERT_TRUE(snackBarSays(u"Đã chuyển "_s + name + u" về quyền Thành viên thường"_s)) << snackBar().toStdString();
    // A member at the default level may be left out of the users map, so a missing entry counts as
    // 0.
    EXPECT_EQ(stateAs(peerLocalpart, page)["m.room.power_levels|"]["users"].value(peerId.toStdString(), 0), 0);
}

TEST_F(GroupWallDevserverTest, SettingsAreReportedSavedOnceTheServerHoldsThemAndARefusalIsShown)
{
    const QString page = followedPage();
    showWall(page);
    ASSERT_TRUE(wallUntil([](GroupWallController& w) { return w.canManage(); }));
    auto* settings = openSheet<GroupWallSettingsController>("showSettings", "wallSettingsSheet");
    ASSERT_NE(settings, nullptr);
    // The spaces around the name are part of the check: the server must hold it without them.
    settings->setName(u"  Trang Đội B "_s);
    settings->setDescription(u"Tin của đội"_s);
    settings->setPostingMode(u"ADMINS_ONLY"_s);
    settings->save();
    ASSERT_TRUE(snackBarSays(u"✅ Đã lưu cài đặt chế độ thành công!"_s)) << snackBar().toStdString();
    // Name, topic and page config are three separate state events; one read after the success
    // message covers them all.
    const Json saved = stateAs(peerLocalpart, page);
    EXPECT_EQ(saved["m.room.name|"]["name"], "Trang Đội B");
    EXPECT_EQ(saved["m.room.topic|"]["topic"], "Tin của đội");
    EXPECT_EQ(saved["app.social.page.config|"]["posting_mode"], "ADMINS_ONLY");
    delete scene_;
    scene_ = nullptr;

    // On the colleague's page the user is one level short of an editor.
    const Json levels = {{"users", {{peerId.toStdString(), 100}, {own.toStdString(), 49}}}};
    // The plan has one create step, and its result is the new room's id. value(0) gives an empty
    // string if nothing came back, and joining then fails the assertion.
    const QString theirs = peerPlays({}, Json::array({{{"create", "Trang của Lan"},
                                                       {"creation_type", "app.social.page"},
                                                       {"body", {{"preset", "public_chat"},
                                                                 {"power_level_content_override", levels}}}}}))
                               .value(0);
    ASSERT_TRUE(awaitTask(social().followOrJoinSocialPage(theirs)));
    showWall(theirs);
    ASSERT_TRUE(wallUntil([](GroupWallController& w) { return w.joined() && w.powerLevel() == 49; }));
    EXPECT_FALSE(wall()->canManage());
    // A sheet opened before the level fell.
    settings = openSheet<GroupWallSettingsController>("showSettings", "wallSettingsSheet");
    settings->setName(u"Trang mới"_s);
    settings->save();
    // Waits for the fixed start of the message and compares the whole afterwards, so a different
    // reason shows up as a readable mismatch and not as a timeout.
    ASSERT_TRUE(QTest::qWaitFor([&] { return snackBar().startsWith(u"Không thể lưu cài đặt: "_s); },
                                tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(snackBar(), u"Không thể lưu cài đặt: Chỉ Quản "
                          "trị viên hoặc Biên tập viên mới có quyền thay đổi cài đặt Trang / Tường nhóm."_s);
    // A refusal must also end the saving state, or the sheet would stay busy; the name on the
    // server is unchanged.
    EXPECT_FALSE(settings->saving());
    EXPECT_EQ(stateAs(peerLocalpart, theirs)["m.room.name|"]["name"], "Trang của Lan");
}

TEST_F(GroupWallDevserverTest, InvitationsReachTheColleagueInAClearAndAnEncryptedGroup)
{
    // One fresh account serves both rounds. It is a member of neither group, so its invitation can
    // succeed where the peer's cannot.
    const QString khoaLocalpart = QString::fromStdString(tessaly::testing::uniqueLocalpart("khoa"));
    const QString khoa = tessaly::testing::registerPeerAccount(server_.url().toString(), khoaLocalpart, kPeerPassword);
    ASSERT_FALSE(khoa.isEmpty());
    for (const bool encrypted : {false, true}) {
        SCOPED_TRACE(encrypted ? "encrypted" : "clear");
        Json extra = Json::object();
        // Encryption is part of the initial state, so the group is encrypted from its creation and
        // no event of the colleague comes before it.
        if (encrypted)
            extra["initial_state"] = Json::array(
                {{{"type", "m.room.encryption"}, {"state_key", ""}, {"content", {{"algorithm", "m.megolm.v1.aes-sha2"}}}}});
        const QString group = createRoom(encrypted ? "Nhóm kín" : "Nhóm mở", extra);
        peerPlays({group}, Json::array());
        showWall(group);
        ASSERT_TRUE(wallUntil([](GroupWallController& w) { return w.canManage() && w.memberTotal() == 2; }));
        EXPECT_FALSE(wall()->pageMode());
        auto* invitations = openSheet<GroupWallInviteController>("showInvite", "wallInviteSheet");
        ASSERT_NE(invitations, nullptr);
        invitations->toggle(khoa);
        invitations->toggle(peerId); // already a member: the server refuses it, the count says so
        invitations->invite();
        // Two people were chosen and one invitation went through, so the message counts 1: it
        // reports what the server accepted, not what was ticked.
        ASSERT_TRUE(snackBarSays(u"Đã gửi lời mời tới 1 đồng nghiệp!"_s)) << snackBar().toStdString();
        // Asked as the invited account itself: "invite" shows that the invitation arrived and has
        // not been accepted yet.
        const tessaly::testing::ProcessResult seen = nio(khoaLocalpart, kPeerPassword, {u"membership"_s, group});
        ASSERT_TRUE(tessaly::testing::nioPeerSucceeded(seen));
        EXPECT_EQ(seen.standardOutput.trimmed(), "invite");
        delete scene_;
        scene_ = nullptr;
    }
}

// A group chat with a colleague's posts on its wall, as the feed's own sync
// finds them; shown wide and narrow, in Vietnamese, Khmer and Chinese.
TEST_F(GroupWallDevserverTest, AGroupChatOpensAsAWallWithItsPostsFromTheFeed)
{
    // The topic has a blank line in it, which the description card must turn into a single space.
    const QString group = createRoom("Phòng Kinh doanh", {{"topic", "Trao đổi công việc của phòng\n\nKế hoạch quý"}});
    Json plan = Json::array();
    for (const char* text : {"Chào cả phòng! Tuần này chúng ta chốt kế hoạch quý.", "Báo cáo doanh số tháng đã lên."}) {
        core::PostContentInput input{.authorId = peerId,
                                     .authorName = u"Lan"_s,
                                     .content = QString::fromUtf8(text),
                                     .createdAt = QDateTime::currentDateTimeUtc(),
                                     .groupId = group,
                                     .groupName = u"Phòng Kinh doanh"_s};
        plan.push_back({{"room", group.toStdString()},
                        {"type", "app.social.post"},
                        {"content", core::MatrixSocialService::buildPurePostContent(input)}});
    }
    const QStringList posts = peerPlays({group}, plan);
    ASSERT_EQ(posts.size(), 2);
    showWall(group);
    ASSERT_TRUE(wallUntil([](GroupWallController& w) { return w.postCount() == 2 && w.memberTotal() == 2; }))
        << wall()->postCount();
    const QStringList shown = wall()->posts()->ids();
    // Compared as sets, which leaves the order of the two posts open.
    EXPECT_EQ(QSet<QString>(shown.begin(), shown.end()), QSet<QString>(posts.begin(), posts.end()));
    EXPECT_EQ(text(u"wallBarTitle"_s), u"Nhật ký • Phòng Kinh doanh"_s);
    EXPECT_EQ(text(u"wallDescriptionText"_s), u"Trao đổi công việc của phòng Kế hoạch quý"_s);
    shoot(u"group-wall-wide-vi-1280x820"_s);
    // The label in front of the dot is translated, the room's name is not. The locale changes
    // while the wall is open, so its texts must follow without a new scene.
    for (const auto& [language, label] : {std::pair{"km", "ផ្ទាំងព័ត៌មាន • Phòng Kinh doanh"},
                                          std::pair{"zh", "动态 • Phòng Kinh doanh"}}) {
        awaitTask(providers_.read(core::localeProvider).setLocale(QString::fromLatin1(language)));
        settle();
        EXPECT_EQ(text(u"wallBarTitle"_s), QString::fromUtf8(label));
        shoot(u"group-wall-wide-"_s + QLatin1String(language) + u"-1280x820"_s);
    }
    // The narrow pictures are named vi, so the language goes back first.
    awaitTask(providers_.read(core::localeProvider).setLocale(u"vi"_s));
    ASSERT_TRUE(view_.resizeAndWait({420, 860}));
    // The window and the scene's root item are sized separately, and both need the narrow size for
    // the layout to follow.
    scene_->setSize({420, 860});
    settle();
    shoot(u"group-wall-narrow-vi-420x860"_s);
    QMetaObject::invokeMethod(item(u"page"_s), "showAbout");
    settle();
    shoot(u"group-wall-about-narrow-vi-420x860"_s);
    // Closed before the next sheet opens, so that one picture does not show two sheets.
    QMetaObject::invokeMethod(popup(u"wallAboutSheet"_s), "close");
    QMetaObject::invokeMethod(item(u"page"_s), "showMembers");
    settle();
    shoot(u"group-wall-members-narrow-vi-420x860"_s);
    QMetaObject::invokeMethod(popup(u"wallMembersSheet"_s), "close");
    QMetaObject::invokeMethod(item(u"page"_s), "showSettings");
    settle();
    settle();
    shoot(u"group-wall-settings-narrow-vi-420x860"_s);
}

// The user's own post to an encrypted group, sent through the feed, shows on
// the wall while the server holds it only encrypted.
TEST_F(GroupWallDevserverTest, AnEncryptedGroupsWallShowsThePostItsMemberSentEncrypted)
{
    // In nlohmann's brace syntax a list of pairs that start with a string becomes an object;
    // Json::array keeps the outer level a list, as initial_state requires.
    const Json encryption = Json::array(
        {{{"type", "m.room.encryption"}, {"state_key", ""}, {"content", {{"algorithm", "m.megolm.v1.aes-sha2"}}}}});
    const QString group = createRoom("Nhóm kín", {{"initial_state", encryption}});
    peerPlays({group}, Json::array());
    showWall(group);
    // canPost is awaited as well, since the user is about to write to this group.
    ASSERT_TRUE(wallUntil([](GroupWallController& w) { return w.canPost() && w.memberTotal() == 2; }));
    // The post goes through the feed, not the wall's controller. The target room id is what ties
    // it to this wall.
    awaitTask(providers_.read(core::feedProvider)
                  .createPost(u"Lịch họp kín tuần sau"_s, true,
                              {.targetGroupName = u"Nhóm kín"_s, .targetGroupRoomId = group}));
    ASSERT_TRUE(wallUntil([](GroupWallController& w) { return w.postCount() == 1; }));
    // Matrix event ids begin with a dollar sign. The id is used twice more: to find the post's row
    // on the wall and to find the same event in the colleague's dump.
    const QString postId = wall()->posts()->ids().value(0);
    EXPECT_TRUE(postId.startsWith(u'$')) << postId.toStdString();
    EXPECT_EQ(text(u"postText"_s, item(u"group_wall_"_s + postId)), u"Lịch họp kín tuần sau"_s);

    const tessaly::testing::ProcessResult dumped = nio(peerLocalpart, kPeerPassword, {u"dump"_s, group});
    ASSERT_TRUE(tessaly::testing::nioPeerSucceeded(dumped));
    const Json events = Json::parse(dumped.standardOutput.toStdString(), nullptr, false);
    bool sentEncrypted = false;
    for (const Json& event : events) {
        EXPECT_NE(event.value("type", ""), "app.social.post") << "never in the clear";
        // Type and id must match on one and the same event. Any other encrypted event in the room
        // would prove nothing about this post.
        sentEncrypted |= event.value("event_id", "") == postId.toStdString() && event.value("type", "") == "m.room.encrypted";
    }
    EXPECT_TRUE(sentEncrypted);
}

} // namespace
} // namespace tessaly::features::social
