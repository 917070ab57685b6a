/*
 * Checks the general controls by showing small QML pages and reading back item properties, drawn
 * text or frame counts. Expected theme colours come from the Theme singleton of the same engine
 * that runs the page, so they follow the palette in use. User actions go through real clicks and
 * key presses, and their effect is read from counters or state on the page. The caret test alone
 * swaps in a manual clock, and it also watches real time to prove that a resting window stays
 * idle.
 */
#include "widgets_view_fixture.h"

#include "tests/support/drawn_labels.h"
#include "tests/support/manual_animation_driver.h"
#include "tests/support/view_shots.h"

#include <QSignalSpy>

namespace tessaly::widgets {
namespace {

class ControlsViewTest : public testing::WidgetsViewFixture {
protected:
    QColor themeColor(const char* name)
    {
        // The singleton is fetched from the view's own engine because each QML engine has its own
        // instance. A property name the theme lacks gives an invalid colour.
        QObject* theme = view_.engine().singletonInstance<QObject*>(qmlTypeId("Tessaly.App", 1, 0, "Theme"));
        return theme->property(name).value<QColor>();
    }
};

TEST_F(ControlsViewTest, APrimaryButtonWithoutAnActionIsDisabledAtHalfAndSeventyPercent)
{
    // The first button has no pressedAction, which is what disables it; the second counts its
    // presses on the Column.
    show(QStringLiteral("Column { property int pressed: 0\n"
                        " VeskaButton { objectName: 'off'; text: 'Tắt' }\n"
                        " VeskaButton { objectName: 'on'; text: 'Bật'; pressedAction: () => parent.pressed++ } }"));
    const QColor primary = themeColor("primary");
    auto* off = item("off");
    EXPECT_FALSE(off->isEnabled());
    EXPECT_DOUBLE_EQ(off->height(), 56);
    const QColor offBackground = prop(descendant(off, "veskaButtonBackground"), "color").value<QColor>();
    // rgb() leaves out the alpha, so the colour and its opacity are checked apart. The opacity
    // needs a tolerance because a stored channel cannot hold each fraction exactly: in 8 bits, a
    // half becomes 128/255, about 0.502.
    EXPECT_EQ(offBackground.rgb(), primary.rgb());
    EXPECT_NEAR(offBackground.alphaF(), 0.5, 0.01);
    const QColor offLabel = prop(descendant(off, "veskaButtonLabel"), "color").value<QColor>();
    EXPECT_EQ(offLabel.rgb(), QColor(Qt::white).rgb());
    EXPECT_NEAR(offLabel.alphaF(), 0.7, 0.01);
    // Half of the height of 56, which makes the ends full semicircles.
    EXPECT_DOUBLE_EQ(prop(descendant(off, "veskaButtonBackground"), "radius").toDouble(), 28);

    auto* on = item("on");
    EXPECT_EQ(prop(descendant(on, "veskaButtonBackground"), "color").value<QColor>(), primary);
    // Both buttons are clicked, so a count of one shows that the disabled one ignored its click.
    click(off);
    click(on);
    EXPECT_EQ(prop(page_, "pressed").toInt(), 1);
}

TEST_F(ControlsViewTest, EachVariantHasItsOwnBackgroundForegroundAndOutline)
{
    // Each button gets an empty action; without one it would be disabled and its colours dimmed.
    show(QStringLiteral("Column {\n"
                        " VeskaButton { objectName: 'secondary'; text: 'a'; variant: VeskaButton.Secondary; pressedAction: () => {} }\n"
                        " VeskaButton { objectName: 'text'; text: 'b'; variant: VeskaButton.Text; pressedAction: () => {} }\n"
                        " VeskaButton { objectName: 'outline'; text: 'c'; variant: VeskaButton.Outline; pressedAction: () => {}"
                        "  iconName: 'send' } }"));
    const QColor primary = themeColor("primary");
    const auto background = [&](const char* name) { return descendant(item(name), "veskaButtonBackground"); };
    const auto label = [&](const char* name) {
        return prop(descendant(item(name), "veskaButtonLabel"), "color").value<QColor>();
    };
    EXPECT_EQ(prop(background("secondary"), "color").value<QColor>().rgba(), 0xFF1C2E24u);
    EXPECT_EQ(label("secondary").rgba(), 0xFFFFFFFFu);
    // Only the alpha matters here: a fully transparent background shows nothing, whatever its
    // other channels hold.
    EXPECT_EQ(prop(background("text"), "color").value<QColor>().alpha(), 0);
    // Labels on the page take the accent's text form, which reads on the dark surfaces.
    EXPECT_EQ(label("text"), themeColor("accentText"));
    EXPECT_EQ(label("outline"), themeColor("accentText"));
    EXPECT_EQ(prop(background("outline"), "border.width").toInt(), 1);
    EXPECT_EQ(prop(background("outline"), "border.color").value<QColor>(), primary);
    EXPECT_EQ(prop(background("text"), "border.width").toInt(), 0);
}

TEST_F(ControlsViewTest, TheAppBarHasABackButtonOnlyAboveTheFirstRoute)
{
    // Both routes are made from the same component, so a difference in the back button can come
    // only from the place in the stack. StackView.Immediate skips the transition, so the test need
    // not wait for one.
    show(QStringLiteral("import QtQuick.Controls\nStackView { objectName: 'nav'; width: 400; height: 300; initialItem: page\n"
                        " function pushPage() { push(page, {}, StackView.Immediate) }\n"
                        " Component { id: page; Item { VeskaAppBar { width: 400; title: 'Trang' } } } }"));
    auto* nav = page_;
    // The covered page stays in the tree with its own app bar, and StackView hides it. Counting
    // visible buttons therefore looks at the top page alone.
    const auto backButtons = [&] {
        QList<QQuickItem*> visible;
        for (auto* back : descendants(nav, QStringLiteral("appBarBack")))
            if (back->isVisible())
                visible << back;
        return visible;
    };
    EXPECT_TRUE(backButtons().isEmpty());
    QMetaObject::invokeMethod(nav, "pushPage");
    ASSERT_EQ(prop(nav, "depth").toInt(), 2);
    ASSERT_EQ(backButtons().size(), 1);
    click(backButtons().front());
    // The button popped the route by itself; the snippet has no handler for it.
    EXPECT_EQ(prop(nav, "depth").toInt(), 1);
}

TEST_F(ControlsViewTest, TheLogoFallsBackToTheLogoAssetInTheSameTile)
{
    // The first logo keeps its default source, while the second names an asset that does not
    // exist, to force the fallback.
    show(QStringLiteral("Row { VeskanLogo { objectName: 'app'; size: 80 }"
                        " VeskanLogo { objectName: 'missing'; size: 80; source: ':/assets/images/none.png' } }"));
    EXPECT_EQ(prop(descendant(item("app"), "logoImage"), "shownSource").toString(),
              QStringLiteral(":/assets/images/app_icon.png"));
    auto* fallback = descendant(item("missing"), "logoImage");
    EXPECT_EQ(prop(fallback, "shownSource").toString(), QStringLiteral(":/assets/images/logo.png"));
    // The inset is 8 % of the size on each side: 80 - 2 * 6.4 = 67.2. The radius is 16 % of the
    // size, 12.8. Both derive from the tile's size and not from the picture.
    EXPECT_DOUBLE_EQ(fallback->width(), 80 - 2 * 0.08 * 80);
    EXPECT_DOUBLE_EQ(prop(fallback, "radius").toDouble(), 0.16 * 80);
}

TEST_F(ControlsViewTest, TheSkeletonStacksItsPartsAndDisposeOnUnmountRunsOnce)
{
    show(QStringLiteral("Item { width: 400; height: 600; property int disposed: 0\n"
                        " PostItemSkeleton { objectName: 'skeleton' }\n"
                        " Loader { objectName: 'dialog'; sourceComponent: Component {"
                        "  DisposeOnUnmount { action: () => disposed++ } } } }"));
    auto* skeleton = item("skeleton");
    // The skeleton is given no width in the snippet and ends up as wide as the 400 pixel page.
    EXPECT_DOUBLE_EQ(skeleton->width(), 400);
    // Header 44, bars 14 + 8 + 14, block 200, actions 20, with 12 between.
    EXPECT_DOUBLE_EQ(skeleton->height(), 44 + 12 + 36 + 12 + 200 + 12 + 20);
    EXPECT_DOUBLE_EQ(descendant(skeleton, "skeletonShortBar")->width(), 0.7 * 400);
    QQuickItem* dialog = item("dialog");
    EXPECT_EQ(prop(page_, "disposed").toInt(), 0);
    // Turning the Loader off drops its item, which Qt destroys by a deferred delete.
    dialog->setProperty("active", false);
    // Delivers the pending deferred deletes at once, so the count below is read after the item is
    // gone and not before the event loop gets to it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(prop(page_, "disposed").toInt(), 1);
}

TEST_F(ControlsViewTest, TheAppsButtonAndMenuEntryDrawTheirAmpersandAsWritten)
{
    // Qt Quick Controls normally read an ampersand in a button or menu text as a mnemonic mark,
    // dropping it and underlining the next letter. These labels must keep theirs.
    show(QStringLiteral("import QtQuick.Controls\n"
                        "Column { width: 320; spacing: 8\n"
                        " AppButton { objectName: 'button'; text: 'Từ chối & Xóa' }\n"
                        " AppMenuItem { objectName: 'entry'; width: 320; text: 'Ảnh & File' } }"));
    settle();
    testing::expectDrawnAsWritten(item("button"), QStringLiteral("Từ chối & Xóa"));
    testing::expectDrawnAsWritten(item("entry"), QStringLiteral("Ảnh & File"));
    testing::saveViewShot(view_.window(), QStringLiteral("ampersand_labels"));

    // A label given later is drawn as written too.
    item("entry")->setProperty("text", QStringLiteral("Cài đặt & Âm báo"));
    settle();
    testing::expectDrawnAsWritten(item("entry"), QStringLiteral("Cài đặt & Âm báo"));
}

TEST_F(ControlsViewTest, TheAppsTooltipDrawsAPeersMarkupAsWritten)
{
    // Text that Qt's automatic format detection would take for rich text, with an image to load.
    // It must appear letter for letter.
    const QString name = QStringLiteral("<img src=\"http://127.0.0.1:1/x.png\">Lan");
    show(QStringLiteral("import QtQuick.Controls\n"
                        "Item { id: page; width: 320; height: 200; property alias tip: tip; property string name\n"
                        " PlainToolTip { id: tip; visible: true; text: page.name } }"));
    // Passed as a property, so the name reaches the tooltip as data and not as part of the QML
    // source.
    page_->setProperty("name", name);
    settle();
    // A popup's content is drawn in the window's overlay, outside the page's item tree, so it is
    // reached through the alias and contentItem.
    auto* label = prop(prop(page_, "tip").value<QObject*>(), "contentItem").value<QQuickItem*>();
    ASSERT_TRUE(label);
    // The format is checked as well as the drawing, so that a name without markup cannot hide a
    // change of format.
    EXPECT_EQ(label->property("textFormat").toInt(), Qt::PlainText);
    testing::expectDrawnAsWritten(label, name);
}

// The caret blinks while the field is in use and stays lit once it is left
// alone, so that an idle window draws no frame for it.
TEST_F(ControlsViewTest, TheCaretBlinksAfterAnEditAndStaysLitOnceTheFieldIsLeftAlone)
{
    // Created before the page is shown, so the animations the page starts run on this clock and
    // move only with advanceBy().
    testing::ManualAnimationDriver clock;
    show(QStringLiteral("import QtQuick.Controls\n"
                        "Item { TextArea { objectName: 'field'; width: 200; cursorDelegate: RestingCaret { objectName: 'caret' } } }"));
    QQuickItem* field = item("field");
    ASSERT_TRUE(field);
    field->forceActiveFocus();
    // Focus arrives through the event loop, in real time, so it is waited for and not stepped with
    // the manual clock.
    ASSERT_TRUE(QTest::qWaitFor([&] { return prop(field, "cursorVisible").toBool(); }));
    QQuickItem* caret = item("caret");
    ASSERT_TRUE(caret);
    // How often the caret was lit and dark, looked at every 100 ms for that long.
    const auto look = [&](qint64 ms) {
        std::pair<int, int> litAndDark;
        for (qint64 t = 0; t < ms; t += 100) {
            clock.advanceBy(100);
            ++(caret->isVisible() ? litAndDark.first : litAndDark.second);
        }
        return litAndDark;
    };
    auto [lit, dark] = look(2000);
    EXPECT_GT(lit, 0);
    EXPECT_GT(dark, 0) << "the caret did not blink after the field took focus";

    // With the 2,000 ms already sampled, the field has gone 11 seconds without input when the next
    // look begins.
    clock.advanceBy(9000);
    std::tie(lit, dark) = look(3000);
    EXPECT_EQ(dark, 0) << "the caret kept blinking in a field left alone";
    // The field's own blink follows the wall clock.
    settle();
    // Created after settle(), so frames still owed from the steps above are not counted. During
    // the real wait the manual clock stands still, and a frame can only come from something that
    // runs without it.
    QSignalSpy drawn(&view_.window(), &QQuickWindow::frameSwapped);
    QTest::qWait(1500);
    EXPECT_EQ(drawn.count(), 0) << "the resting caret still makes the window draw";

    // Sent to the window, which hands the key to the focused field; the text check proves it
    // arrived before the blink is judged.
    QTest::keyClick(&view_.window(), Qt::Key_A);
    ASSERT_EQ(prop(field, "text").toString(), QStringLiteral("a"));
    std::tie(lit, dark) = look(2000);
    EXPECT_GT(dark, 0) << "typing did not make the caret blink again";
    EXPECT_GT(lit, 0);
}

} // namespace
} // namespace tessaly::widgets
