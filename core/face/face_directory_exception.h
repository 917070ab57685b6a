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

// A failure as the face tagging views show it: its text without the first
// "Exception: ", which a face-flow error never carries.
inline QString shownFaceError(const std::exception& error)
{
    QString text = QString::fromUtf8(error.what());
    const qsizetype at = text.indexOf(QLatin1String("Exception: "));
    if (at >= 0)
        text.remove(at, 11);
    return text;
}

} // namespace tessaly::core
