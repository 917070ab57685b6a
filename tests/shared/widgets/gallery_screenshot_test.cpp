/*
 * Lays out much of the widget kit on one page and saves a picture of it in the light and the dark
 * theme. The avatar picture comes from a local test server, while a manual clock sets how far
 * animations and the toast have come. The order matters: the picture must be loaded and the toast
 * shown before the themes are switched and the frames grabbed. Besides writing the files, it
 * checks that each frame has its theme's background and that the two differ.
 */
#include "core/providers/theme_provider.h"
#include "picture_server.h"
#include "shared/widgets/feedback/veska_toast.h"
#include "tests/core/run_until.h"
#include "tests/support/await_task.h"
#include "tests/support/manual_animation_driver.h"
#include "widgets_view_fixture.h"

#include <QDir>

namespace tessaly::widgets {
namespace {

// The kit laid out once, saved in both themes for a person to look at.
constexpr auto kGallery = R"(
Rectangle {
  width: 760; height: 560; color: Theme.background
  Column { x: 24; y: 96; width: 340; spacing: 14
    Row { spacing: 12
      VeskaAvatar { size: 44; name: 'Lê Văn An'; showPresence: true; presenceKind: Presence.Online }
      VeskaAvatar { size: 44; showPresence: true }
      VeskaAvatar { size: 44; name: 'Bình'; availability: Availability.Unavailable }
      VeskaAvatar { objectName: 'loaded'; size: 44; avatarUrl: '%1'; showPresence: true; presenceKind: Presence.Away } }
    PresenceIndicator { presenceKind: Presence.Online; textColor: Theme.textPrimary }
    PresenceIndicator { presenceKind: Presence.Offline; lastActive: new Date(Date.now() - 5400000); textColor: Theme.textPrimary }
    MemberStatusIndicator { membership: Membership.Invited }
    Row { spacing: 8; PeerAvailabilityBadge { status: Availability.Unavailable }
      SenderAccountStatusBadge { label: 'Đã khóa' } SenderAccountStatusBadge { label: 'Đã rời phòng' } }
    TypingIndicator { dotColor: Theme.textSecondary }
    Row { spacing: 8
      VeskaButton { text: 'Tiếp tục'; pressedAction: () => {} }
      VeskaButton { text: 'Tắt' }
      VeskaButton { text: 'Viền'; variant: VeskaButton.Outline; pressedAction: () => {} } }
    PostItemSkeleton { width: 340 } }
  Column { x: 392; y: 96; width: 344; spacing: 12
    VeskaAppBar { width: parent.width; title: 'Danh bạ' }
    VeskanLogo { size: 72 }
    ContactPhoneItemWidget { width: parent.width; value: '0901 234 567'; label: 'Di động' }
    ContactEmailItemWidget { width: parent.width; value: 'an@example.vn' }
    ContactAddressItemWidget { width: parent.width; value: '12 Lê Lợi, Quận 1, Thành phố Hồ Chí Minh' } }
})";

class GalleryScreenshotTest : public testing::WidgetsViewFixture {
protected:
    // Held by the fixture, so the server keeps answering for as long as the test runs.
    testing::PictureServer pictures_;
};

TEST_F(GalleryScreenshotTest, SavesTheKitInBothThemes)
{
    testing::ManualAnimationDriver clock;
    // The template holds Vietnamese text, hence fromUtf8(). Its only place marker is the avatar's
    // address, which arg() fills in.
    show(QString::fromUtf8(kGallery).arg(pictures_.url("blue")));
    auto* loaded = descendant(item("loaded"), "avatar-image");
    // Loading goes through the event loop and not through the manual clock, so it has to be waited
    // for. Without this the saved pictures could lack the avatar.
    ASSERT_TRUE(testing::runUntil([&] { return prop(loaded, "status").toInt() == 2; }));
    clock.advanceBy(1100);
    auto& toast = *view_.engine().singletonInstance<VeskaToast*>(qmlTypeId("Tessaly.Widgets", 1, 0, "VeskaToast"));
    toast.show(page_, QStringLiteral("Đã sao chép liên kết"), QStringLiteral("copy"));
    // Longer than the toast's slide-in. With 300 ms more per theme the second picture is taken at
    // 900 ms, well within the display time, so the toast is in both.
    clock.advanceBy(300);

    auto& modes = providers_.read(core::themeModeProvider);
    const QString folder = QStringLiteral(TESSALY_SCREENSHOT_DIR);
    // Creates missing parent folders too, and does no harm if the folder exists.
    QDir().mkpath(folder);
    QList<QRgb> backgrounds;
    for (const auto& [mode, name] : {std::pair{core::ThemeMode::light, "widgets_light.png"},
                                     std::pair{core::ThemeMode::dark, "widgets_dark.png"}}) {
        // The change of theme is a task; it is awaited so that the frame is not grabbed under the
        // previous mode.
        testing::awaitTask(modes.setThemeMode(mode));
        clock.advanceBy(300);
        // Cuts the frame to the gallery's 760 by 560, leaving out the rest of the window.
        const QImage shot = view_.window().grabWindow().copy(0, 0, 760, 560);
        const QString path = folder + QLatin1Char('/') + QString::fromLatin1(name);
        ASSERT_TRUE(shot.save(path)) << path.toStdString();
        // The columns start at x 24 and y 96, so this corner pixel shows bare background.
        EXPECT_EQ(shot.pixelColor(4, 4), prop(page_, "color").value<QColor>()) << name;
        backgrounds << shot.pixel(4, 4);
    }
    // Each frame matching its own page colour would also hold if the theme never changed; this
    // comparison rules that out.
    EXPECT_NE(backgrounds.at(0), backgrounds.at(1));
}

} // namespace
} // namespace tessaly::widgets
