#pragma once

#include "features/security/providers/incoming_verification_queue.h"
#include "features/security/widgets/incoming_verification_dialog_controller.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QSet>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <string>

namespace tessaly::core {
class MatrixCryptoService;
class MatrixService;
} // namespace tessaly::core

namespace tessaly::features::security {

// Shows the key-verification requests that other devices of the account
// send to this one, one dialog at a time, wherever the user is. It follows
// the session's client and drops what belongs to a previous one.
class VerificationListener : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // Set by the view while a root navigator can show the dialog.
    Q_PROPERTY(bool navigatorReady READ navigatorReady WRITE setNavigatorReady NOTIFY navigatorReadyChanged)

public:
    using Clock = IncomingVerificationDialogController::Clock;

    explicit VerificationListener(QObject* parent = nullptr);
    VerificationListener(core::MatrixService& session, core::MatrixCryptoService& crypto, QObject* parent = nullptr);
    ~VerificationListener() override;

    bool navigatorReady() const { return navigatorReady_; }
    void setNavigatorReady(bool ready);
    void setClock(Clock clock) { clock_ = std::move(clock); }

    const IncomingVerificationQueue& queue() const { return queue_; }

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void navigatorReadyChanged();
    // The view shows this dialog modally; it ends with the view.
    void dialogRequested(tessaly::features::security::IncomingVerificationDialogController* dialog);

private:
    void rebindIfNeeded();
    void unbindClient();
    void onBoundRequest(platform::matrix::KeyVerification* request);
    void onIncomingRequest(platform::matrix::KeyVerification* request);
    void recordToDevice(const platform::matrix::SyncChanges& changes);
    void scheduleShowNext();
    void showNext();
    void presentActive(const QueuedVerification& entry);
    void onDialogFinished(QPointer<platform::matrix::KeyVerification> request, IncomingDialogResult result);
    void watchUntilFinished(QPointer<platform::matrix::KeyVerification> request);
    void finishActive(const platform::matrix::KeyVerification* request);
    bool ownedByCurrentClient(const QueuedVerification& entry) const;
    bool isFinished(const platform::matrix::KeyVerification* request) const;

    core::MatrixService& session_;
    core::MatrixCryptoService& crypto_;
    Clock clock_;
    bool navigatorReady_ = false;
    IncomingVerificationQueue queue_;

    QPointer<platform::matrix::MatrixClient> boundClient_;
    int boundGeneration_ = -1;
    QString boundUserId_;
    QList<QMetaObject::Connection> clientConnections_;
    bool requestsBound_ = false;
    QHash<const platform::matrix::MatrixClient*, QSet<QString>> seenTransactions_;
    // Every request that passed the checks; the duplicate test of those without a transaction id.
    QHash<const platform::matrix::KeyVerification*, QPointer<platform::matrix::KeyVerification>> handled_;

    QTimer showTimer_;
    QTimer retryTimer_;
    QTimer watchTimer_;
    bool showScheduled_ = false;
    QPointer<IncomingVerificationDialogController> dialog_;
};

} // namespace tessaly::features::security
