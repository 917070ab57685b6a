/*
 * Runs the wall's actions through their controller against a live devserver and judges them by the
 * notice or signal they raise and by what the server holds afterwards. The class template puts a
 * colleague, the controller and a scripted file picker on top of a given base, so the same helpers
 * serve a plain connection and a relay that can be cut. Notices queue up and are taken in order
 * with awaitNotice, which is also how most tests wait for an action to end. Reading the server
 * before that could catch an action halfway.
 */
#include "core/utils/room_route_path.h"
#include "features/profile/wall/legacy_profile_keys.h"
#include "platform/crypto/sha256.h"
#include "platform/plugins/plugin_registry.h"
#include "tests/core/social/social_devserver_fixture.h"
#include "tests/features/chat/scripted_file_selector.h"
#include "tests/features/profile/wall_actions_scene.h"

#include <QSignalSpy>

namespace tessaly::features::profile {
namespace {

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

constexpr const char* kPeerPassword = "pw-wall-peer";

// Anything but an array gives false, so a missing key or an unreadable answer fails the
// expectation instead of being searched.
bool holds(const Json& list, const std::string& entry)
{
    return list.is_array() && std::find(list.begin(), list.end(), entry) != list.end();
}

// The wall's actions over our session on the devserver, toward a colleague
// that matrix-nio plays; what the server holds is read back by nio.
template <class Base>
class LiveWallActions : public chat::QmlSceneFixtureOver<Base> {
protected:
    void SetUp() override
    {
        chat::QmlSceneFixtureOver<Base>::SetUp();
        // A skip in the base leaves just the base's own SetUp, so it has to be noticed here before
        // an account is registered.
        if (::testing::Test::IsSkipped())
            return;
        peerLocalpart_ = QString::fromStdString(tessaly::testing::uniqueLocalpart("binh"));
        // The base depends on the template parameter, so its members are found only through
        // this->. The tests on the concrete aliases do without it.
        peerId_ = tessaly::testing::registerPeerAccount(this->server_.url().toString(), peerLocalpart_,
                                                        QString::fromLatin1(kPeerPassword));
        ASSERT_FALSE(peerId_.isEmpty());
        // The room service the app makes at its start.
        this->rooms();
        controller_ = std::make_unique<WallActionsController>();
        controller_->setUserId(peerId_);
        // The controller is sender and context at once, so the connection ends with it and
        // notices_ is not written to afterwards.
        QObject::connect(controller_.get(), &WallActionsController::notice, controller_.get(),
                         [this](const QString& text) { notices_ << text; });
        auto picker = std::make_unique<chat::ScriptedFileSelector>();
        // The plain pointer is taken before the registry becomes the owner, so a test can still
        // change the picker's answer.
        picker_ = picker.get();
        registry_.registerPlugin(std::move(picker));
        plugins::PluginRegistry::install(&registry_);
    }
    void TearDown() override
    {
        // The installed pointer refers to a member of this fixture, so it is withdrawn before the
        // fixture goes. The controller is destroyed while the base's session still stands. After a
        // skipped SetUp there is no controller and reset does nothing.
        plugins::PluginRegistry::install(nullptr);
        controller_.reset();
        chat::QmlSceneFixtureOver<Base>::TearDown();
    }

    // The next snack bar text the actions asked for.
    QString awaitNotice()
    {
        // shown_ counts the notices already handed out, so one that came before the call is
        // returned at once and two quick ones keep their order. On a timeout the count stays and
        // "(none)" is returned, which then shows up in the failed comparison.
        const qsizetype seen = shown_;
        if (!this->until([&] { return notices_.size() > seen; }))
            return u"(none)"_s;
        return notices_.at(shown_++);
    }
    // What nio, signed in as the colleague, prints for one step.
    Json asPeer(QStringList arguments) const
    {
        const tessaly::testing::ProcessResult result =
            this->nio(peerLocalpart_, QString::fromLatin1(kPeerPassword), std::move(arguments));
        EXPECT_TRUE(tessaly::testing::nioPeerSucceeded(result));
        // Output that is not JSON gives a discarded value here, not an exception.
        return Json::parse(result.standardOutput.toStdString(), nullptr, false);
    }
    // A picture on the device for the file dialog to answer with.
    QByteArray pickable(const QString& name, QColor colour)
    {
        const QByteArray png = tessaly::testing::pngBytes({16, 9}, colour);
        const QString path = QDir(files_.path()).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The file is closed and flushed when it goes out of scope on return, so the picture is
        // complete before the controller opens it. The bytes are returned for comparing hashes
        // later.
        file.write(png);
        picker_->answer = {path};
        return png;
    }
    // Our avatar's content URI as the colleague reads our profile; empty without one.
    QString avatarSeenByPeer() const
    {
        // Read by the other account, so an avatar set in our client alone would not pass. The id
        // holds "@" and ":" and is encoded to stay one path segment.
        const QString path = u"profile/"_s + QString::fromLatin1(QUrl::toPercentEncoding(QString::fromStdString(this->ownId())));
        const Json profile = asPeer({u"request"_s, u"GET"_s, path});
        return QString::fromStdString(profile.value("avatar_url", ""));
    }
    QString storedCover() const
    {
        // A missing field and an empty one both give an empty string, so this cannot tell a
        // cleared cover from one never set.
        return QString::fromStdString(this->serverAccountData("im.veska.social.profile").value("cover_url", ""));
    }

    QString peerLocalpart_;
    QString peerId_;
    std::unique_ptr<WallActionsController> controller_;
    QStringList notices_;
    qsizetype shown_ = 0;
    plugins::PluginRegistry registry_;
    chat::ScriptedFileSelector* picker_ = nullptr;
    QTemporaryDir files_;
};

using WallActionsDevserverTest = LiveWallActions<core::SocialDevserverTest>;

TEST_F(WallActionsDevserverTest, FollowDiarySharingTheDirectChatAndBlockReachTheServer)
{
    const std::string peer = peerId_.toStdString();
    // The account acted on is the one given to setUserId; the name passed here turns up in the
    // notice. The same call follows and unfollows, so the first must be finished before the
    // second.
    controller_->toggleFollow(u"Bình"_s);
    EXPECT_EQ(awaitNotice(), u"➕ Đang theo dõi bài viết & bảng tin của Bình"_s);
    // On JSON, contains looks at the keys of an object, so this record maps user ids. The friends
    // record is an array and needs holds.
    EXPECT_TRUE(serverAccountData("app.social.following")["following"].contains(peer));
    controller_->toggleFollow(u"Bình"_s);
    EXPECT_EQ(awaitNotice(), u"Đã bỏ theo dõi Bình"_s);
    EXPECT_FALSE(serverAccountData("app.social.following")["following"].contains(peer));

    // The friends timeline, which sharing invites into once it exists.
    const std::string friendsRoom = ensureRoom("friends");
    ASSERT_FALSE(friendsRoom.empty());
    controller_->connectDiary(u"Bình"_s);
    EXPECT_EQ(awaitNotice(), u"Đã kết nối chia sẻ nhật ký với Bình"_s);
    EXPECT_TRUE(holds(asPeer({u"invited"_s}), friendsRoom)) << "the colleague is invited to the friends room";
    EXPECT_TRUE(controller_->isDiaryShared());

    QSignalSpy chats(controller_.get(), &WallActionsController::chatOpened);
    controller_->openDirectChat();
    // Success comes as a signal and not as a notice, so the notices so far are printed in case one
    // of them tells why no chat opened.
    ASSERT_TRUE(until([&] { return chats.size() == 1; })) << notices_.join(u'\n').toStdString();
    const QString path = chats.front().front().toString();
    // The colleague now has two invitations, to the friends room and to the chat. The friends room
    // is left out, and the other must lead to the very path that was opened.
    const Json invites = asPeer({u"invited"_s});
    const auto direct = std::find_if(invites.begin(), invites.end(), [&](const Json& id) {
        return id != friendsRoom && path == core::roomRoutePath(QString::fromStdString(id.get<std::string>()));
    });
    EXPECT_NE(direct, invites.end()) << path.toStdString() << " " << invites.dump();
    controller_->openDirectChat();
    ASSERT_TRUE(until([&] { return chats.size() == 2; }));
    // A second room would have another id and so another path.
    EXPECT_EQ(chats.at(1).front().toString(), path) << "the room of the first time";

    controller_->block();
    EXPECT_EQ(awaitNotice(), u"Đã chặn người dùng"_s);
    EXPECT_TRUE(serverAccountData("m.ignored_user_list")["ignored_users"].contains(peer));
}

TEST_F(WallActionsDevserverTest, ADisconnectThatLeavesTheColleagueInTheFriendsRoomSaysSo)
{
    const std::string friendsRoom = ensureRoom("friends");
    controller_->connectDiary(u"Bình"_s);
    EXPECT_EQ(awaitNotice(), u"Đã kết nối chia sẻ nhật ký với Bình"_s);
    ASSERT_TRUE(tessaly::testing::nioPeerSucceeded(
        nio(peerLocalpart_, QString::fromLatin1(kPeerPassword), {u"join"_s, QString::fromStdString(friendsRoom)})));
    // Raised to the owner's level, the colleague can no longer be removed.
    ASSERT_TRUE(tessaly::testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced, [&] {
        // The levels must have been synced before they are copied, and this wait is what allows
        // both dereferences below.
        const auto room = client().getRoomById(friendsRoom);
        return room && room->state("m.room.power_levels");
    }));
    // A state event replaces the whole content, so the present levels are copied and one entry is
    // added. Sending the entry alone would drop the other levels, ours included.
    Json raised = client().getRoomById(friendsRoom)->state("m.room.power_levels")->content;
    raised["users"][peerId_.toStdString()] = 100;
    awaitTask(client().api()->sendStateEvent(friendsRoom, "m.room.power_levels", "", raised));
    // The new level has to come back through sync, so that our client and the server agree before
    // the disconnect starts.
    ASSERT_TRUE(tessaly::testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced, [&] {
        return core::MatrixSocialService::getUserPowerLevelInRoom(QString::fromStdString(friendsRoom), peerId_) == 100;
    }));

    controller_->disconnectDiary(u"Bình"_s);
    // The brackets list the steps left undone: the removal from the friends room and the new
    // encryption key.
    EXPECT_EQ(awaitNotice(), u"Lỗi: Chia sẻ nhật ký chưa hoàn tất (rời phòng bạn bè, khóa mã hóa mới)"_s)
        << "never that it was disconnected while he can still read";
    // State is keyed by type and state key joined with "|", here the membership event of the
    // colleague.
    EXPECT_EQ(serverState(friendsRoom)["m.room.member|" + peerId_.toStdString()]["membership"], "join");
}

TEST_F(WallActionsDevserverTest, ConnectingWithoutAFriendsRoomMakesItAndInvitesTheColleague)
{
    // With false the room is looked up but not made, so the room found after connecting was made
    // by connectDiary.
    ASSERT_EQ(ensureRoom("friends", false), std::string()) << "a fresh account has no friends room";
    controller_->connectDiary(u"Bình"_s);
    EXPECT_EQ(awaitNotice(), u"Đã kết nối chia sẻ nhật ký với Bình"_s);
    const std::string friendsRoom = ensureRoom("friends", false);
    ASSERT_FALSE(friendsRoom.empty());
    const QString room = QString::fromStdString(friendsRoom);
    // Asked of the server anew on each call, as the colleague's membership changes between the two
    // checks. The output is trimmed of its line end before comparing.
    const auto membership = [&] {
        const tessaly::testing::ProcessResult result =
            nio(peerLocalpart_, QString::fromLatin1(kPeerPassword), {u"membership"_s, room});
        EXPECT_TRUE(tessaly::testing::nioPeerSucceeded(result));
        return result.standardOutput.trimmed();
    };
    EXPECT_EQ(membership(), "invite");
    ASSERT_TRUE(tessaly::testing::nioPeerSucceeded(
        nio(peerLocalpart_, QString::fromLatin1(kPeerPassword), {u"join"_s, room})));
    // Joining shows that the invitation can be used and is not just listed.
    EXPECT_EQ(membership(), "join");
    EXPECT_TRUE(holds(serverAccountData("im.veska.social.friends")["accepted_friends"], peerId_.toStdString()));
    EXPECT_TRUE(controller_->isDiaryShared());
}

TEST_F(WallActionsDevserverTest, AConnectWhoseInvitationIsRefusedSaysSoAndRecordsNothing)
{
    const std::string friendsRoom = ensureRoom("friends");
    ASSERT_FALSE(friendsRoom.empty());
    // A homeserver refuses to invite a banned user, which makes the invitation fail while the room
    // itself stays usable.
    awaitTask(client().api()->ban(friendsRoom, peerId_.toStdString()));
    controller_->connectDiary(u"Bình"_s);
    EXPECT_EQ(awaitNotice(), u"Lỗi: Chia sẻ nhật ký chưa hoàn tất (lời mời)"_s);
    // Read as a raw request because a 404 is a right answer here: the record may be absent, or
    // present without the colleague. Another error still fails.
    const tessaly::testing::ProcessResult record =
        nio(ownLocalpart(), QString::fromLatin1(kPassword),
            {u"request"_s, u"GET"_s, u"user/{user_id}/account_data/im.veska.social.friends"_s});
    // None at all is answered 404.
    EXPECT_TRUE(tessaly::testing::nioPeerSucceeded(record) || record.standardError.contains("answered 404"))
        << record.standardError.toStdString();
    // The search runs over the raw text, so it holds whatever shape the record has and also when
    // there is none.
    EXPECT_FALSE(record.standardOutput.contains(peerId_.toUtf8())) << "never recorded as a friend";
    EXPECT_FALSE(controller_->isDiaryShared());
}

TEST_F(WallActionsDevserverTest, AnUploadedCoverIsPublishedAsTheHomeserversPictureAndRemovedAgain)
{
    const QByteArray png = pickable(u"biển.png"_s, Qt::darkBlue);
    QSignalSpy covers(controller_.get(), &WallActionsController::coverChanged);
    controller_->pickCover(false);
    EXPECT_EQ(awaitNotice(), u"✅ Đã cập nhật ảnh bìa thành công!"_s);
    ASSERT_EQ(covers.size(), 1);
    // One address must turn up in three places: the signal, the account data on the server and the
    // value kept locally.
    const QString url = covers.front().front().toString();
    EXPECT_EQ(storedCover(), url);
    EXPECT_EQ(readLegacyProfileText(LegacyProfileText::cover, QString::fromStdString(ownId())), url);
    const QString media = u"/_matrix/media/"_s;
    ASSERT_TRUE(url.startsWith(server_.url().toString()) && url.contains(media)) << url.toStdString();
    const QString mxc = u"mxc://"_s + url.section(u"/download/"_s, 1);
    const tessaly::testing::ProcessResult download =
        nio(peerLocalpart_, QString::fromLatin1(kPeerPassword), {u"download"_s, mxc});
    ASSERT_TRUE(tessaly::testing::nioPeerSucceeded(download));
    // Equal hashes mean the picture arrived byte for byte and was not encoded again.
    EXPECT_EQ(download.standardOutput.trimmed(), platform::crypto::sha256Hex(png).toUtf8()) << "the colleague gets the bytes";

    controller_->removeCover();
    EXPECT_EQ(awaitNotice(), u"Đã gỡ ảnh bìa"_s);
    EXPECT_EQ(storedCover(), QString());
    // Locally the value must be gone altogether; on the server an empty address is enough.
    EXPECT_FALSE(readLegacyProfileText(LegacyProfileText::cover, QString::fromStdString(ownId())));
}

TEST_F(WallActionsDevserverTest, APickedAvatarIsTheProfilePictureWhoseBytesTheColleagueDownloads)
{
    const QByteArray png = pickable(u"chân dung.png"_s, Qt::darkRed);
    controller_->changeAvatar();
    EXPECT_EQ(awaitNotice(), u"✅ Đã cập nhật ảnh đại diện Matrix thành công!"_s);
    // Unlike the cover, which is stored as a download address, the avatar stays an mxc address in
    // the profile and goes to nio as it is.
    const QString avatar = avatarSeenByPeer();
    ASSERT_TRUE(avatar.startsWith(u"mxc://"_s)) << avatar.toStdString();
    const tessaly::testing::ProcessResult download =
        nio(peerLocalpart_, QString::fromLatin1(kPeerPassword), {u"download"_s, avatar});
    ASSERT_TRUE(tessaly::testing::nioPeerSucceeded(download));
    EXPECT_EQ(download.standardOutput.trimmed(), platform::crypto::sha256Hex(png).toUtf8());
}

// Signed in through a relay the test cuts while the devserver holds the upload back.
class SlowUploadRelayTest : public core::SocialRelayTest {
protected:
    // The server holds an upload back for 3000 ms, which leaves time to cut the relay after the
    // action has started and before it can succeed.
    SlowUploadRelayTest() : SocialRelayTest({u"--media-upload-delay-ms"_s, u"3000"_s}) {}
};
using WallPicturesRelayTest = LiveWallActions<SlowUploadRelayTest>;

TEST_F(WallPicturesRelayTest, ACoverWhoseUploadWasCutIsNeitherStoredNorShownAndTheOldOneStays)
{
    // Presets count from zero while their files count from one, so 1 gives "preset-2.jpg".
    controller_->choosePreset(1);
    EXPECT_EQ(awaitNotice(), u"✅ Đã chọn ảnh bìa \"Bình minh Công nghệ\"!"_s);
    const QString preset = storedCover();
    ASSERT_TRUE(preset.contains(u"/preset-2.jpg"_s)) << preset.toStdString();

    pickable(u"núi.png"_s, Qt::darkGreen);
    // Made after the preset was chosen, so that change is not counted and the expected number is
    // zero.
    QSignalSpy covers(controller_.get(), &WallActionsController::coverChanged);
    controller_->pickCover(false);
    // The cut follows pickCover at once and so falls within the delay of the upload.
    relay_->setCut(true);
    EXPECT_EQ(awaitNotice(), u"Lỗi cập nhật ảnh bìa: Mất kết nối, hãy thử lại"_s);
    // The connection is restored before the stored cover is read back.
    relay_->setCut(false);
    EXPECT_EQ(covers.size(), 0);
    // The address is written after a finished upload, so a cut one leaves both the server's value
    // and the local one at the preset.
    EXPECT_EQ(storedCover(), preset) << "the old cover kept";
    EXPECT_EQ(readLegacyProfileText(LegacyProfileText::cover, QString::fromStdString(ownId())), preset);
}

TEST_F(WallPicturesRelayTest, AnAvatarWhoseUploadWasCutSaysSoAndTheProfileKeepsNone)
{
    pickable(u"chân dung.png"_s, Qt::darkRed);
    controller_->changeAvatar();
    relay_->setCut(true);
    // The text is kept first and the relay mended before anything is checked, so the profile is
    // read over a working line.
    const QString shown = awaitNotice();
    relay_->setCut(false);
    // Just the beginning is compared, which leaves the reason after the colon open.
    EXPECT_TRUE(shown.startsWith(u"Không thể cập nhật ảnh đại diện: "_s)) << shown.toStdString();
    // The account had no avatar before, so an empty address shows that the failed upload left
    // nothing in the profile.
    EXPECT_EQ(avatarSeenByPeer(), QString());
}

} // namespace
} // namespace tessaly::features::profile
