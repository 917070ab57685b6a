#pragma once

#include <QString>
#include <stdexcept>

namespace tessaly::core {

// A change the user's power level in the room does not allow; the message is the sentence the user sees.
class MatrixPermissionException : public std::runtime_error {
public:
    explicit MatrixPermissionException(QString message)
        : std::runtime_error(message.toStdString()), message_(std::move(message))
    {
    }

    const QString& message() const noexcept { return message_; }

private:
    QString message_;
};

} // namespace tessaly::core
