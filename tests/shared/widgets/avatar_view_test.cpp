/*
 * Shows avatars in a real QML window and checks what is visible, which pictures are requested and
 * what is drawn. The image's status number drives most tests: 0 when there is nothing to load, 2
 * when the picture is ready and 3 when loading failed. Pictures come from a local server whose
 * request log shows whether a download took place, and a hand-advanced clock steps through the
 * fades.
 */
#include "picture_server.h"
#include "tests/core/run_until.h"
#include "tests/support/manual_animation_driver.h"
#include "widgets_view_fixture.h"

#include <cmath>

namespace tessaly::widgets {
namespace {

using testing::PictureServer;

class AvatarViewTest : public testing::WidgetsViewFixture {
protected:
    PictureServer pictures_;
};

TEST_F(AvatarViewTest, ShowsInitialsOrThePersonIconAndStartsNoDownloadForABlankAddress)
{
    show(QStringLiteral("Row { VeskaAvatar { objectName: 'named'; size: 40; name: 'alpha beta gamma' }"
                        " VeskaAvatar { objectName: 'blank'; size: 40; avatarUrl: '   ' }"
                        " VeskaAvatar { objectName: 'own'; size: 40; name: 'An';"
                        "  placeholder: Component { Rectangle { objectName: 'own-placeholder'; color: 'gold' } } } }"));
    auto* initials = descendant(item("named"), "avatar-initials");
    ASSERT_TRUE(initials);
    // Initials come from the first and the last word; the middle one is skipped.
    EXPECT_EQ(prop(initials, "text").toString(), QStringLiteral("AG"));
    EXPECT_TRUE(initials->isVisible());
    EXPECT_FALSE(descendant(item("named"), "avatar-person-icon")->isVisible());

    auto* blank = item("blank");
    // An address of spaces alone counts as no address, so the image stays idle and, with no name
    // either, the person icon shows.
    EXPECT_EQ(prop(descendant(blank, "avatar-image"), "status").toInt(), 0);
    EXPECT_FALSE(descendant(blank, "avatar-initials")->isVisible());
    EXPECT_TRUE(descendant(blank, "avatar-person-icon")->isVisible());

    EXPECT_TRUE(descendant(item("own"), "own-placeholder"));
    // The avatar has a name, yet its own placeholder takes the place of the initials altogether:
    // they are absent, not just hidden.
    EXPECT_TRUE(descendants(item("own"), QStringLiteral("avatar-initials")).isEmpty());
    EXPECT_TRUE(pictures_.requests().isEmpty());
}

TEST_F(AvatarViewTest, DotAndMarkerFollowPresenceAvailabilityAndSize)
{
    show(QStringLiteral(
        "Row { VeskaAvatar { objectName: 'offline'; size: 40; name: 'An'; showPresence: true }"
        " VeskaAvatar { objectName: 'member'; size: 40; showPresence: true; presenceKind: Presence.MembershipOverride }"
        " VeskaAvatar { objectName: 'small'; size: 38; showPresence: true; isInactive: true }"
        " VeskaAvatar { objectName: 'large'; size: 40; availability: Availability.Deactivated } }"));
    const auto dot = [&](const char* avatar) { return descendant(item(avatar), "veska-avatar-presence-dot"); };
    const auto marker = [&](const char* avatar) { return descendant(item(avatar), "veska-avatar-unavailable-marker"); };
    ASSERT_TRUE(dot("offline")->isVisible());
    // No presence kind was given, so the avatar counts as offline and gets the offline colour,
    // written here as 0xAARRGGBB.
    EXPECT_EQ(prop(dot("offline"), "color").value<QColor>().rgba(), 0xFF64748Bu);
    EXPECT_EQ(prop(dot("offline"), "Accessible.name").toString(), QStringLiteral("Không trực tuyến"));
    EXPECT_DOUBLE_EQ(dot("offline")->width(), 12);
    // A membership override hides the dot although showPresence is set.
    EXPECT_FALSE(dot("member")->isVisible());
    EXPECT_FALSE(dot("small")->isVisible());
    // At 38 an inactive avatar has no marker, while at 40 a deactivated one does, without asking
    // for presence.
    EXPECT_FALSE(marker("small")->isVisible());
    EXPECT_TRUE(marker("large")->isVisible());
    EXPECT_EQ(prop(marker("large"), "Accessible.name").toString(), QStringLiteral("Tài khoản hiện không hoạt động"));
}

TEST_F(AvatarViewTest, LoadsItsPictureFadingInAndAppearsAtOnceWhenCached)
{
    testing::ManualAnimationDriver clock;
    show(QStringLiteral("Row { VeskaAvatar { objectName: 'first'; size: 40; name: 'An'; avatarUrl: '%1' } }")
             .arg(pictures_.url("blue")));
    auto* picture = descendant(item("first"), "avatar-image");
    ASSERT_TRUE(testing::runUntil([&] { return prop(picture, "status").toInt() == 2; }));
    EXPECT_FALSE(prop(picture, "fromCache").toBool());
    // The target is in device pixels and rounded up, so the picture is never decoded too small: at
    // a ratio of 1.33, 40 gives 53.2 and so 54.
    EXPECT_EQ(prop(picture, "targetSize").toInt(), int(std::ceil(40 * view_.window().effectiveDevicePixelRatio())));
    // The picture eases in over 500 ms while the placeholder eases out over 1,000 ms.
    clock.advanceBy(250);
    EXPECT_GT(picture->opacity(), 0.0);
    // Half of the 500 ms is over, but the easing starts slowly; a linear fade would stand at 0.5
    // here.
    EXPECT_LT(picture->opacity(), 0.5);
    clock.advanceBy(260);
    EXPECT_EQ(picture->opacity(), 1.0);
    auto* placeholder = descendant(item("first"), "avatar-placeholder");
    // 510 ms in, the picture is complete while the placeholder is only about halfway through its
    // 1,000 ms.
    EXPECT_GT(placeholder->opacity(), 0.0);
    clock.advanceBy(500);
    EXPECT_EQ(placeholder->opacity(), 0.0);
    const QImage frame = view_.window().grabWindow();
    EXPECT_EQ(frame.pixelColor(picture->mapToScene(QPointF(20, 20)).toPoint()).rgb(), PictureServer::blue.rgb());
    // Cut to a circle: the corner shows what is behind.
    EXPECT_NE(frame.pixelColor(picture->mapToScene(QPointF(1, 1)).toPoint()).rgb(), PictureServer::blue.rgb());

    // The same address at the same size comes from memory without a fade.
    show(QStringLiteral("VeskaAvatar { size: 40; avatarUrl: '%1' }").arg(pictures_.url("blue")));
    auto* again = descendant(page_, "avatar-image");
    // There is no wait before this check: a picture held in memory has to be ready by the time
    // show returns.
    EXPECT_EQ(prop(again, "status").toInt(), 2);
    EXPECT_TRUE(prop(again, "fromCache").toBool());
    EXPECT_EQ(again->opacity(), 1.0);
    EXPECT_EQ(pictures_.requests().size(), 1);
}

TEST_F(AvatarViewTest, APeersOwnWebAddressGivesThePlaceholderAndNoRequest)
{
    // The peer would answer with a valid picture, so a missing one below means it was refused, not
    // that a download failed.
    testing::StubHttpServer peer([](const testing::StubRequest&) -> std::optional<testing::StubResponse> {
        return testing::StubResponse{.body = testing::pngBytes({8, 8}, PictureServer::blue),
                                     .contentType = "image/png"};
    });
    const auto on = [](const QUrl& server, const char* path) { return server.resolved(QUrl(QLatin1String(path))); };
    const QUrl homeserver(pictures_.url("blue"));
    // In turn: a foreign host, a foreign host with the homeserver's media path, the homeserver
    // with a path outside its media, and another scheme. Neither the right host nor the right path
    // is enough alone.
    const QStringList refused{on(peer.url(), "/a.png").toString(),
                              on(peer.url(), "/_matrix/media/r0/download/pictures/blue").toString(),
                              on(homeserver, "/blue.png").toString(), QStringLiteral("ftp://127.0.0.1/a.png")};
    QString row = QStringLiteral("Row { VeskaAvatar { objectName: 'ours'; size: 40; avatarUrl: '%1' }")
                      .arg(pictures_.url("blue"));
    for (qsizetype i = 0; i < refused.size(); ++i)
        row += QStringLiteral(" VeskaAvatar { objectName: 'peer%1'; size: 40; name: 'An'; avatarUrl: '%2' }")
                   .arg(i)
                   .arg(refused.at(i));
    show(row + QStringLiteral(" }"));
    // Waiting for the accepted picture gives the refused avatars beside it the time in which a
    // request of theirs would show up.
    ASSERT_TRUE(testing::runUntil([&] { return prop(descendant(item("ours"), "avatar-image"), "status").toInt() == 2; }));
    for (qsizetype i = 0; i < refused.size(); ++i) {
        auto* avatar = item(QStringLiteral("peer%1").arg(i).toLatin1().constData());
        EXPECT_EQ(prop(descendant(avatar, "avatar-image"), "status").toInt(), 0) << refused.at(i).toStdString();
        EXPECT_TRUE(descendant(avatar, "avatar-initials")->isVisible());
    }
    EXPECT_TRUE(peer.requests().isEmpty());
    // The one request is for the accepted picture; a request for the refused homeserver address
    // would be counted here, not by the peer.
    EXPECT_EQ(pictures_.requests().size(), 1);
}

TEST_F(AvatarViewTest, AFailedPictureLeavesThePlaceholderAndIsTriedAgainNextTime)
{
    const QString body = QStringLiteral("VeskaAvatar { size: 40; name: 'An'; avatarUrl: '%1' }")
                             .arg(pictures_.url("missing"));
    show(body);
    auto* picture = descendant(page_, "avatar-image");
    ASSERT_TRUE(testing::runUntil([&] { return prop(picture, "status").toInt() == 3; }));
    EXPECT_EQ(descendant(page_, "avatar-placeholder")->opacity(), 1.0);
    EXPECT_TRUE(descendant(page_, "avatar-initials")->isVisible());

    show(body);
    // The second show built a new avatar, so the image is looked up again instead of using the
    // earlier pointer.
    picture = descendant(page_, "avatar-image");
    ASSERT_TRUE(testing::runUntil([&] { return prop(picture, "status").toInt() == 3; }));
    // Two requests mean the failure was not remembered.
    EXPECT_EQ(pictures_.requests().size(), 2);
}

} // namespace
} // namespace tessaly::widgets
