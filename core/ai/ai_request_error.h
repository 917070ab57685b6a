#pragma once

#include <QString>
#include <stdexcept>

namespace tessaly::core {

// What a chat request raises when no provider answered, or when a stream broke
// after some of its answer had been delivered. The text is the user's, already
// formatted.
class AiRequestException : public std::runtime_error {
public:
    AiRequestException(const QString& message, bool streamedPartially)
        : std::runtime_error(message.toStdString()), message_(message), streamedPartially_(streamedPartially)
    {
    }

    const QString& message() const { return message_; }
    // Set only when a stream failed after text had reached the listener.
    bool streamedPartially() const { return streamedPartially_; }

private:
    QString message_;
    bool streamedPartially_;
};

// One provider's failure with a text for the user. Its text form carries the
// "Exception: " prefix, which formatErrorFor takes off again.
class AiPlainError : public std::runtime_error {
public:
    explicit AiPlainError(const QString& text) : std::runtime_error(("Exception: " + text).toStdString()) {}
};

// Thrown into a request that its caller cancelled.
class AiRequestCancelled : public std::runtime_error {
public:
    AiRequestCancelled() : std::runtime_error("AI request cancelled") {}
};

} // namespace tessaly::core
