/*
 * Prepares what the login tests share: the organisation's settings, a root view to open on the
 * login page, and look-ups for the page's controller, popup rows and the snack bar. Set-up and
 * tear-down wrap those of the base fixture, and openLogin has to be called before the controller
 * is used. The look-ups read the live window, so their results hold for the moment of the call.
 */
#pragma once

#include "features/auth/screens/login_controller.h"
#include "shared/widgets/feedback/snack_bar_messenger.h"
#include "tests/features/auth/registration_view_fixture.h"

namespace tessaly::testing {

// The root view over a signed-out session, opened on the login screen, with
// the organisation's settings of these tests.
class LoginViewFixture : public RegistrationViewFixture {
protected:
    void SetUp() override
    {
        // The old default is saved for the tear-down, and the settings are made before the base
        // set-up so that they are already there for whatever it builds.
        previousDefault_ = core::MatrixService::defaultHomeserverUrl();
        qputenv("TESSALY_ORGANISATION_DOMAIN", "orvex.vn");
        qputenv("TESSALY_IDENTITY_PROVIDER_HOST", "sso.orvex.vn");
        core::MatrixService::setDefaultHomeserverUrl(defaultHomeserver());
        RegistrationViewFixture::SetUp();
    }

    void TearDown() override
    {
        RegistrationViewFixture::TearDown();
        core::MatrixService::setDefaultHomeserverUrl(previousDefault_);
        qunsetenv("TESSALY_ORGANISATION_DOMAIN");
        qunsetenv("TESSALY_IDENTITY_PROVIDER_HOST");
    }

    virtual QString defaultHomeserver() const { return QStringLiteral("https://chat.orvex.vn"); }

    void openLogin()
    {
        go(QStringLiteral("/login"));
        // A failed ASSERT leaves only this function; the calling test goes on unless it checks for
        // failure itself.
        ASSERT_NE(page(), nullptr);
        ASSERT_EQ(page()->objectName(), QStringLiteral("loginScreen"));
    }

    features::auth::LoginController* controller() const
    {
        return page() ? page()->findChild<features::auth::LoginController*>() : nullptr;
    }

    // An item anywhere in the window's visual tree, such as a popup's row.
    QQuickItem* visualItem(const QString& name, QQuickItem* from = nullptr) const
    {
        QQuickItem* root = from ? from : const_cast<QmlTestWindow&>(view_).window().contentItem();
        // The search goes depth first; a child's own name is tried before its descendants.
        for (QQuickItem* child : root->childItems()) {
            if (child->objectName() == name)
                return child;
            if (QQuickItem* found = visualItem(name, child))
                return found;
        }
        return nullptr;
    }

    widgets::SnackBarMessenger* snackBars() const
    {
        return view_.find<widgets::SnackBarMessenger>(QStringLiteral("snackBarHost"));
    }

    // The snack bar shown now: its text, and its fill.
    QString snackText() const { return snackBars()->message(); }
    QColor snackColor() const
    {
        auto* bar = view_.find<QQuickItem>(QStringLiteral("snackBar"));
        return bar ? bar->property("color").value<QColor>() : QColor();
    }

    bool waitForSnack(const QString& expected)
    {
        return waitUntil(snackBars(), &widgets::SnackBarMessenger::currentChanged,
                         [&] { return snackText() == expected; });
    }

    QString previousDefault_;
};

} // namespace tessaly::testing
