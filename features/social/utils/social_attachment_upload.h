#pragma once

#include "core/media/media_upload_limits.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>

namespace tessaly::features::social {

// A file the homeserver did not take, with the text the user reads (the
// media pipeline's failure texts, e.g. "Mất kết nối, hãy thử lại").
class SocialUploadError : public std::runtime_error {
public:
    explicit SocialUploadError(QString text) : std::runtime_error(text.toStdString()), text_(std::move(text)) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};

// What a user reads of a failed post or edit: an upload's own text, else
// what a toast says of the error.
QString socialFailureText(const std::exception_ptr& error);

// A file left out for its size: "<name>: Tệp quá lớn so với giới hạn của máy chủ".
QString socialUploadRefusalText(const QString& name);

// The largest file a social surface takes while the homeserver's own limit
// is pending, could not be asked or is not named: the media uploads' budget.
inline constexpr qint64 kSocialAttachmentCapBytes = core::MediaUploadLimits::defaultMaxQueueBytes;

// A file of sizeBytes is over limitBytes, or over the cap while limitBytes
// is below 0 (no limit known).
bool socialFileTooLarge(qint64 sizeBytes, qint64 limitBytes = -1);

// The homeserver's "m.upload.size", asked once per session and kept; none
// when the server names none, when nobody is signed in or when it could not
// be asked (asked again next time then).
QCoro::Task<std::optional<qint64>> socialUploadLimitBytes();

// Uploads a file to the signed-in homeserver's media repository and answers
// its mxc:// URI. A file over the server's upload limit (the cap while none
// is known) is refused before anything is sent. Progress goes from 0 to 1.
// Raises SocialUploadError.
QCoro::Task<QString> uploadSocialFile(QByteArray bytes, QString fileName, std::function<void(double)> progress);

// The link a post or comment keeps for uploaded media: the homeserver's
// download address of the mxc:// URI, which the cards map back to the URI
// to fetch it with the account's token.
QString socialMediaLink(const QString& mxcUri);

} // namespace tessaly::features::social
