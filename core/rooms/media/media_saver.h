#pragma once

#include "core/media/media_download_result.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <optional>

class QObject;

namespace tessaly::core {

class SnackBarHost;

// Saves chat attachments to the user's Downloads folder, or prepares them
// as plain files for sharing. The bytes come decrypted from the room
// service; a direct download is used only for attachments of rooms known to
// be unencrypted, so that ciphertext is never written as the file. It goes
// straight into the file, up to the homeserver's upload limit.
class MediaSaver {
public:
    MediaSaver() = delete;

    static constexpr quint32 kSavedBackground = 0xFF006AFD;

    // Tells the user how it went on the given host, else on the one found
    // from the context; never raises.
    static QCoro::Task<MediaDownloadResult> downloadAndSave(QString eventId, QString fileName, QString mediaUrl,
                                                            QString roomId, QObject* context = nullptr,
                                                            SnackBarHost* messenger = nullptr,
                                                            std::optional<QString> mimeType = std::nullopt);
    // Images without an extension are saved as JPEG; never raises.
    static MediaDownloadResult saveBytes(const QByteArray& bytes, const QString& fileName, SnackBarHost* messenger);
    // A plain copy in the private share folder; shows nothing. Raises only
    // when the room service does while fetching the bytes.
    static QCoro::Task<MediaDownloadResult> prepareDecryptedFileForShare(
        QString eventId, QString fileName, QString roomId, std::optional<QByteArray> existingBytes = std::nullopt,
        std::optional<QString> mimeType = std::nullopt);
};

} // namespace tessaly::core
