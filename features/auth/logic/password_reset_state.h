#pragma once

#include "platform/state/observable.h"

#include <QString>
#include <QUrl>
#include <optional>

namespace tessaly::features::auth {

enum class PasswordResetMode { emailSent, emailUnavailable, failed };

// The outcome of the last request for a reset e-mail, shared by the two reset screens.
struct PasswordResetState {
    PasswordResetMode mode = PasswordResetMode::failed;
    std::optional<QUrl> homeserverUrl;
    std::optional<QString> sid;
    std::optional<QString> clientSecret;
    // The send_attempt that produced this state; 0 for error states.
    qint64 sendAttempt = 0;

    static PasswordResetState fromResponse(const QString& clientSecret, const QUrl& homeserverUrl,
                                           qint64 sendAttempt, const QString& sid);
    // M_THREEPID_NOT_FOUND gives emailUnavailable, any other code failed.
    static PasswordResetState fromRequestTokenError(const QString& errcode);

    // An e-mail was sent and everything needed to finish the reset is known.
    bool isComplete() const;
    // For a complete state the same session one send attempt further; otherwise this state.
    PasswordResetState nextSendAttempt() const;

    bool operator==(const PasswordResetState&) const = default;
};

using PasswordResetStateHolder = platform::ObservableValue<std::optional<PasswordResetState>>;

// Empty at start and kept while the app runs; nothing of it is stored on disk.
PasswordResetStateHolder& passwordResetStateProvider();

} // namespace tessaly::features::auth
