#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <functional>
#include <stdexcept>

namespace tessaly::features::social {

// A comment picture the homeserver did not take, with the text the user reads.
class CommentImageUploadError : public std::runtime_error {
public:
    explicit CommentImageUploadError(QString text) : std::runtime_error(text.toStdString()), text_(std::move(text)) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};

// Uploads a comment's picture to the signed-in homeserver's media repository
// and answers its mxc:// URI. A picture over the server's upload limit is
// refused before anything is sent. Progress goes from 0 to 1. Raises
// CommentImageUploadError with the media pipeline's failure text.
QCoro::Task<QString> uploadCommentImage(QByteArray bytes, QString fileName, std::function<void(double)> progress);

} // namespace tessaly::features::social
