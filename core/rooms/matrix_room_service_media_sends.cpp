#include "core/rooms/matrix_room_service.h"

#include "core/rooms/media/direct_media_file.h"
#include "core/rooms/sending/message_send_exception.h"
#include "core/rooms/timeline/voice_message_metadata.h"
#include "core/utils/debug_console.h"
#include "platform/crypto/attachment_cipher.h"
#include "platform/matrix/matrix_client.h"

#include <QUuid>
#include <utility>

namespace tessaly::core {

using Json = nlohmann::ordered_json;

QCoro::Task<QString> MatrixRoomService::sendImage(QByteArray bytes, std::optional<QString> caption, QString fileName,
                                                  QString mimeType, QString roomId, std::optional<int> width,
                                                  std::optional<int> height)
{
    DirectMediaFile file = DirectMediaFile::picture(MediaUploadKind::image, std::move(bytes), std::move(fileName),
                                                    std::move(mimeType), width, height, caption);
    co_return co_await sendDirectMedia(std::move(roomId), std::move(file), "✅ Sent image: ");
}

QCoro::Task<QString> MatrixRoomService::sendVideo(QByteArray bytes, QString fileName, QString mimeType, QString roomId,
                                                  std::optional<QString> caption, std::optional<int> width,
                                                  std::optional<int> height)
{
    DirectMediaFile file = DirectMediaFile::picture(MediaUploadKind::video, std::move(bytes), std::move(fileName),
                                                    std::move(mimeType), width, height, caption);
    co_return co_await sendDirectMedia(std::move(roomId), std::move(file), "✅ Sent video: ");
}

QCoro::Task<QString> MatrixRoomService::sendFile(QByteArray bytes, QString fileName, QString mimeType, QString roomId,
                                                 std::optional<QString> caption)
{
    DirectMediaFile file{.kind = DirectMediaFile::kindOfMime(mimeType),
                         .bytes = std::move(bytes),
                         .fileName = fileName,
                         .mimeType = std::move(mimeType),
                         .extra = DirectMediaFile::captionContent(caption, &fileName)};
    co_return co_await sendDirectMedia(std::move(roomId), std::move(file), "✅ Sent file: ");
}

QCoro::Task<QString> MatrixRoomService::sendAudio(QByteArray bytes, QString fileName, QString mimeType, QString roomId,
                                                  std::optional<qint64> durationMs, bool isVoiceMessage,
                                                  std::optional<QList<double>> waveform)
{
    const QString type = DirectMediaFile::audioMime(mimeType, isVoiceMessage);
    const qint64 size = bytes.size();
    DirectMediaFile file{.kind = MediaUploadKind::audio,
                         .bytes = std::move(bytes),
                         .fileName = fileName,
                         .mimeType = type,
                         .durationMs = durationMs,
                         .extra = VoiceMessageMetadata::buildVoiceExtraContent(durationMs, fileName, isVoiceMessage,
                                                                               type, size, waveform)};
    QString label = QStringLiteral("✅ Sent audio (voice: ");
    label += isVoiceMessage ? QStringLiteral("yes, ") : QStringLiteral("no, ");
    label += QString::number(waveform ? waveform->size() : 0) + QStringLiteral(" samples): ");
    co_return co_await sendDirectMedia(std::move(roomId), std::move(file), label);
}

MediaUploadRoomPort MatrixRoomService::mediaSendPort(const platform::matrix::Room& room)
{
    const platform::matrix::MatrixClient& matrix = client();
    if (room.encryption() && (!matrix.encryption() || !matrix.pickledOlmAccount()))
        throw MessageSendException::encryptionNotReady();
    std::optional<MediaUploadRoomPort> port = resolveMediaUploadRoom(QString::fromStdString(room.id()));
    if (!port)
        throw MessageSendException::roomNotFound();
    return std::move(*port);
}

QCoro::Task<QString> MatrixRoomService::sendDirectMedia(QString roomId, DirectMediaFile file, QString label)
{
    ensureDirectPeerIsActive(roomId);
    const std::optional<platform::matrix::Room> room = getRoomById(roomId);
    if (!room)
        throw MessageSendException::roomNotFound();
    co_return co_await uploadAndSendMedia(mediaSendPort(*room), std::move(file), std::move(label));
}

QCoro::Task<QString> MatrixRoomService::uploadAndSendMedia(MediaUploadRoomPort port, DirectMediaFile file,
                                                           QString label)
{
    co_await port.ensureKeys();
    std::optional<platform::crypto::EncryptedAttachment> attachment;
    QByteArray body = file.bytes;
    QString name = file.fileName;
    QString type = file.mimeType;
    if (port.encrypted) {
        attachment = platform::crypto::encryptAttachment(file.bytes);
        body = std::exchange(attachment->ciphertext, QByteArray());
        name = QStringLiteral("crypt");
        type = QStringLiteral("application/octet-stream");
    }
    const QString uri = co_await port.uploadBytes(std::move(body), name, type);
    const Json content = file.content(attachment ? &*attachment : nullptr, uri);
    const QString transactionId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const std::optional<QString> eventId = co_await port.sendContent(content, transactionId);
    if (!eventId || eventId->isEmpty())
        throw MessageSendException::returnedNull();
    debugConsole(label + *eventId);
    co_return *eventId;
}

} // namespace tessaly::core
