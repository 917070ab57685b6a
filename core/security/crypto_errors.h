#pragma once

#include <QString>
#include <stdexcept>

namespace tessaly::core {

// A failed precondition or step whose message the encryption screens show
// and match on; what() is the message itself.
class CryptoStateError : public std::runtime_error {
public:
    explicit CryptoStateError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const noexcept { return message_; }

private:
    QString message_;
};

// A generic failure carrying a message; its text form is "Exception: " and
// the message, which the screens search for their markers.
class CryptoPlainError : public std::runtime_error {
public:
    explicit CryptoPlainError(const QString& message)
        : std::runtime_error(("Exception: " + message).toStdString()), message_(message)
    {
    }
    const QString& message() const noexcept { return message_; }

private:
    QString message_;
};

} // namespace tessaly::core
