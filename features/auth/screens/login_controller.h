#pragma once

#include "features/auth/screens/login_homeserver_choice.h"

#include <QColor>
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace tessaly::core {
class MatrixAuthNotifier;
}
namespace tessaly::platform {
class ProviderContainer;
}

namespace tessaly::features::auth {

// The login screen's state and steps: the two tabs, the form's checks, the
// password sign-in and registration, single sign-on, and where the screen
// goes afterwards. Field messages are label names of L10n.
class LoginController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool addAccountMode READ addAccountMode WRITE setAddAccountMode NOTIFY addAccountModeChanged)
    // Whether the router can go back from the screen; the view binds it.
    Q_PROPERTY(bool canPop MEMBER canPop_ NOTIFY canPopChanged)
    // Where notices appear: the nearest snack-bar host above this item.
    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY viewChanged)
    Q_PROPERTY(QColor primaryColor MEMBER primaryColor_ NOTIFY colorsChanged)
    Q_PROPERTY(QColor successColor MEMBER successColor_ NOTIFY colorsChanged)
    Q_PROPERTY(bool loginTabSelected READ loginTabSelected WRITE setLoginTabSelected NOTIFY formChanged)
    Q_PROPERTY(bool passwordHidden READ passwordHidden WRITE setPasswordHidden NOTIFY formChanged)
    Q_PROPERTY(bool advancedSettingsShown READ advancedSettingsShown WRITE setAdvancedSettingsShown NOTIFY formChanged)
    // A sign-in or registration request runs.
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString userNameError READ userNameError NOTIFY errorsChanged)
    Q_PROPERTY(QString passwordError READ passwordError NOTIFY errorsChanged)
    Q_PROPERTY(QString homeserverError READ homeserverError NOTIFY errorsChanged)
    Q_PROPERTY(LoginHomeserverChoice* homeserver READ homeserver CONSTANT)
    // The single sign-on page is open over the screen, for this homeserver and provider.
    Q_PROPERTY(bool ssoOpen READ ssoOpen NOTIFY ssoChanged)
    Q_PROPERTY(QString ssoBaseUrl READ ssoBaseUrl NOTIFY ssoChanged)
    Q_PROPERTY(QString ssoIdentityProviderId READ ssoIdentityProviderId NOTIFY ssoChanged)

public:
    explicit LoginController(QObject* parent = nullptr);

    bool addAccountMode() const { return addAccountMode_; }
    void setAddAccountMode(bool on);
    QQuickItem* view() const { return view_; }
    void setView(QQuickItem* view);
    bool loginTabSelected() const { return loginTab_; }
    void setLoginTabSelected(bool login);
    bool passwordHidden() const { return passwordHidden_; }
    void setPasswordHidden(bool hidden);
    bool advancedSettingsShown() const { return advancedShown_; }
    void setAdvancedSettingsShown(bool shown);
    bool busy() const { return busy_; }
    QString userNameError() const { return userNameError_; }
    QString passwordError() const { return passwordError_; }
    QString homeserverError() const { return homeserverError_; }
    LoginHomeserverChoice* homeserver() { return &homeserver_; }
    bool ssoOpen() const { return ssoOpen_; }
    QString ssoBaseUrl() const { return ssoBaseUrl_; }
    QString ssoIdentityProviderId() const { return ssoIdentityProviderId_; }

    // The main button and the password field's submit: ignored while a
    // request runs; sends nothing when a field is invalid.
    Q_INVOKABLE void submit(const QString& userName, const QString& password);
    // Runs once the first frame is up.
    Q_INVOKABLE void scheduleSessionCheck();
    Q_INVOKABLE void goBack();
    Q_INVOKABLE void startSsoLogin();
    // The single sign-on page's result: true signed in, anything else changes nothing.
    Q_INVOKABLE void finishSsoLogin(const QVariant& result);
    Q_INVOKABLE void openTermsPage() const;
    Q_INVOKABLE void openPrivacyPage() const;

    // Validates the visible fields and shows their messages.
    bool validate(const QString& userName, const QString& password);
    QCoro::Task<void> loginPressed(QString userName, QString password);
    QCoro::Task<void> registerPressed(QString userName, QString password);
    QCoro::Task<void> checkExistingSession();

Q_SIGNALS:
    void addAccountModeChanged();
    void canPopChanged();
    void viewChanged();
    void colorsChanged();
    void formChanged();
    void busyChanged();
    void errorsChanged();
    void ssoChanged();
    void goRequested(const QString& location);
    // Close the screen; the result is what the opener gets back.
    void popRequested(const QVariant& result);

private:
    using AuthRequest = QCoro::Task<bool> (core::MatrixAuthNotifier::*)(QString, QString, QString);

    platform::ProviderContainer& providers() const;
    // Validates the form, then sends it to the sign-in homeserver with the trimmed user name.
    QCoro::Task<bool> sendForm(QString userName, QString password, AuthRequest request);
    void setFlag(bool& field, bool value, void (LoginController::*changed)());
    void followAuthState();
    void setBusy(bool busy);
    void notify(const QString& message, LoginNoticeLook look) const;
    // A fresh session: the session views build again for the new account.
    void completeAuthenticatedNavigation(const QVariant& popResult = {});

    platform::ProviderContainer* providers_;
    LoginHomeserverChoice homeserver_;
    bool addAccountMode_ = false;
    bool canPop_ = false;
    QPointer<QQuickItem> view_;
    QColor primaryColor_;
    QColor successColor_;
    bool loginTab_ = true;
    bool passwordHidden_ = true;
    bool advancedShown_ = false;
    bool busy_ = false;
    QString userNameError_;
    QString passwordError_;
    QString homeserverError_;
    bool ssoOpen_ = false;
    QString ssoBaseUrl_;
    QString ssoIdentityProviderId_;
};

} // namespace tessaly::features::auth
