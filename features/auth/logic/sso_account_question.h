#pragma once

#include "core/matrix/sso_account_confirmation.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::auth {

// Whether the account a login token signed in is the one the user meant:
// whoever reaches the sign-in callback first can hand in a token of their
// own, so its session is kept only after the user saw whose it is.
class SsoAccountQuestion : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Each sign-on controller asks its own.")
    Q_PROPERTY(bool asking READ asking NOTIFY changed)
    Q_PROPERTY(QString userId READ userId NOTIFY changed)
    Q_PROPERTY(QString server READ server NOTIFY changed)

public:
    explicit SsoAccountQuestion(QObject* parent = nullptr) : QObject(parent) {}
    // A question still open is answered no.
    ~SsoAccountQuestion() override { answer(false); }

    bool asking() const { return asking_; }
    QString userId() const { return userId_; }
    QString server() const { return server_; }

    // The confirmation the session core calls; no once this question is gone.
    core::SsoAccountConfirmation confirmation();
    // Completes with the answer; a newer question answers the older one no.
    QCoro::Task<bool> ask(QString userId, QString server);
    Q_INVOKABLE void answer(bool keep);

Q_SIGNALS:
    void changed();
    void answered(bool keep);

private:
    bool asking_ = false;
    QString userId_;
    QString server_;
};

} // namespace tessaly::features::auth
