/*
 * Loads wall texts and shared groups over a real devserver and compares them with what the server
 * stores. Legacy texts kept on the device are written first, then loadWallProfileTexts merges them
 * with the social profile and, for the own wall, sends missing ones to the server. That write is
 * not awaited by the loader, so the tests poll for it. The groups test uses wall controllers
 * directly, with a second account joining a room through a separate client.
 */
#include "core/social/feed/feed_notifier.h"
#include "features/profile/wall/legacy_profile_keys.h"
#include "features/profile/wall/social_profile_controller.h"
#include "features/profile/wall/wall_profile_loader.h"
#include "tests/core/social/social_devserver_fixture.h"
#include "tests/core/temporary_preferences.h"

#include <QSignalSpy>
#include <QTemporaryDir>

namespace tessaly::features::profile {
namespace {

using core::Json;
using tessaly::testing::awaitTask;

// The wall's loading over the social service signed in to the devserver;
// matrix-nio, signed in as our account, reads what the server holds.
class SocialProfileDevserverTest : public core::SocialDevserverTest {
protected:
    static QString me() { return QString::fromStdString(ownId()); }
    // The social profile as the server holds it.
    Json serverProfile() const { return serverAccountData("im.veska.social.profile"); }
    // Gives an empty string for a missing key, a value of another type or a profile that is not an
    // object, so an unwritten field compares equal to QString().
    static QString text(const Json& json, const char* key)
    {
        return json.is_object() && json.contains(key) && json[key].is_string()
            ? QString::fromStdString(json[key].get<std::string>()) : QString();
    }
    // Another account on the same server, by its full id.
    QString registerPeer(const char* base)
    {
        // The localpart is made unique, so several peers can be registered from the same base
        // name.
        return tessaly::testing::registerPeerAccount(server_.url().toString(),
                                                     QString::fromStdString(tessaly::testing::uniqueLocalpart(base)),
                                                     QStringLiteral("pw-peer"));
    }

    // Legacy texts are written to temporary preferences, apart from those of the user running the
    // tests.
    tessaly::testing::TemporaryPreferences prefs_;
};

TEST_F(SocialProfileDevserverTest, LegacyTextsFillTheGapsAndOnlyTheOwnWallMigratesThemButNeverAFilePath)
{
    QTemporaryDir folder;
    const QString coverFile = folder.filePath(QStringLiteral("cover.jpg"));
    writeLegacyProfileText(LegacyProfileText::bio, me(), QStringLiteral("Kỹ sư dữ liệu"));
    writeLegacyProfileText(LegacyProfileText::workStatus, me(), QStringLiteral("Đang họp"));
    writeLegacyProfileText(LegacyProfileText::cover, me(), coverFile);

    // The second argument says that this is the own wall, which is what permits the migration. The
    // returned texts already hold the legacy values, before the server has them.
    const WallProfileTexts own = awaitTask(loadWallProfileTexts(me(), true));
    EXPECT_EQ(own.bio, QStringLiteral("Kỹ sư dữ liệu"));
    EXPECT_EQ(own.workStatus, QStringLiteral("Đang họp"));
    EXPECT_EQ(own.cover, coverFile);
    // The migration's write is not awaited: the server may have no profile yet.
    ASSERT_TRUE(askedUntil([&] {
        const Json profile = serverAccountDataOnceWritten("im.veska.social.profile").value_or(Json());
        return text(profile, "bio") == QStringLiteral("Kỹ sư dữ liệu") && text(profile, "work_status") == QStringLiteral("Đang họp");
    }));
    // Checked after the other two texts have arrived, so the empty cover is not just a write still
    // on its way.
    EXPECT_EQ(text(serverProfile(), "cover_url"), QString()) << "a local path stays on this device";
    // The loader never removes a legacy key.
    EXPECT_EQ(readLegacyProfileText(LegacyProfileText::bio, me()), QStringLiteral("Kỹ sư dữ liệu"));

    // Once the social profile holds texts, they win over the device's.
    writeLegacyProfileText(LegacyProfileText::bio, me(), QStringLiteral("Cũ"));
    const QString webCover = QStringLiteral("https://covers.orvex.example/presets/2.jpg");
    writeLegacyProfileText(LegacyProfileText::cover, me(), webCover);
    // The server's bio wins over the newer legacy one. The cover still comes from the device,
    // since the server has none: the file path was held back the first time.
    const WallProfileTexts again = awaitTask(loadWallProfileTexts(me(), true));
    EXPECT_EQ(again.bio, QStringLiteral("Kỹ sư dữ liệu"));
    EXPECT_EQ(again.cover, webCover);
    // A web address may leave the device, so this time the cover is migrated too.
    EXPECT_TRUE(askedUntil([&] { return text(serverProfile(), "cover_url") == webCover; }));
}

TEST_F(SocialProfileDevserverTest, AnotherUsersLegacyTextsShowHereAndAreNeverWrittenToOurProfile)
{
    const QString peer = registerPeer("wall-peer");
    ASSERT_FALSE(peer.isEmpty());
    writeLegacyProfileText(LegacyProfileText::bio, peer, QStringLiteral("Bạn đồng nghiệp"));
    writeLegacyProfileText(LegacyProfileText::workStatus, peer, QStringLiteral("Nghỉ phép"));
    // Loaded as another user's wall: the legacy texts fill the gaps for display but must not be
    // sent anywhere.
    const WallProfileTexts texts = awaitTask(loadWallProfileTexts(peer, false));
    EXPECT_EQ(texts.bio, QStringLiteral("Bạn đồng nghiệp"));
    EXPECT_EQ(texts.workStatus, QStringLiteral("Nghỉ phép"));
    // Our own save goes through the same serial chain: once it is there, no migration was queued before it.
    awaitTask(social().saveUserBio(QStringLiteral("Của tôi")));
    const Json profile = serverProfile();
    EXPECT_EQ(text(profile, "bio"), QStringLiteral("Của tôi"));
    // The bio alone could not prove it, as the save would overwrite a migrated one. A migrated
    // work status would still be here.
    EXPECT_EQ(text(profile, "work_status"), QString());
}

TEST_F(SocialProfileDevserverTest, SharedGroupsCountOnlyGroupsTheViewedUserJoinedOnceTheirMembersArrive)
{
    // The localpart is kept apart from the full id because the peer's client has to sign in with
    // it below.
    const std::string peerLocal = tessaly::testing::uniqueLocalpart("wall-member");
    const QString peer = tessaly::testing::registerPeerAccount(server_.url().toString(), QString::fromStdString(peerLocal),
                                                               QStringLiteral("pw-peer"));
    const QString stranger = registerPeer("wall-stranger");
    ASSERT_FALSE(peer.isEmpty());
    ASSERT_FALSE(stranger.isEmpty());
    const QString shared = createRoom("Nhóm dự án");
    // A room the peer is not in. It must be missing from the peer's wall and still count on the
    // own one.
    createRoom("Nhóm riêng");
    awaitTask(client().api()->invite(shared.toStdString(), peer.toStdString()));
    // The invitation is not enough: the peer has to accept it with its own client before the group
    // counts as shared.
    ASSERT_TRUE(tessaly::testing::nioPeerSucceeded(tessaly::testing::runNioPeer(
        {QStringLiteral("join"), server_.url().toString(), QString::fromStdString(peerLocal), QStringLiteral("pw-peer"), shared})));

    platform::ProviderContainer providers;
    SocialProfileController peerWall(providers);
    peerWall.setUserId(peer);
    SocialProfileController strangerWall(providers);
    strangerWall.setUserId(stranger);
    SocialProfileController ownWall(providers);
    // An empty user id selects the own wall.
    ownWall.setUserId(QString());
    ASSERT_FALSE(peerWall.isMe());
    ASSERT_TRUE(ownWall.isMe());

    // Membership arrives after the wall is opened, so the list may start out empty. The condition
    // is looked at again as the controller reports changes, until the one shared room is listed.
    EXPECT_TRUE(tessaly::testing::waitUntil(&peerWall, &SocialProfileController::changed, [&] {
        const QVariantList groups = peerWall.sharedGroups();
        return groups.size() == 1 && groups[0].toMap().value(QStringLiteral("roomId")).toString() == shared;
    }));
    EXPECT_EQ(peerWall.sharedGroupCount(), 1);
    // Read after the peer's list is filled. The stranger joined neither room, so nothing may be
    // listed here.
    EXPECT_TRUE(strangerWall.sharedGroups().isEmpty());
    EXPECT_EQ(ownWall.sharedGroupCount(), 2) << "the own wall lists every joined group";
    // The room id is percent-encoded as a path segment, because its exclamation mark and colon are
    // not kept as they are.
    EXPECT_EQ(peerWall.sharedGroups()[0].toMap().value(QStringLiteral("chatPath")).toString(),
              QStringLiteral("/chats/") + QString::fromLatin1(QUrl::toPercentEncoding(shared)));
}

} // namespace
} // namespace tessaly::features::profile
