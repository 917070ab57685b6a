#pragma once

#include "features/security/screens/security_screen_controller.h"

#include <QByteArray>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tessaly::core {
class VerificationCoordinator;
}
namespace tessaly::platform::matrix {
class KeyVerification;
}

namespace tessaly::features::security {

// The interactive verification of one of our devices: started here for a
// device id, or attached to a running one. It follows the verification's
// state and offers what each state allows: accepting, our QR code or the
// camera, the emoji comparison, the confirmation of their scan, a retry and
// the cancel. It never cancels a verification by itself; leaving the page
// keeps it running.
class DeviceVerificationEmojiController : public SecurityScreenController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString deviceId READ deviceId WRITE setDeviceId NOTIFY deviceIdChanged)
    // A std::shared_ptr<core::VerificationCoordinator>, as the routes hand it over.
    Q_PROPERTY(QVariant coordinator READ coordinator WRITE setCoordinator NOTIFY coordinatorChanged)
    // What the page shows: "error", "loading", "incomingRequest", "qrCode",
    // "scanner", "comparing", "confirmQRScan" or "success".
    Q_PROPERTY(QString content READ content NOTIFY changed)
    // The verification's phase ("waitingPeer", "comparing", ...).
    Q_PROPERTY(QString phase READ phase NOTIFY changed)
    // The error view's message, or the loading view's text.
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(bool retryOffered READ retryOffered NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool cancelShown READ cancelShown NOTIFY changed)
    Q_PROPERTY(QString otherDeviceId READ otherDeviceId NOTIFY changed)
    // Maps with symbol and name.
    Q_PROPERTY(QVariantList emoji READ emoji NOTIFY changed)
    Q_PROPERTY(QByteArray qrCode READ qrCode NOTIFY changed)
    // We scanned their code and they have yet to confirm it.
    Q_PROPERTY(bool scannedTheirCode READ scannedTheirCode NOTIFY changed)
    Q_PROPERTY(bool showScanner READ showScanner WRITE setShowScanner NOTIFY changed)

public:
    using Clock = std::function<long long()>; // milliseconds since the epoch
    using Coordinator = std::shared_ptr<core::VerificationCoordinator>;

    explicit DeviceVerificationEmojiController(QObject* parent = nullptr);
    ~DeviceVerificationEmojiController() override;

    QString deviceId() const { return deviceId_; }
    void setDeviceId(const QString& deviceId);
    QVariant coordinator() const { return coordinatorParameter_; }
    void setCoordinator(const QVariant& coordinator);

    QString content() const;
    QString phase() const;
    QString message() const;
    bool retryOffered() const { return canRetry() && !deviceId_.isEmpty(); }
    bool busy() const { return busy_; }
    bool cancelShown() const;
    QString otherDeviceId() const;
    QVariantList emoji() const;
    QByteArray qrCode() const;
    bool scannedTheirCode() const;
    bool showScanner() const { return showScanner_; }
    void setShowScanner(bool shown);

    // Once, when the page is complete: starts for the device id or attaches.
    Q_INVOKABLE void start();
    Q_INVOKABLE void accept();
    Q_INVOKABLE void requestSas();
    Q_INVOKABLE void confirmMatch();
    Q_INVOKABLE void denyMatch();
    Q_INVOKABLE void confirmQrScan();
    // The bytes the scanner read from the other device's screen.
    Q_INVOKABLE void scanned(const QByteArray& payload);
    Q_INVOKABLE void cancel();
    Q_INVOKABLE void retry();

    // For tests: the clock of the 600 s expiry and the delay of the long waiting hint.
    void setClock(Clock clock);
    void setWaitingHintDelay(std::chrono::milliseconds delay);
    bool waitingHintVisible() const { return waitingHintVisible_; }

Q_SIGNALS:
    void deviceIdChanged();
    void coordinatorChanged();
    void changed();
    // The cancel went out: the page closes without a result.
    void closeRequested();

private:
    enum class Operation {
        start,
        retry,
        accept,
        chooseSas,
        confirmSas,
        rejectSas,
        scanQr,
        confirmQr,
    };

    static QString operationName(Operation operation);
    static QString operationText(Operation operation);
    platform::matrix::KeyVerification* verification() const;
    bool expired() const;
    bool canRetry() const;
    // Not expired and nothing heard from the other device yet.
    bool waitingForPeer() const;
    // The error view's message, when one is shown.
    std::optional<QString> errorMessage() const;
    QString qualifiedState() const;
    bool follows(const Coordinator& coordinator) const;

    QCoro::Task<void> runStart(Operation operation);
    QCoro::Task<void> runAccept();
    QCoro::Task<void> runChooseSas(Coordinator coordinator);
    using Step = QCoro::Task<void> (core::VerificationCoordinator::*)();
    // A step that keeps the other buttons off until it is done.
    QCoro::Task<void> runBusyStep(Operation operation, Step step, std::function<void()> succeeded = {});
    QCoro::Task<void> runReciprocate(Coordinator coordinator, QByteArray payload);
    QCoro::Task<void> runCancel();
    // The verification the notifier started, or nothing when it did not start.
    QCoro::Task<Coordinator> startForDevice();

    void attach(Coordinator coordinator);
    void release();
    void onVerificationChanged(const Coordinator& coordinator);
    void poll();
    void syncWaitingHintTimer();
    void onWaitingHintTimeout();
    void traceState();
    // Every change of what the page shows; asks for the emoji when no QR code can be shown.
    void rebuild();
    void fail(Operation operation, const std::exception_ptr& error);

    QString deviceId_;
    QVariant coordinatorParameter_;
    Coordinator coordinator_;
    QPointer<platform::matrix::KeyVerification> verification_;
    QMetaObject::Connection listener_;
    bool started_ = false;
    bool rejected_ = false;
    std::optional<QString> errorText_;
    bool busy_ = false;
    bool sasRequested_ = false;
    bool showScanner_ = false;
    std::optional<QString> lastTracedState_;
    QTimer pollTimer_;
    QTimer waitingHintTimer_;
    std::chrono::milliseconds waitingHintDelay_ = std::chrono::seconds(30);
    bool waitingHintVisible_ = false;
    Clock clock_;
};

} // namespace tessaly::features::security
