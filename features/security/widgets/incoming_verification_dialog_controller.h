#pragma once

#include "core/security/verification_coordinator.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>

namespace tessaly::features::security {

enum class IncomingDialogResult { accepted, rejected, aborted };

// The dialog that asks whether this device verifies another device of the
// account. It watches the request itself: it closes when the other side
// cancels, the request fails or the account changes, and turns into an
// expiry notice after 600 s without activity.
class IncomingVerificationDialogController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the verification listener")
    Q_PROPERTY(QString deviceLabel READ deviceLabel CONSTANT)
    // The icon's name, by the device label.
    Q_PROPERTY(QString deviceIcon READ deviceIcon CONSTANT)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool expired READ expired NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)

public:
    using Check = std::function<bool()>;
    using Coordinator = std::shared_ptr<core::VerificationCoordinator>;
    using Clock = std::function<long long()>; // milliseconds since the epoch

    // `ownerIsCurrent`: the request still belongs to the session's client, user
    // and generation; `navigatorReady`: a root navigator can open a page.
    IncomingVerificationDialogController(Coordinator coordinator, QString deviceLabel, Check ownerIsCurrent,
                                         Check navigatorReady, Clock clock = {}, QObject* parent = nullptr);

    QString deviceLabel() const { return deviceLabel_; }
    QString deviceIcon() const;
    bool busy() const { return busy_; }
    bool expired() const { return expired_; }
    QString message() const { return message_; }

    Q_INVOKABLE void accept();
    Q_INVOKABLE void reject();
    // The view went away without a choice.
    Q_INVOKABLE void dismiss() { close(IncomingDialogResult::aborted); }

Q_SIGNALS:
    void changed();
    // Once: the view closes, and the listener goes on with the result.
    void finished(tessaly::features::security::IncomingDialogResult result);
    // The view opens the emoji verification on this coordinator (the extra).
    void verificationRequested(const QVariant& coordinator);
    void snackBarRequested(const QString& message);

private:
    void tick();
    void close(IncomingDialogResult result);
    void abortStaleClient();
    QCoro::Task<void> runAccept();
    QCoro::Task<void> runReject();

    Coordinator coordinator_;
    QString deviceLabel_;
    Check ownerIsCurrent_;
    Check navigatorReady_;
    Clock clock_;
    // A child, so that the request's checks can be awaited from outside.
    QTimer tick_{this};
    bool busy_ = false;
    bool rejecting_ = false;
    bool expired_ = false;
    bool closed_ = false;
    QString message_;
};

} // namespace tessaly::features::security
