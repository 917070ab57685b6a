#include "core/providers/theme_provider.h"
#include "tests/features/profile/social_profile_scene.h"
#include "tests/support/await_task.h"
#include "tests/support/manual_animation_driver.h"

#include <QQmlEngine>

namespace tessaly::features::profile {
namespace {

using namespace Qt::StringLiterals;

// The wall at a window width of the test's parameter: both layouts, and the
// wide one at its narrowest and at the usual desktop width.
class WallFrame : public SocialProfileScene, public ::testing::WithParamInterface<int> {
protected:
    // As tall as a desktop window: the wall is taller than the view.
    WallFrame() : SocialProfileScene(GetParam(), 900) {}

    QList<core::PostDto> manyPosts()
    {
        QList<core::PostDto> posts;
        for (int i = 0; i < 30; ++i)
            posts << post(u"$p%1"_s.arg(i), kBob);
        return posts;
    }
    // Where an item's top is in the wall's list, which fills the window.
    double topInList(QQuickItem* shown) { return shown->mapToItem(item(u"wallList"_s), QPointF(0, 0)).y(); }
    QObject* theme() { return view_.engine().singletonInstance<QObject*>(qmlTypeId("Tessaly.App", 1, 0, "Theme")); }
};

TEST_P(WallFrame, TheWallOpensAtItsTopWithTheCoverInViewWhileItsHeaderGrows)
{
    // Sized only once made, as a page pushed in the app: it starts narrow and
    // empty, then the header grows above the wide posts' block.
    show(u"import Tessaly.Profile\nSocialProfileScreen { objectName: \"page\" }"_s, {{u"userId"_s, kBob}});
    setFeed(manyPosts());
    QQuickItem* list = item(u"wallList"_s);
    QQuickItem* header = list->property("headerItem").value<QQuickItem*>();
    ASSERT_NE(header, nullptr);
    EXPECT_DOUBLE_EQ(topInList(header), 0);
    EXPECT_DOUBLE_EQ(list->property("contentY").toDouble(), list->property("originY").toDouble());
    EXPECT_GE(topInList(item(u"wallCover"_s)), 0);

    // The profile arrives: a longer bio makes the header taller.
    const double before = header->height();
    wall()->setLocalBio(u"Một dòng giới thiệu dài. "_s.repeated(40));
    settle();
    ASSERT_GT(header->height(), before);
    EXPECT_DOUBLE_EQ(topInList(header), 0);
    EXPECT_GE(topInList(item(u"wallCover"_s)), 0);
}

TEST_P(WallFrame, TheOptionsMenuStaysInsideTheWindowWithLabelsThatShowInEitherTheme)
{
    showWall(kBob);
    setFeed(manyPosts());
    // The colours ease over to a new theme on a clock the test moves.
    tessaly::testing::ManualAnimationDriver clock;
    auto& modes = providers_.read(core::themeModeProvider);
    for (const core::ThemeMode mode : {core::ThemeMode::dark, core::ThemeMode::light}) {
        SCOPED_TRACE(mode == core::ThemeMode::dark ? "dark" : "light");
        tessaly::testing::awaitTask(modes.setThemeMode(mode));
        clock.advanceBy(1000);
        settle();
        ASSERT_EQ(theme()->property("isDark").toBool(), mode == core::ThemeMode::dark);

        click(item(u"wallOptions"_s));
        QObject* menu = popup(u"wallOptionsMenu"_s);
        ASSERT_TRUE(until([&] { return menu->property("opened").toBool(); }));
        auto* background = menu->property("background").value<QQuickItem*>();
        ASSERT_NE(background, nullptr);
        const QRectF inWindow = background->mapRectToScene(QRectF(0, 0, background->width(), background->height()));
        EXPECT_GE(inWindow.left(), 0);
        EXPECT_LE(inWindow.right(), GetParam());

        // The longest label, whole within the menu.
        QQuickItem* label = find(u"wallOptionLabel"_s, find(u"friend_sharing"_s, contentOf(menu)));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->property("text").toString(), u"Kết bạn Nhật ký riêng tư"_s);
        const QRectF labelInWindow = label->mapRectToScene(QRectF(0, 0, label->width(), label->height()));
        EXPECT_LE(labelInWindow.right(), inWindow.right());
        EXPECT_GE(label->width(), label->property("implicitWidth").toDouble()) << "not elided";
        const QColor ink = label->property("color").value<QColor>();
        const QColor paper = background->property("color").value<QColor>();
        EXPECT_GT(std::abs(ink.lightness() - paper.lightness()), 100)
            << ink.name().toStdString() << " on " << paper.name().toStdString();
        QMetaObject::invokeMethod(menu, "close");
        ASSERT_TRUE(until([&] { return !menu->property("visible").toBool(); }));
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, WallFrame, ::testing::Values(899, 900, 1280));

} // namespace
} // namespace tessaly::features::profile
