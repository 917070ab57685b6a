#pragma once

#include "core/matrix/uia_session_runner.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>

namespace tessaly::features::auth {

struct PasswordResetState;

// Sets the new password once the homeserver has seen the e-mail link
// opened: until then it answers with a challenge, and the change is tried
// again on a timer within a window that starts at the last press.
class VerifyAccountController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool submitting READ submitting NOTIFY submittingChanged)
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)

public:
    explicit VerifyAccountController(QObject* parent = nullptr);

    bool submitting() const { return submitting_; }
    // Empty while there is no message.
    QString message() const { return message_; }

    // The "reset" button.
    Q_INVOKABLE void submitNewPassword(const QString& password);
    // The same, for callers that wait for the first try to end.
    QCoro::Task<void> submit(const QString& password);
    // Stops the retries, forgets the reset and asks to close the page.
    Q_INVOKABLE void cancel();

    bool retrying() const { return retryTimer_.isActive(); }
    void setRetryTiming(std::chrono::milliseconds interval, std::chrono::milliseconds window);

Q_SIGNALS:
    void submittingChanged();
    void messageChanged();
    // The view empties its password field.
    void passwordCleared();
    // The view closes the page when there is one below it.
    void closeRequested();

private:
    using Json = nlohmann::ordered_json;

    static QCoro::Task<void> submitWithEmailCredentials(QPointer<VerifyAccountController> self,
                                                        PasswordResetState state, QString password);
    static QCoro::Task<void> retry(QPointer<VerifyAccountController> self, Json auth);
    void scheduleSessionRetry(core::UiaSessionState challenge, QString password);
    void tick();
    void timeoutReset();
    void stopRetries();
    void completeReset();
    void setSubmitting(bool submitting);
    void setMessage(const QString& message);

    bool submitting_ = false;
    QString message_;
    QTimer retryTimer_;
    QElapsedTimer sincePress_;
    std::chrono::milliseconds retryWindow_{std::chrono::seconds(300)};
    std::optional<core::UiaSessionState> challenge_;
    // Held only while the retries run.
    QString pendingPassword_;
};

} // namespace tessaly::features::auth
