#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

namespace tessaly::features::auth {

// Asks the homeserver for the password-reset e-mail and remembers the
// session it opens. Messages are label names of the L10n set.
class ForgotPasswordController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(QString messageLabel READ messageLabel NOTIFY messageLabelChanged)

public:
    using Clock = std::function<QDateTime()>;

    explicit ForgotPasswordController(QObject* parent = nullptr);

    bool loading() const { return loading_; }
    // Empty while there is no message.
    QString messageLabel() const { return messageLabel_; }

    // The button: does nothing while a request runs.
    Q_INVOKABLE void sendResetLink(const QString& email);
    // The same, for callers that wait for the request to end.
    QCoro::Task<void> send(const QString& email);

    void setClock(Clock clock) { clock_ = std::move(clock); }

Q_SIGNALS:
    void loadingChanged();
    void messageLabelChanged();
    // The homeserver accepted the address; the verification page comes next.
    void emailSent();

private:
    static QCoro::Task<void> run(QPointer<ForgotPasswordController> self, QString clientSecret, QString email,
                                 qint64 sendAttempt);
    void setLoading(bool loading);
    void setMessageLabel(const QString& label);

    bool loading_ = false;
    QString messageLabel_;
    std::optional<QDateTime> retryNotBefore_;
    Clock clock_;
};

} // namespace tessaly::features::auth
