#include "core/feed/feed_notifier.h"
#include "features/profile/wall/social_profile_controller.h"
#include "tests/core/matrix/social/social_devserver_fixture.h"
#include "tests/features/chat/qml_scene_fixture.h"
#include "tests/features/profile/wall_actions_scene.h"
#include "tests/support/png_bytes.h"

#include <QQuickItem>

namespace tessaly::features::profile {
namespace {

using tessaly::testing::awaitTask;

// The wall offscreen, signed in to the devserver with the feed and the
// social service of the app; a colleague's profile is set through matrix-nio.
class SocialProfileWallScene : public chat::QmlSceneFixtureOver<core::SocialDevserverTest> {
protected:
    SocialProfileWallScene() : chat::QmlSceneFixtureOver<core::SocialDevserverTest>(QSize(1100, 900)) {}

    void showWall(const QString& userId)
    {
        delete scene_;
        scene_ = nullptr;
        ASSERT_TRUE(view_.resizeAndWait(QSize(1100, 900)));
        show(QStringLiteral("import Tessaly.Profile\nSocialProfileScreen { objectName: \"page\"; anchors.fill: parent }"),
             {{QStringLiteral("userId"), userId}});
    }
    SocialProfileController* wall()
    {
        return item(QStringLiteral("page"))->property("wall").value<SocialProfileController*>();
    }
    // Both layouts, for a person to look at.
    void shootBoth(const QString& name)
    {
        ASSERT_TRUE(view_.resizeAndWait(QSize(1100, 900)));
        scene_->setSize(view_.window().size());
        settle();
        shoot(name + QStringLiteral("-wide"));
        ASSERT_TRUE(view_.resizeAndWait(QSize(600, 900)));
        scene_->setSize(view_.window().size());
        settle();
        shoot(name + QStringLiteral("-narrow"));
    }

    CoverPhotoServer covers_;
};

TEST_F(SocialProfileWallScene, TheOwnWallListsItsPostAndAColleaguesAvatarOpensFromTheHomeserver)
{
    awaitTask(session().updateDisplayName(QStringLiteral("Lê Văn An - NV1 - Phòng Kỹ thuật")));
    core::FeedNotifier& feed = providers_.read(core::feedProvider);
    awaitTask(feed.createPost(QStringLiteral("Xin chào cả nhà từ tường cá nhân"), true));

    showWall(QString());
    ASSERT_TRUE(until([&] { return wall()->wallPostCount() == 1 && wall()->displayName().startsWith(u"Lê Văn An"); }));
    const QString postId = wall()->wallPostIds().first();
    EXPECT_TRUE(until([&] { return shown(find(QStringLiteral("profile_post_desktop_") + postId, scene_)); }));
    EXPECT_TRUE(shown(item(QStringLiteral("wallEmployeeChip"))));
    EXPECT_EQ(text(QStringLiteral("wallEmployeeChip")), QStringLiteral("NV1 • Phòng Kỹ thuật"));
    shootBoth(QStringLiteral("wall-own"));

    const std::string peerLocal = tessaly::testing::uniqueLocalpart("binh");
    const QString peer = tessaly::testing::registerPeerAccount(server_.url().toString(), QString::fromStdString(peerLocal),
                                                               QStringLiteral("pw-peer"));
    ASSERT_FALSE(peer.isEmpty());
    const QString mxc = awaitTask(session().uploadFile(tessaly::testing::pngBytes(QSize(64, 64), Qt::darkCyan),
                                                       QStringLiteral("avatar.png")));
    for (const auto& [field, value] : {std::pair{"avatar_url", mxc}, std::pair{"displayname", QStringLiteral("Trần Bình")}}) {
        ASSERT_TRUE(tessaly::testing::nioPeerSucceeded(tessaly::testing::runNioPeer(
            {QStringLiteral("request"), server_.url().toString(), QString::fromStdString(peerLocal), QStringLiteral("pw-peer"),
             QStringLiteral("PUT"), QStringLiteral("profile/{user_id}/") + QLatin1String(field), QStringLiteral("--body"),
             QStringLiteral("{\"%1\": \"%2\"}").arg(QLatin1String(field), value)})));
    }

    showWall(peer);
    // The profile gives the avatar as its download address at our homeserver.
    const QString download = session().mxcToHttpUrl(mxc);
    ASSERT_TRUE(until([&] { return wall()->displayName() == QStringLiteral("Trần Bình") && wall()->avatarUrl() == download; }))
        << wall()->displayName().toStdString() << " " << wall()->avatarUrl().toStdString();
    EXPECT_TRUE(until([&] { return !wall()->feedLoading(); }));
    EXPECT_EQ(text(QStringLiteral("wallDesktopEmptyTitle")), QStringLiteral("Trần Bình chưa có bài viết công khai nào"));
    // The picture, once it has faded in over the initials.
    QQuickItem* initials = find(QStringLiteral("avatar-placeholder"), item(QStringLiteral("wallAvatar")));
    EXPECT_TRUE(until([&] { return item(QStringLiteral("wallAvatar"))->property("pictureShown").toBool() && initials->opacity() == 0; }));
    shootBoth(QStringLiteral("wall-other"));

    QMetaObject::invokeMethod(item(QStringLiteral("page")), "openViewer", Q_ARG(QVariant, wall()->avatarUrl()));
    QObject* viewer = popup(QStringLiteral("wallImageViewer"));
    ASSERT_TRUE(until([&] { return viewer->property("shown").toBool(); })) << "the avatar is downloaded from the homeserver";
    EXPECT_EQ(viewer->property("source").toString(), download);
    EXPECT_TRUE(viewer->property("source").toString().startsWith(server_.url().toString()));
    shoot(QStringLiteral("wall-other-avatar-viewer"));
}

} // namespace
} // namespace tessaly::features::profile
