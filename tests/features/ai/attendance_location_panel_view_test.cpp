/*
 * Shows the attendance location card alone in a window and checks its button, its lines, its error
 * and the locationChanged signal its owner hears. A capture runs from the click through the
 * panel's controller and a service to a GatedProvider, which holds the fix back until the test
 * opens its gate. Tests that want a fix must call setService before the click; the first test
 * leaves the panel's own service in place and gets the unsupported error. The start of a capture
 * sends the owner an invalid value, and a fix that lands sends a map.
 */
#include "app/app_root.h"
#include "core/utils/copy_of.h"
#include "features/ai/widgets/attendance_location_panel.h"
#include "platform/state/provider_container.h"
#include "tests/core/temporary_preferences.h"
#include "tests/support/await_ceiling.h"
#include "tests/support/next_signal.h"
#include "tests/support/qml_test_window.h"
#include "tests/support/quick_items.h"

#include <QQmlComponent>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace tessaly::features::ai {
namespace {

// The service takes this as the present, so results do not depend on the real clock. 05:00 UTC is
// 12:00 at UTC+7.
const QDateTime kPanelNow(QDate(2026, 12, 20), QTime(5, 0), Qt::UTC);

// A source whose fix arrives when the test opens its gate.
class GatedProvider final : public core::AttendanceLocationProvider {
public:
    explicit GatedProvider(core::AttendanceLocationSnapshot fix)
        : fix_(fix)
    {
    }
    bool isSupported() const override { return true; }
    QCoro::Task<core::AttendanceLocationSnapshot> currentFix() override
    {
        // Counted before the wait, so a request whose fix is still held back is included.
        ++asked;
        // An opened gate stays open: a later request passes without another call to open().
        co_await gate->opens();
        // Hands out a copy, so fix_ is still whole for the next request.
        co_return core::copyOf(fix_);
    }
    std::shared_ptr<testing::OnceGate> gate = std::make_shared<testing::OnceGate>();
    int asked = 0;

private:
    core::AttendanceLocationSnapshot fix_;
};

std::shared_ptr<const core::AttendanceLocationService> serviceOver(std::shared_ptr<GatedProvider> provider)
{
    // The service shares the provider with the test, which keeps its own pointer to open the gate
    // and to read the count.
    return std::make_shared<const core::AttendanceLocationService>(std::move(provider), [] { return kPanelNow; });
}

// The card alone in a window; any QML warning fails the test.
class AttendanceLocationPanelViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app::AppRoot::setInstance(&root_);
        ASSERT_TRUE(view_.showAndWaitExposed());
        QQmlComponent component(&view_.engine());
        component.setData("import Tessaly.Ai\nAttendanceLocationPanel { width: 420 }\n",
                          QUrl(QStringLiteral("qrc:/tests/AttendanceLocation.qml")));
        // The object has no owner but the test; the parent item set below is a visual parent, so
        // TearDown deletes it.
        panel_ = qobject_cast<QQuickItem*>(component.create());
        ASSERT_NE(panel_, nullptr) << component.errorString().toStdString();
        panel_->setParentItem(view_.window().contentItem());
        controller_ = panel_->property("controller").value<AttendanceLocationPanelController*>();
        ASSERT_NE(controller_, nullptr);
    }
    void TearDown() override
    {
        // Deleted before the warnings are read, so those raised during destruction count as well.
        delete panel_;
        EXPECT_TRUE(view_.warnings().isEmpty()) << view_.warnings().join(u'\n').toStdString();
        app::AppRoot::setInstance(nullptr);
    }

    QString buttonText() const { return view_.findItem(QStringLiteral("attendanceLocationCapture"))->property("text").toString(); }
    bool shown(const QString& name) const
    {
        QQuickItem* item = view_.findItem(name);
        // An item that does not exist counts as not shown.
        return item && item->isVisible();
    }
    // The snapshot's lines in the order shown.
    QStringList lines() const
    {
        QStringList shownLines;
        collectLines(panel_, shownLines);
        return shownLines;
    }
    static void collectLines(QQuickItem* item, QStringList& into)
    {
        // Walks depth first in child order, so the lines come out in the order of the item tree.
        // isVisible is also false under a hidden parent, which leaves out lines of a hidden group.
        for (QQuickItem* child : item->childItems()) {
            if (child->objectName() == QStringLiteral("attendanceLocationLine") && child->isVisible())
                into.append(child->property("text").toString());
            collectLines(child, into);
        }
    }
    void clickCapture()
    {
        testing::clickQuickItem(view_.window(), view_.findItem(QStringLiteral("attendanceLocationCapture")));
    }

    // providers_ stands before root_, which refers to it, and the window is destroyed before both.
    testing::TemporaryPreferences prefs_;
    platform::ProviderContainer providers_;
    app::AppRoot root_{providers_};
    testing::QmlTestWindow view_{QSize(480, 400)};
    QQuickItem* panel_ = nullptr;
    AttendanceLocationPanelController* controller_ = nullptr;
};

TEST_F(AttendanceLocationPanelViewTest, OnThisDesktopACaptureEndsUnsupportedAndTellsTheOwnerNothing)
{
    // The signal is declared in QML and has no C++ member to point to, hence the string form.
    QSignalSpy changes(panel_, SIGNAL(locationChanged(QVariant)));
    EXPECT_EQ(buttonText(), QStringLiteral("Đồng ý lấy vị trí một lần để kiểm tra chấm công"));
    EXPECT_FALSE(shown(QStringLiteral("attendanceLocationError")));

    clickCapture();
    ASSERT_TRUE(testing::waitUntil(controller_, &AttendanceLocationPanelController::stateChanged,
                                   [&] { return shown(QStringLiteral("attendanceLocationError")); }));
    EXPECT_EQ(view_.findItem(QStringLiteral("attendanceLocationError"))->property("text").toString(),
              QStringLiteral("Nền tảng này chưa hỗ trợ lấy vị trí."));
    EXPECT_EQ(buttonText(), QStringLiteral("Lấy lại vị trí"));
    EXPECT_TRUE(lines().isEmpty());
    // The one signal is the invalid value sent when the capture starts; the failure itself adds
    // none.
    ASSERT_EQ(changes.count(), 1);
    EXPECT_FALSE(changes.first().first().isValid());
}

TEST_F(AttendanceLocationPanelViewTest, ACapturedFixShowsItsFourLinesAndReachesTheOwner)
{
    // Taken at 12:00 local time, UTC+7.
    const QDateTime local(QDate(2026, 12, 20), QTime(11, 59, 50), QTimeZone(7 * 3600));
    // 11:59:50 at UTC+7 is 04:59:50 UTC, ten seconds before kPanelNow. Both the shown line and
    // captured_at must give the UTC time.
    auto provider = std::make_shared<GatedProvider>(
        core::AttendanceLocationSnapshot{.latitude = 10.5, .longitude = -0.25, .accuracy = 10, .capturedAt = local});
    controller_->setService(serviceOver(provider));
    QSignalSpy changes(panel_, SIGNAL(locationChanged(QVariant)));

    clickCapture();
    // Loading begins within the click, so no wait is needed. The closed gate holds this state
    // while the items are checked, and the hidden button is why the second request below goes
    // straight to the controller.
    EXPECT_TRUE(controller_->loading());
    EXPECT_TRUE(shown(QStringLiteral("attendanceLocationBusy")));
    EXPECT_FALSE(shown(QStringLiteral("attendanceLocationCapture")));
    // A second request while one runs is ignored.
    controller_->capture();
    // Opened after the second request, so a count of one at the end proves that it did not reach
    // the provider.
    provider->gate->open();
    ASSERT_TRUE(testing::waitUntil(controller_, &AttendanceLocationPanelController::stateChanged,
                                   [&] { return controller_->captured(); }));

    EXPECT_EQ(provider->asked, 1);
    // Coordinates are shown with six decimals, 10.5 as 10.500000 and -0.25 as -0.250000, and the
    // accuracy in metres.
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("Vĩ độ: 10.500000"), QStringLiteral("Kinh độ: -0.250000"),
                                    QStringLiteral("Độ chính xác: 10 m"),
                                    QStringLiteral("Thời điểm cảm biến (UTC): 2026-12-20T04:59:50.000Z")}));
    EXPECT_EQ(buttonText(), QStringLiteral("Lấy lại vị trí"));
    // First the invalid value from the start of the capture, then the fix.
    ASSERT_EQ(changes.count(), 2);
    EXPECT_FALSE(changes.at(0).first().isValid());
    const QVariantMap sent = changes.at(1).first().toMap();
    EXPECT_EQ(sent.value(QStringLiteral("latitude")).toDouble(), 10.5);
    EXPECT_EQ(sent.value(QStringLiteral("captured_at")).toString(), QStringLiteral("2026-12-20T04:59:50.000Z"));
}

TEST_F(AttendanceLocationPanelViewTest, ANewResetTokenDuringACaptureReturnsToIdleAndDropsTheLateFix)
{
    auto provider = std::make_shared<GatedProvider>(
        core::AttendanceLocationSnapshot{.latitude = 1, .longitude = 2, .accuracy = 3, .capturedAt = kPanelNow});
    controller_->setService(serviceOver(provider));
    QSignalSpy changes(panel_, SIGNAL(locationChanged(QVariant)));

    clickCapture();
    ASSERT_TRUE(controller_->loading());
    // A new object equals no earlier value, so the property is certain to change, and it is the
    // change that resets the card.
    panel_->setProperty("resetToken", QVariant::fromValue(view_.engine().newObject()));
    // The controller is idle at once, while the owner's signal comes later and has to be waited
    // for.
    EXPECT_FALSE(controller_->loading());
    EXPECT_EQ(buttonText(), QStringLiteral("Đồng ý lấy vị trí một lần để kiểm tra chấm công"));
    // The owner hears of the reset after the frame.
    ASSERT_TRUE(testing::waitUntil(panel_, SIGNAL(locationChanged(QVariant)), [&] { return changes.count() == 2; }));
    EXPECT_FALSE(changes.at(1).first().isValid());

    // The fix that arrives afterwards changes nothing; a later capture is
    // admitted again and its own fix lands.
    provider->gate->open();
    clickCapture();
    ASSERT_TRUE(testing::waitUntil(controller_, &AttendanceLocationPanelController::stateChanged,
                                   [&] { return controller_->captured(); }));
    // The second click reached the provider, so the reset had released the card from the capture
    // that was still waiting.
    EXPECT_EQ(provider->asked, 2);
    // Start, reset, second start and second fix. Had the late fix got through, there would be a
    // fifth signal or a valid value before the last one.
    ASSERT_EQ(changes.count(), 4);
    EXPECT_FALSE(changes.at(2).first().isValid());
    EXPECT_TRUE(changes.at(3).first().isValid());
}

} // namespace
} // namespace tessaly::features::ai
