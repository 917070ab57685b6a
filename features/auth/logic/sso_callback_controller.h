#pragma once

#include "features/auth/logic/sso_account_question.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tessaly::features::auth {

// Signs in with a login token from the route's query or pasted by the user,
// on the homeserver the route names, keeping the account it brings back only
// once the user confirmed it.
class SsoCallbackController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString homeserverUrl READ homeserverUrl WRITE setHomeserverUrl NOTIFY homeserverUrlChanged)
    Q_PROPERTY(QString loginToken READ loginToken WRITE setLoginToken NOTIFY loginTokenChanged)
    Q_PROPERTY(QString activeHomeserver READ activeHomeserver NOTIFY stateChanged)
    Q_PROPERTY(bool processing READ processing NOTIFY stateChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    // Asked once the token was exchanged, before the session is kept.
    Q_PROPERTY(tessaly::features::auth::SsoAccountQuestion* account READ account CONSTANT)

public:
    explicit SsoCallbackController(QObject* parent = nullptr);

    QString homeserverUrl() const { return homeserverUrl_; }
    void setHomeserverUrl(const QString& url);
    QString loginToken() const { return loginToken_; }
    void setLoginToken(const QString& token);
    QString activeHomeserver() const { return activeHomeserver_; }
    bool processing() const { return processing_; }
    bool hasError() const { return error_.has_value(); }
    QString errorText() const { return error_.value_or(QString()); }
    SsoAccountQuestion* account() const { return account_; }

    // Takes the homeserver and, when the route brought a token, signs in with it.
    Q_INVOKABLE void begin();
    // A blank text does nothing.
    Q_INVOKABLE void submit(const QString& text);

    // https anywhere, plain http only for this machine.
    static bool isAcceptedHomeserver(const QString& url);

Q_SIGNALS:
    void homeserverUrlChanged();
    void loginTokenChanged();
    void stateChanged();
    // The session is in place; the view goes home.
    void signedIn();

private:
    QCoro::Task<void> _processLogin(QString token);
    void showError(QString text);

    QString homeserverUrl_;
    QString loginToken_;
    QString activeHomeserver_;
    bool processing_ = false;
    std::optional<QString> error_;
    SsoAccountQuestion* account_;
};

} // namespace tessaly::features::auth
