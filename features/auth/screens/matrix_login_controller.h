#pragma once

#include "features/auth/screens/auth_form_controller.h"

#include <QCoroTask>
#include <optional>

namespace tessaly::features::auth {

// The advanced Matrix sign-in: homeserver discovery, a password sign-in and
// the registration check before the registration screen opens.
class MatrixLoginController : public AuthFormController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString usernameHint READ usernameHint CONSTANT)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString discoveredBaseUrl READ discoveredBaseUrl NOTIFY discoveredChanged)
    Q_PROPERTY(bool hasDiscovered READ hasDiscovered NOTIFY discoveredChanged)
    // Which fields failed the last sign-in attempt.
    Q_PROPERTY(bool homeserverEmpty READ homeserverEmpty NOTIFY validationChanged)
    Q_PROPERTY(bool usernameEmpty READ usernameEmpty NOTIFY validationChanged)
    Q_PROPERTY(bool passwordEmpty READ passwordEmpty NOTIFY validationChanged)
    // The router's stack depth, so the pushed registration screen's end is seen.
    Q_PROPERTY(int navigationDepth READ navigationDepth WRITE setNavigationDepth NOTIFY navigationDepthChanged)

public:
    explicit MatrixLoginController(QObject* parent = nullptr);
    MatrixLoginController(platform::ProviderContainer& providers, QObject* parent);

    static QString usernameHint();
    bool busy() const { return busy_; }
    QString discoveredBaseUrl() const { return discovered_.value_or(QString()); }
    bool hasDiscovered() const { return discovered_.has_value(); }
    bool homeserverEmpty() const { return homeserverEmpty_; }
    bool usernameEmpty() const { return usernameEmpty_; }
    bool passwordEmpty() const { return passwordEmpty_; }
    int navigationDepth() const { return navigationDepth_; }
    void setNavigationDepth(int depth);

    // After the first frame: initialise the session, leave when signed in.
    Q_INVOKABLE void start();
    Q_INVOKABLE void discover();
    // Ignored while a sign-in runs.
    Q_INVOKABLE void login(const QString& username, const QString& password);
    Q_INVOKABLE void openRegistration();

    QCoro::Task<void> initializeAndCheckLogin();
    QCoro::Task<void> discoverNow();
    QCoro::Task<void> loginNow(QString username, QString password);
    QCoro::Task<void> openRegistrationNow();

Q_SIGNALS:
    void busyChanged();
    void discoveredChanged();
    void validationChanged();
    void navigationDepthChanged();
    // Signed in, now or already: the view goes to the home route.
    void leaveForHome();
    void snackBarRequested(const QString& message);
    // The view pushes this location; busy stays set until it is popped.
    void registrationRequested(const QString& location);

private:
    void setBusy(bool busy);
    bool validate(const QString& username, const QString& password);
    QString source() const;

    std::optional<QString> discovered_;
    bool busy_ = false;
    bool homeserverEmpty_ = false;
    bool usernameEmpty_ = false;
    bool passwordEmpty_ = false;
    bool watchingSession_ = false;
    int navigationDepth_ = 0;
    // The depth with the registration screen on top, while it is open.
    std::optional<int> registrationDepth_;
};

} // namespace tessaly::features::auth
