#pragma once

#include "features/auth/logic/desktop_sso_session.h"
#include "features/auth/logic/sso_account_question.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::auth {

// One single sign-on attempt in the system browser at a time: waits for the
// loopback's result, signs in with its token, asks the user whether the
// account it signed in is theirs, and closes with true (signed in), false
// (cancelled) or no result (left otherwise).
class DesktopSsoController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString baseUrl READ baseUrl WRITE setBaseUrl NOTIFY baseUrlChanged)
    Q_PROPERTY(QString identityProviderId READ identityProviderId WRITE setIdentityProviderId NOTIFY
                   identityProviderIdChanged)
    Q_PROPERTY(QString title READ title NOTIFY baseUrlChanged)
    // "waiting", "signingIn", "confirming" (the account awaits the user's
    // word, see account) or "failed".
    Q_PROPERTY(QString phase READ phaseName NOTIFY phaseChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY phaseChanged)
    Q_PROPERTY(tessaly::features::auth::SsoAccountQuestion* account READ account CONSTANT)

public:
    enum class Phase { waiting, signingIn, confirming, failed };

    explicit DesktopSsoController(QObject* parent = nullptr);
    ~DesktopSsoController() override;

    QString baseUrl() const { return baseUrl_; }
    void setBaseUrl(const QString& url);
    QString identityProviderId() const { return identityProviderId_; }
    void setIdentityProviderId(const QString& id);
    QString title() const;
    Phase phase() const { return account_->asking() ? Phase::confirming : phase_; }
    SsoAccountQuestion* account() const { return account_; }
    QString phaseName() const;
    QString errorText() const { return errorText_.value_or(QString()); }

    // Without them, start() takes the session core's loopbacks and token sign-in.
    void setLoopbackFactory(DesktopSsoLoopbackFactory factory) { factory_ = std::move(factory); }
    void setSignIn(DesktopSsoSignIn signIn) { signIn_ = std::move(signIn); }

    Q_INVOKABLE void start();
    Q_INVOKABLE void reopenBrowser();
    Q_INVOKABLE void retry();
    Q_INVOKABLE void cancel();
    // Leaves without a result; the running attempt is cancelled.
    Q_INVOKABLE void leave();

Q_SIGNALS:
    void baseUrlChanged();
    void identityProviderIdChanged();
    void phaseChanged();
    void closed(const QVariant& result);

private:
    QCoro::Task<void> _run();
    QCoro::Task<void> _signIn(QString token);
    void _fail(const QString& text);
    void dispose();
    void setPhase(Phase phase, std::optional<QString> error = std::nullopt);

    QString baseUrl_;
    QString identityProviderId_;
    DesktopSsoLoopbackFactory factory_;
    DesktopSsoSignIn signIn_;
    std::shared_ptr<DesktopSsoLoopback> loopback_;
    Phase phase_ = Phase::waiting;
    std::optional<QString> errorText_;
    SsoAccountQuestion* account_;
    bool settled_ = false;
};

} // namespace tessaly::features::auth
