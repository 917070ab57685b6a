/*
 * Checks the two kinds of short message: toasts, shown through the engine's VeskaToast singleton,
 * and snack bars, shown by the SnackBarHost around the calling item. Callers pass an item of the
 * page, and the message appears for that item's window or host. The fixture's manual clock drives
 * display times and animations, so a test steps to just before and just after a limit. The tests
 * also cover replacement, where a new message takes the old one's place and the old one's timer
 * must have no further effect.
 */
#include "shared/widgets/feedback/snack_bar_messenger.h"
#include "shared/widgets/feedback/veska_toast.h"
#include "shared/widgets/contacts/contact_interaction_utils.h"
#include "tests/support/manual_animation_driver.h"
#include "widgets_view_fixture.h"

#include <QClipboard>
#include <QGuiApplication>

namespace tessaly::widgets {
namespace {

class FeedbackViewTest : public testing::WidgetsViewFixture {
protected:
    VeskaToast& toast()
    {
        // The instance belongs to the view's engine, so C++ calls here act on the same object that
        // QML code in the page uses.
        return *view_.engine().singletonInstance<VeskaToast*>(qmlTypeId("Tessaly.Widgets", 1, 0, "VeskaToast"));
    }

    // A member, so it exists before SetUp() runs and before a page is shown, and is destroyed
    // ahead of the base fixture.
    testing::ManualAnimationDriver clock_;
};

TEST_F(FeedbackViewTest, OneToastAtATimeEachGoneAfterItsDisplayTime)
{
    show(QStringLiteral("Item { anchors.fill: parent }"));
    toast().show(page_, QStringLiteral("Thứ nhất"));
    // A replaced toast may be deleted at some later point; QPointer then turns null where a plain
    // pointer would dangle. The check after the replacement accepts either a deleted or a hidden
    // item.
    QPointer<QQuickItem> first = toast().current();
    ASSERT_TRUE(first);
    clock_.advanceBy(1000);
    toast().show(page_, QStringLiteral("Thứ hai"));
    QPointer<QQuickItem> second = toast().current();
    EXPECT_TRUE(!first || !first->isVisible());
    ASSERT_TRUE(second);
    EXPECT_NE(first.data(), second.data());
    // The second toast counts from its own start: it is there after 1,790 ms and gone after 1,810
    // ms. The first one's time would have run out about 800 ms into this step, so its timer has
    // not removed its successor.
    clock_.advanceBy(1790);
    EXPECT_EQ(toast().current(), second.data());
    settle();
    auto* bubble = descendant(second, "veskaToastBubble");
    // The resting place is 24 pixels below the top edge of the scene.
    EXPECT_DOUBLE_EQ(bubble->mapToScene(QPointF()).y(), 24);
    EXPECT_EQ(bubble->opacity(), 1.0);
    clock_.advanceBy(20);
    EXPECT_EQ(toast().current(), nullptr);
}

TEST_F(FeedbackViewTest, TheToastSlidesAndFadesInOver180Milliseconds)
{
    show(QStringLiteral("Item { anchors.fill: parent }"));
    toast().show(page_, QStringLiteral("Đã lưu"));
    auto* bubble = descendant(toast().current(), "veskaToastBubble");
    // 48 ms is well inside the slide, so opacity and position must both lie strictly between their
    // start and end values. The bubble comes from above, by at most 30 % of its height.
    clock_.advanceBy(48);
    settle();
    EXPECT_GT(bubble->opacity(), 0.0);
    EXPECT_LT(bubble->opacity(), 1.0);
    EXPECT_LT(bubble->y(), 24);
    EXPECT_GT(bubble->y(), 24 - 0.3 * bubble->height());
    // A QML animation joins the clock a frame after it starts.
    clock_.advanceBy(160);
    // 48 + 160 = 208 ms leaves 28 ms beyond the 180 ms for the late first frame.
    EXPECT_EQ(bubble->opacity(), 1.0);
    EXPECT_DOUBLE_EQ(bubble->y(), 24);
}

TEST_F(FeedbackViewTest, TappingAToastRemovesItAndItsTimerNeverFires)
{
    show(QStringLiteral("Item { anchors.fill: parent }"));
    // Each run of five letters becomes four and a space, giving 40 short words. The text can then
    // wrap, and it is long enough to be cut off after the second line.
    toast().show(page_, QString(200, QLatin1Char('x')).replace(QStringLiteral("xxxxx"), QStringLiteral("xxxx ")),
                 QStringLiteral("copy"));
    clock_.advanceBy(200);
    settle();
    auto* bubble = descendant(toast().current(), "veskaToastBubble");
    EXPECT_LE(bubble->width(), 440);
    auto* message = descendant(toast().current(), "veskaToastMessage");
    EXPECT_EQ(prop(message, "lineCount").toInt(), 2);
    EXPECT_TRUE(prop(message, "truncated").toBool());
    click(bubble, QPointF(20, 10));
    EXPECT_EQ(toast().current(), nullptr);
    clock_.advanceBy(500);
    toast().show(page_, QStringLiteral("Sau"));
    // The tapped toast's time would have ended about 1,800 ms after it was shown. This step
    // reaches 200 + 500 + 1,200 = 1,900 ms, past that point but still within the later toast's own
    // time.
    clock_.advanceBy(1200);
    EXPECT_NE(toast().current(), nullptr) << "the tapped toast's timer must not remove a later one";
    // Without an item there is no window to show in: the toast on display is taken down and no new
    // one appears.
    toast().show(nullptr, QStringLiteral("Không có cửa sổ"));
    EXPECT_EQ(toast().current(), nullptr);
}

TEST_F(FeedbackViewTest, TheErrorSnackBarIsRedAndItsCloseActionRunsTheCallersAction)
{
    show(QStringLiteral("SnackBarHost { width: 600; height: 400\n"
                        " Item { objectName: 'inside'; anchors.fill: parent } }"));
    auto* host = qobject_cast<SnackBarMessenger*>(page_);
    ASSERT_TRUE(host);
    // The host is found from an item inside it. No text is passed, so the message checked below is
    // the snack bar's own.
    ErrorSnackbar::show(item("inside"), [host] { host->hideCurrent(); });
    auto* bar = item("snackBar");
    ASSERT_TRUE(bar->isVisible());
    EXPECT_EQ(prop(bar, "color").value<QColor>().rgba(), 0xFFD32F2Fu);
    EXPECT_EQ(prop(bar, "radius").toDouble(), 8);
    EXPECT_EQ(prop(item("snackBarMessage"), "text").toString(), QStringLiteral("Không thể xử lý lời mời"));
    auto* action = item("snackBarAction");
    EXPECT_EQ(prop(action, "text").toString(), QStringLiteral("Đóng"));
    click(action);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(host->showing());
}

TEST_F(FeedbackViewTest, ViewsShowErrorSnackBarsAndSnackBarsWithAnAction)
{
    // The calls sit in QML functions, so this covers the way views reach the SnackBar singleton,
    // including a JavaScript function as the action.
    show(QStringLiteral("SnackBarHost { width: 600; height: 400\n"
                        " property int applied: 0\n"
                        " Item { id: inside; objectName: 'inside'; anchors.fill: parent }\n"
                        " function warn() { SnackBar.showError(inside, 'Không thể mời: Hà', 4000) }\n"
                        " function suggest() { SnackBar.showWithAction(inside, 'Vui lòng nhập tên', 'Gợi ý tên', () => applied++, 4000) } }"));
    auto* host = qobject_cast<SnackBarMessenger*>(page_);
    ASSERT_TRUE(host);
    QMetaObject::invokeMethod(page_, "warn");
    EXPECT_TRUE(host->error());
    EXPECT_EQ(host->message(), QStringLiteral("Không thể mời: Hà"));
    // Hides the error first, so the state read next can only belong to the suggestion.
    host->hideCurrent();
    QMetaObject::invokeMethod(page_, "suggest");
    EXPECT_FALSE(host->error());
    EXPECT_EQ(host->actionLabel(), QStringLiteral("Gợi ý tên"));
    click(item("snackBarAction"));
    EXPECT_EQ(prop(page_, "applied").toInt(), 1);
    // The action only raises the counter, so it is the host that closes the bar after running it.
    EXPECT_FALSE(host->showing());
}

TEST_F(FeedbackViewTest, CopyingReplacesTheShownSnackBarWithATwoSecondConfirmation)
{
    show(QStringLiteral("SnackBarHost { width: 600; height: 400; snackBarWidth: 480\n"
                        " Item { objectName: 'inside'; anchors.fill: parent } }"));
    auto* host = qobject_cast<SnackBarMessenger*>(page_);
    // Shown first so that the copy has a bar to replace. If the two were queued, the error would
    // return when the confirmation ends.
    ErrorSnackbar::show(item("inside"), [] {});
    ContactInteractionUtils::copyToClipboard(item("inside"), QStringLiteral("  0901234567 "),
                                             QStringLiteral("Đã sao chép số điện thoại: 0901234567"));
    // The clipboard gets the trimmed text, while the message is shown just as the caller wrote it.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("0901234567"));
    EXPECT_EQ(host->message(), QStringLiteral("Đã sao chép số điện thoại: 0901234567"));
    EXPECT_FALSE(host->error());
    EXPECT_DOUBLE_EQ(item("snackBar")->width(), 480);
    // The confirmation is still up at 1,990 ms and gone at 2,010 ms.
    clock_.advanceBy(1990);
    EXPECT_TRUE(host->showing());
    clock_.advanceBy(20);
    EXPECT_FALSE(host->showing()) << "the replaced error snack bar must not come back";

    // Text of blanks only is not copied: no confirmation appears and the clipboard keeps the
    // earlier number.
    ContactInteractionUtils::copyToClipboard(item("inside"), QStringLiteral("   "), QStringLiteral("x"));
    EXPECT_FALSE(host->showing());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("0901234567"));
}

TEST_F(FeedbackViewTest, ThePagesOfTheRootViewShowTheirSnackBarsAtTheResponsiveWidth)
{
    // Loads the whole application view instead of a snippet, because the width rule under test is
    // set there.
    host_.show(QStringLiteral("VeskaApp"));
    auto* navigator = view_.find<QQuickItem>(QStringLiteral("rootNavigator"));
    ASSERT_TRUE(navigator);
    ErrorSnackbar::show(navigator, [] {});
    auto* bar = view_.find<QQuickItem>(QStringLiteral("snackBar"));
    ASSERT_TRUE(bar && bar->isVisible());
    // The same bar must follow the window. At 1,000 pixels it keeps to 480, and at 800 it takes
    // the window's width less 32.
    for (const auto& [windowWidth, barWidth] : {std::pair{1000, 480.0}, std::pair{800, 768.0}}) {
        view_.window().resize(windowWidth, 600);
        // Lets the window handle its resize before the layout is settled and measured.
        QCoreApplication::processEvents();
        settle();
        EXPECT_DOUBLE_EQ(bar->width(), barWidth) << windowWidth;
    }
}

} // namespace
} // namespace tessaly::widgets
