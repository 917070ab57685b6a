#pragma once

#include <QString>
#include <stdexcept>

namespace tessaly::core {

// The face feature's error: one Vietnamese sentence for the user, which is
// also its whole text form.
class FaceDirectoryException : public std::runtime_error {
public:
    explicit FaceDirectoryException(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

} // namespace tessaly::core
