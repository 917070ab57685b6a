/*
 * Checks the alert about lost encryption data twice: its controller alone, then the dialog shown
 * over a window. The controller reads the loss through a callback, so a test changes a local
 * optional and calls refresh to act out what a later read finds. The dialog test builds the QML
 * around such a controller, clicks the button and waits for both the controller and the dialog to
 * close.
 */
#include "app/app_root.h"
#include "features/home/overlays/crypto_store_loss_alert_controller.h"
#include "platform/state/provider_container.h"
#include "tests/features/home/overlays/overlay_scene.h"
#include "tests/support/await_ceiling.h"
#include "tests/support/quick_items.h"
#include "tests/support/view_shots.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace tessaly::features::home {
namespace {

TEST(CryptoStoreLossAlertTest, SaysALossOnceUntilDismissedAndAnotherLossAgain)
{
    // The callback captures this variable by reference, so it must be declared before the
    // controller and outlive it.
    std::optional<core::CryptoStoreLoss> held;
    CryptoStoreLossAlertController alert([&held] { return held; });
    QSignalSpy changed(&alert, &CryptoStoreLossAlertController::changed);
    EXPECT_FALSE(alert.isOpen());

    held = core::CryptoStoreLoss{4, 12};
    alert.refresh();
    EXPECT_TRUE(alert.isOpen());
    alert.refresh();
    EXPECT_EQ(changed.count(), 1) << "the same loss read again changes nothing";

    alert.dismiss();
    EXPECT_FALSE(alert.isOpen());
    alert.refresh();
    EXPECT_FALSE(alert.isOpen()) << "a dismissed loss stays dismissed";

    // The loss disappears for one refresh before a different one takes its place, so the earlier
    // dismissal must not silence the new one.
    held.reset();
    alert.refresh();
    held = core::CryptoStoreLoss{0, 3};
    alert.refresh();
    EXPECT_TRUE(alert.isOpen()) << "the loss found at the next restore is said again";
}

TEST(CryptoStoreLossDialogViewTest, ShowsThePlainWordsOverTheScreenAndClosesOnUnderstood)
{
    // The theme and the labels the dialog reads live in the app's root.
    platform::ProviderContainer providers;
    app::AppRoot root{providers};
    app::AppRoot::setInstance(&root);
    testing::QmlTestWindow view;
    std::optional<core::CryptoStoreLoss> held = core::CryptoStoreLoss{2, 5};
    CryptoStoreLossAlertController alert([&held] { return held; });
    QQmlComponent component(&view.engine());
    component.setData("import QtQuick\nimport Tessaly.Home\nCryptoStoreLossDialog {}", QUrl(QStringLiteral("qrc:/tests/Loss.qml")));
    // The alert is handed over as an initial property, so it is set before creation completes. The
    // unique_ptr owns the item; the window only displays it.
    std::unique_ptr<QQuickItem> scene(qobject_cast<QQuickItem*>(
        component.createWithInitialProperties({{QStringLiteral("alert"), QVariant::fromValue(&alert)}})));
    ASSERT_TRUE(scene) << component.errorString().toStdString();
    scene->setParentItem(view.window().contentItem());
    scene->setSize(view.window().size());
    ASSERT_TRUE(view.showAndWaitExposed());

    QQuickItem* title = nullptr;
    // The lambda assigns title and also returns it as the condition, so the pointer is set once
    // the wait succeeds. The search starts at the window's root because the dialog sits in the
    // overlay layer, outside the scene item.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (title = testing::findOverlayItem(view, QStringLiteral("cryptoStoreLossTitle"))); },
                                testing::kAwaitCeilingMs));
    EXPECT_EQ(title->property("text").toString(), QStringLiteral("Dữ liệu mã hoá trên máy này đã bị mất"));
    QQuickItem* text = testing::findOverlayItem(view, QStringLiteral("cryptoStoreLossText"));
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->property("text").toString().startsWith(QStringLiteral("Ứng dụng đang lập phiên mã hoá mới")));

    QQuickItem* understood = testing::findOverlayItem(view, QStringLiteral("cryptoStoreLossUnderstood"));
    ASSERT_TRUE(understood);
    // The button can be found before it is laid out, and a click needs an item with a real size.
    ASSERT_TRUE(QTest::qWaitFor([&] { return understood->isVisible() && understood->width() > 0; }, testing::kAwaitCeilingMs));
    testing::saveViewShot(view.window(), QStringLiteral("crypto_store_loss_dialog"));
    testing::clickQuickItem(view.window(), understood);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !alert.isOpen(); }, testing::kAwaitCeilingMs));
    // Waited for separately, because the controller can report closed while the dialog item is
    // still in the window.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !testing::findOverlayItem(view, QStringLiteral("cryptoStoreLossDialog")); },
                                testing::kAwaitCeilingMs));
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join(QLatin1Char('\n')).toStdString();
    // The dialog reads its theme and labels from the root, so it is destroyed while the root is
    // still the instance.
    scene.reset();
    app::AppRoot::setInstance(nullptr);
}

} // namespace
} // namespace tessaly::features::home
