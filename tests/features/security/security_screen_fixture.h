#pragma once

#include "core/security/matrix_crypto_service.h"
#include "core/security/security_alert_service.h"
#include "tests/features/settings/account_screen_fixture.h"
#include "tests/support/quick_items.h"
#include "tests/support/view_shots.h"

#include <QQuickItem>
#include <functional>

namespace tessaly::testing {

// The whole app over a real devserver with its encryption services, as the
// app starts them; dialogs are found in the whole window, not only the page.
class SecurityScreenTest : public AccountScreenTest {
protected:
    void SetUp() override
    {
        AccountScreenTest::SetUp();
        core::MatrixCryptoService::install(service());
    }

    void TearDown() override
    {
        // A machine without a sound server says so when the camera's devices are listed.
        view_.forgetWarnings(QStringLiteral("PulseAudioService:"));
        AccountScreenTest::TearDown();
    }

    QQuickItem* anywhere(const QString& name) const { return view_.findItem(name); }
    bool shownAnywhere(const QString& name) const
    {
        QQuickItem* item = anywhere(name);
        return item && item->isVisible();
    }

    // A real click on an item anywhere in the window, popups included.
    void clickAnywhere(const QString& name)
    {
        settle();
        QQuickItem* item = anywhere(name);
        ASSERT_NE(item, nullptr) << name.toStdString();
        ASSERT_TRUE(item->isVisible()) << name.toStdString();
        ASSERT_TRUE(item->isEnabled()) << name.toStdString();
        clickQuickItem(view_.window(), item);
    }

    // A device of the account the test signed in after the app raises the new
    // sign-in alert; the user answers "Không", then "Hủy", and it never comes back.
    void dismissNewDeviceAlerts()
    {
        awaitTask(core::SecurityAlertService::instance().checkNewDevices(service().client()));
        settle();
        auto* alerts = view_.find<QObject>(QStringLiteral("newDeviceAlerts"));
        ASSERT_NE(alerts, nullptr);
        for (int answered = 0; alerts->property("open").toBool(); ++answered) {
            ASSERT_LT(answered, 5) << "the alert keeps coming back";
            clickAnywhere(QStringLiteral("newDeviceNotMe"));
            clickAnywhere(QStringLiteral("newDeviceSignOutCancel"));
            settle();
        }
    }

    void shot(const QString& name) { saveViewShot(view_.window(), name); }
};

} // namespace tessaly::testing
