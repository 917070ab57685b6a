#pragma once

#include "core/media/media_download_result.h"

#include <QString>

namespace tessaly::core {

struct MediaDownloadErrorInfo {
    MediaDownloadErrorKind kind = MediaDownloadErrorKind::unknown;
    QString message;

    // "MediaDownloadErrorInfo(kind: MediaDownloadErrorKind.…, message: …)".
    QString toString() const
    {
        return QStringLiteral("MediaDownloadErrorInfo(kind: ") + describe(kind) + QStringLiteral(", message: ")
            + message + u')';
    }
};

// Turns a download or save error into a kind and a message naming the file.
class MediaDownloadErrorClassifier {
public:
    MediaDownloadErrorClassifier() = delete;

    // The first kind whose fragments the lower-cased error text contains.
    static MediaDownloadErrorInfo classify(const QString& errorText, const QString& fileName);
};

} // namespace tessaly::core
