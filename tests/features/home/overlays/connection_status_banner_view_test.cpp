/*
 * Drives the connection status strip through the process-wide connectivity service and checks when
 * it appears, where it stands, what it says and whether clicks pass through it. Each test reports
 * sync results or store failures, moves a manual animation clock, then reads the QML items found
 * by object name. Slides advance with that clock, so a test can look at the strip in the middle of
 * a movement. The service outlives each test, so the fixture reports a success on both sides of it
 * to put the failure state back.
 */
#include "app/app_root.h"
#include "core/services/connectivity_service.h"
#include "platform/state/provider_container.h"
#include "tests/features/home/overlays/overlay_scene.h"
#include "tests/support/manual_animation_driver.h"

#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace tessaly::features::home {
namespace {

// The banner over a view that counts its clicks, fed by the process's
// connectivity service as the sync loop feeds it. Any QML warning fails.
class ConnectionStatusBannerViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Failures reported by an earlier test would still count here, and a single new one could
        // then already show the strip.
        connectivity().reportSyncSuccess();
        app::AppRoot::setInstance(&root_);
        ASSERT_TRUE(view_.showAndWaitExposed());
        animations_ = std::make_unique<testing::ManualAnimationDriver>();
        scene_ = testing::createOverlayScene(view_, "ConnectionStatusBannerWrapper");
        ASSERT_NE(scene_, nullptr);
        strip_ = scene_->findChild<QQuickItem*>(QStringLiteral("connectionStatusStrip"));
        ASSERT_NE(strip_, nullptr);
    }
    void TearDown() override
    {
        animations_.reset();
        connectivity().reportSyncSuccess();
        // Nothing else deletes the scene, since setParentItem only places it in the window. It
        // goes before the warnings are read, so that those raised during its destruction count
        // too, and while the root is still set.
        delete scene_;
        EXPECT_TRUE(view_.warnings().isEmpty()) << view_.warnings().join(u'\n').toStdString();
        app::AppRoot::setInstance(nullptr);
    }

    static core::ConnectivityService& connectivity() { return core::ConnectivityService::instance(); }
    QString stripText() const
    {
        return scene_->findChild<QQuickItem*>(QStringLiteral("connectionStatusText"))->property("text").toString();
    }
    // The slides run on the test's clock: this moves it past their end.
    void slid() { animations_->advanceBy(400); }

    // Order matters: root_ is built from providers_, and destruction runs in reverse, so the
    // window goes before the root and the root before the providers.
    platform::ProviderContainer providers_;
    app::AppRoot root_{providers_};
    testing::QmlTestWindow view_{QSize(900, 600)};
    QQuickItem* scene_ = nullptr;
    QQuickItem* strip_ = nullptr;
    std::unique_ptr<testing::ManualAnimationDriver> animations_;
};

TEST_F(ConnectionStatusBannerViewTest, OneFailedSyncFollowedByASuccessNeverShowsTheStrip)
{
    // The final visibility alone would miss a strip that flashed up between the two reports; the
    // spy records that as well.
    QSignalSpy visibility(strip_, &QQuickItem::visibleChanged);
    connectivity().reportSyncError(QStringLiteral("timeout"));
    connectivity().reportSyncSuccess();
    slid();
    EXPECT_FALSE(strip_->isVisible());
    EXPECT_TRUE(visibility.isEmpty());
}

TEST_F(ConnectionStatusBannerViewTest, RepeatedFailuresNameTheAttemptAndASuccessSlidesTheStripOut)
{
    connectivity().reportSyncError(QStringLiteral("timeout"));
    // The second failure in a row is the one that shows the strip, so the first attempt number a
    // user reads is 2.
    connectivity().reportSyncError(QStringLiteral("timeout"));
    EXPECT_TRUE(strip_->isVisible());
    EXPECT_LT(strip_->y(), 0) << "the strip slides in from above";
    slid();
    EXPECT_EQ(strip_->y(), 0);
    EXPECT_EQ(stripText(), QStringLiteral("Mất kết nối tới máy chủ Tessaly • Đang thử kết nối lại (lần 2)..."));

    // The spy starts with the strip at rest at y 0, so a slide restarted by the third failure
    // would be recorded within the 50 ms.
    QSignalSpy moves(strip_, &QQuickItem::yChanged);
    connectivity().reportSyncError(QStringLiteral("timeout"));
    animations_->advanceBy(50);
    EXPECT_EQ(stripText(), QStringLiteral("Mất kết nối tới máy chủ Tessaly • Đang thử kết nối lại (lần 3)..."));
    EXPECT_TRUE(moves.isEmpty()) << "the same quality keeps the strip in place";

    connectivity().reportSyncSuccess();
    // 50 ms falls inside the slide and the 400 ms of slid() past its end, so the strip is caught
    // here on its way out, with its last text still in place.
    animations_->advanceBy(50);
    EXPECT_TRUE(strip_->isVisible()) << "still sliding out";
    EXPECT_EQ(stripText(), QStringLiteral("Mất kết nối tới máy chủ Tessaly • Đang thử kết nối lại (lần 3)..."));
    slid();
    EXPECT_FALSE(strip_->isVisible());
}

TEST_F(ConnectionStatusBannerViewTest, AStoreThatTakesNoWritesShowsItsOwnErrorAtOnceUntilASyncIsStored)
{
    const std::pair<core::StorageProblem, QString> cases[] = {
        {core::StorageProblem::full, QStringLiteral("Không thể lưu dữ liệu: bộ nhớ đầy")},
        {core::StorageProblem::readOnly, QStringLiteral("Không thể lưu dữ liệu: thư mục chỉ đọc")},
        {core::StorageProblem::unwritable, QStringLiteral("Không thể lưu dữ liệu: lỗi ghi bộ nhớ")},
    };
    for (const auto& [problem, text] : cases) {
        // One report is enough here, unlike sync failures, which need two. The success closing
        // each round hides the strip again, so that the next problem starts from a hidden one.
        connectivity().reportStoreFailure(problem);
        slid();
        EXPECT_TRUE(strip_->isVisible()) << text.toStdString();
        EXPECT_EQ(stripText(), text);
        connectivity().reportSyncSuccess();
        slid();
        EXPECT_FALSE(strip_->isVisible()) << text.toStdString();
    }
}

TEST_F(ConnectionStatusBannerViewTest, TapsOnTheStripReachTheViewBeneath)
{
    connectivity().reportSyncError(QStringLiteral("timeout"));
    connectivity().reportSyncError(QStringLiteral("timeout"));
    slid();
    // The slide has to be over first: the centre is mapped to scene coordinates once, and a strip
    // still above the window would put the click elsewhere.
    const QPoint onStrip = strip_->mapToScene(QPointF(strip_->width() / 2, strip_->height() / 2)).toPoint();
    QTest::mouseClick(&view_.window(), Qt::LeftButton, {}, onStrip);
    EXPECT_EQ(scene_->findChild<QQuickItem*>(QStringLiteral("beneath"))->property("clicks").toInt(), 1);
}

} // namespace
} // namespace tessaly::features::home
