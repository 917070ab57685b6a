#include "features/home/overlays/connection_status_banner_controller.h"
#include "tests/features/home/overlays/signed_in_overlay_fixture.h"

#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>

namespace tessaly::features::home {
namespace {

using ConnectionStatusBannerDevserverTest = testing::SignedInOverlayTest;

TEST_F(ConnectionStatusBannerDevserverTest, AStoppedServerShowsTheBannerWithItsAttemptsUntilItIsBack)
{
    ASSERT_NO_FATAL_FAILURE(show("ConnectionStatusBannerWrapper"));
    auto* banner = scene_->findChild<ConnectionStatusBannerController*>(QStringLiteral("connectionStatusController"));
    auto* strip = scene_->findChild<QQuickItem*>(QStringLiteral("connectionStatusStrip"));
    ASSERT_TRUE(banner && strip);
    QStringList texts;
    QObject context;
    QObject::connect(banner, &ConnectionStatusBannerController::changed, &context, [&] {
        if (banner->shown())
            texts.append(banner->text());
    });
    EXPECT_FALSE(strip->isVisible());
    const int serverPort = port();

    stopServer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return banner->attempts() >= 3; }, tessaly::testing::kAwaitCeilingMs)) << "no failed syncs";
    ASSERT_GE(texts.size(), 2);
    EXPECT_EQ(texts[0], QStringLiteral("Mất kết nối tới máy chủ Tessaly • Đang thử kết nối lại (lần 2)..."))
        << "shown from the second failure in a row";
    EXPECT_EQ(texts[1], QStringLiteral("Mất kết nối tới máy chủ Tessaly • Đang thử kết nối lại (lần 3)..."));
    EXPECT_TRUE(strip->isVisible());

    ASSERT_TRUE(startServer(serverPort));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !banner->shown(); }, tessaly::testing::kAwaitCeilingMs)) << "the sync never came back";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !strip->isVisible(); },
                                tessaly::testing::kAwaitCeilingMs))
        << "the strip did not slide out";
}

} // namespace
} // namespace tessaly::features::home
