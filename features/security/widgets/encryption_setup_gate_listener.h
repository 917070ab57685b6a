#pragma once

#include "features/security/providers/post_login_encryption_gate.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>
#include <chrono>
#include <optional>

namespace tessaly::core {
class MatrixService;
enum class MatrixServiceState;
} // namespace tessaly::core

namespace tessaly::features::security {

// Leads every sign-in through the encryption gate once per user: after the
// first frame and a short pause it asks the encryption core what this
// device needs, and retries an undetermined answer after later syncs.
class EncryptionSetupGateListener : public QObject, public QQmlParserStatus, public EncryptionGateHost {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool navigatorReady READ navigatorReady WRITE setNavigatorReady NOTIFY navigatorReadyChanged)
    // While false no gate starts.
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)

public:
    struct Timing {
        std::chrono::milliseconds startDelay{2000};
        std::chrono::milliseconds syncWait{90000};
        std::chrono::milliseconds verificationPoll{2000};
        int verificationPolls = 90;
        std::chrono::milliseconds requirementLimit{10000};
    };
    static constexpr int maxRetries = 3;

    explicit EncryptionSetupGateListener(QObject* parent = nullptr);
    EncryptionSetupGateListener(core::MatrixService& session, EncryptionGateCheck check, QObject* parent = nullptr);
    ~EncryptionSetupGateListener() override;

    bool navigatorReady() const { return navigatorReady_; }
    void setNavigatorReady(bool ready);
    bool active() const { return active_; }
    void setActive(bool active);
    void setTiming(Timing timing) { timing_ = timing; }

    void classBegin() override {}
    void componentComplete() override;

    // The open dialog closed with this choice; a negative one means none.
    Q_INVOKABLE void answerPrompt(int choice);

    bool mounted() const override { return !disposed_; }
    QCoro::Task<std::optional<int>> prompt(EncryptionGatePrompt prompt) override;
    void push(const QString& location) override;

Q_SIGNALS:
    void navigatorReadyChanged();
    void activeChanged();
    // "setupNew" or "restoreExisting": the view opens that dialog.
    void promptRequested(const QString& kind);
    void promptAnswered(int choice);
    void navigationRequested(const QString& location);

private:
    void onStateChanged(core::MatrixServiceState state);
    QCoro::Task<void> runChain(QString userId);
    QCoro::Task<void> runGateWithRetry(QString userId);
    QCoro::Task<void> waitForSyncSettled();

    core::MatrixService& session_;
    EncryptionGateCheck check_;
    Timing timing_;
    bool navigatorReady_ = false;
    bool active_ = true;
    bool completed_ = false;
    bool disposed_ = false;
    std::optional<QString> lastStartedUserId_;
    bool running_ = false;
    // Ends the waits of a chain when the listener goes.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace tessaly::features::security
