#pragma once

#include <QString>

#include <exception>
#include <optional>
#include <stdexcept>

namespace tessaly::core {

enum class SocialDeletionErrorCode { unauthenticated, forbidden, roomNotFound, eventNotFound, networkError, unknown };

// "SocialDeletionErrorCode." and the value's name.
QString socialDeletionErrorCodeText(SocialDeletionErrorCode code);

// The one error of the social operations; its message is shown to the user as it stands.
class SocialDeletionException : public std::runtime_error {
public:
    SocialDeletionException(SocialDeletionErrorCode code, QString message, std::exception_ptr cause = nullptr);

    SocialDeletionErrorCode code() const { return code_; }
    const QString& message() const { return message_; }
    // Absent for refusals the service decided itself.
    const std::exception_ptr& cause() const { return cause_; }
    // "SocialDeletionException(SocialDeletionErrorCode.<value>): <message>"
    QString toString() const;

private:
    SocialDeletionErrorCode code_;
    QString message_;
    std::exception_ptr cause_;
};

// The refusal of a social action while nobody is signed in.
SocialDeletionException notSignedInError();

// The result of deleting a post or a comment; no redaction when only a local copy went.
struct SocialDeletionResult {
    std::optional<QString> redactionEventId;
};

} // namespace tessaly::core
