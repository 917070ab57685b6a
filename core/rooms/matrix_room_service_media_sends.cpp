/*
 * Packs raw bytes of an image, video, file or audio clip into a DirectMediaFile and hands it to
 * media_.sendDirectMedia with the target room and a label. The sends differ in how they settle the
 * kind, the MIME type and the extra content; the rest is left to media_. The byte array is moved
 * along the way, so whatever is derived from it has to be read first.
 */
#include "core/rooms/matrix_room_service.h"

#include "core/rooms/media/direct_media_file.h"
#include "core/rooms/timeline/voice_message_metadata.h"

#include <utility>

namespace tessaly::core {

QCoro::Task<QString> MatrixRoomService::sendImage(QByteArray bytes, std::optional<QString> caption, QString fileName,
                                                  QString mimeType, QString roomId, std::optional<int> width,
                                                  std::optional<int> height)
{
    DirectMediaFile file = DirectMediaFile::picture(MediaUploadKind::image, std::move(bytes), std::move(fileName),
                                                    std::move(mimeType), width, height, caption);
    co_return co_await media_.sendDirectMedia(std::move(roomId), std::move(file), "✅ Sent image: ");
}

QCoro::Task<QString> MatrixRoomService::sendVideo(QByteArray bytes, QString fileName, QString mimeType, QString roomId,
                                                  std::optional<QString> caption, std::optional<int> width,
                                                  std::optional<int> height)
{
    DirectMediaFile file = DirectMediaFile::picture(MediaUploadKind::video, std::move(bytes), std::move(fileName),
                                                    std::move(mimeType), width, height, caption);
    co_return co_await media_.sendDirectMedia(std::move(roomId), std::move(file), "✅ Sent video: ");
}

QCoro::Task<QString> MatrixRoomService::sendFile(QByteArray bytes, QString fileName, QString mimeType, QString roomId,
                                                 std::optional<QString> caption)
{
    // Braced members are initialised in the order written, so kindOfMime reads mimeType before a
    // later member moves it away. fileName is copied, not moved, because captionContent still
    // takes its address.
    DirectMediaFile file{.kind = DirectMediaFile::kindOfMime(mimeType),
                         .bytes = std::move(bytes),
                         .fileName = fileName,
                         .mimeType = std::move(mimeType),
                         .extra = DirectMediaFile::captionContent(caption, &fileName)};
    co_return co_await media_.sendDirectMedia(std::move(roomId), std::move(file), "✅ Sent file: ");
}

QCoro::Task<QString> MatrixRoomService::sendAudio(QByteArray bytes, QString fileName, QString mimeType, QString roomId,
                                                  std::optional<qint64> durationMs, bool isVoiceMessage,
                                                  std::optional<QList<double>> waveform)
{
    // Settled once, because the file and the voice metadata have to carry the same type.
    const QString type = DirectMediaFile::audioMime(mimeType, isVoiceMessage);
    // Read before bytes is moved into the file; afterwards the size in the metadata could no
    // longer be relied on.
    const qint64 size = bytes.size();
    DirectMediaFile file{.kind = MediaUploadKind::audio,
                         .bytes = std::move(bytes),
                         .fileName = fileName,
                         .mimeType = type,
                         .durationMs = durationMs,
                         .extra = VoiceMessageMetadata::buildVoiceExtraContent(durationMs, fileName, isVoiceMessage,
                                                                               type, size, waveform)};
    // A voice clip with 40 waveform samples gives "✅ Sent audio (voice: yes, 40 samples): ";
    // without a waveform the count is 0.
    QString label = QStringLiteral("✅ Sent audio (voice: ");
    label += isVoiceMessage ? QStringLiteral("yes, ") : QStringLiteral("no, ");
    label += QString::number(waveform ? waveform->size() : 0) + QStringLiteral(" samples): ");
    co_return co_await media_.sendDirectMedia(std::move(roomId), std::move(file), label);
}

} // namespace tessaly::core
