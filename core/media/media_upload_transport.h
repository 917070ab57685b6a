#pragma once

#include "core/media/media_upload_job.h"
#include "core/media/media_upload_journal.h"
#include "core/media/media_upload_preflight.h"
#include "platform/crypto/attachment_cipher.h"

#include <QCoroTask>
#include <QHash>
#include <exception>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

namespace tessaly::core {

// What the room service tells the transport about one room, fresh per call.
struct MediaUploadRoomPort {
    // The room has an encryption algorithm.
    bool encrypted = false;
    // The client's end-to-end encryption is enabled.
    bool encryptionReady = false;
    // To the media repository; answers the media URI.
    std::function<QCoro::Task<QString>(QByteArray bytes, QString fileName, QString contentType)> uploadBytes;
    // Sends an m.room.message with that content under the transaction id;
    // answers the event id.
    std::function<QCoro::Task<std::optional<QString>>(nlohmann::ordered_json content, QString transactionId)>
        sendContent;
    // Prepares the room's outgoing encryption keys.
    std::function<QCoro::Task<void>()> ensureKeys;
};

// Carries one queued job to the homeserver: its bytes to the media
// repository, then the room message that points at them. In an encrypted
// room the attachment is encrypted first and its key rides in the message.
// Every failure is raised as a MediaUploadRejection.
class MediaUploadTransport {
public:
    using RoomResolver = std::function<std::optional<MediaUploadRoomPort>(const QString& roomId)>;
    using AttachmentEncryption = std::function<platform::crypto::EncryptedAttachment(const QByteArray&)>;

    explicit MediaUploadTransport(RoomResolver resolver, MediaUploadPreflight preflight = MediaUploadPreflight(),
                                  AttachmentEncryption encrypt = platform::crypto::encryptAttachment);

    // Reports zero progress at the start and full progress at the end.
    QCoro::Task<QString> upload(MediaUploadJob job, QByteArray bytes, MediaUploadProgressCallback progress);
    QCoro::Task<QString> send(MediaUploadJob job, QString mediaUri);

    // With an attachment the content carries it as `file` instead of `url`.
    static nlohmann::ordered_json buildContent(const platform::crypto::EncryptedAttachment* attachment,
                                               const MediaUploadJob& job,
                                               const std::optional<MediaPreflightMetadata>& metadata,
                                               const QString& mediaUri);
    static MediaUploadFailure classify(const std::exception_ptr& error);
    // The same for every attempt of the job, also after a restart, so that
    // the server takes a repeated send as the one it already has.
    static QString transactionIdOf(const MediaUploadJob& job);

    // Where the account's attachment keys outlive a restart of the app.
    void keepAttachmentsIn(MediaUploadJournal& journal, QString userId);
    // Forgets what was kept for jobs still to be sent.
    void dispose();

private:
    MediaUploadRoomPort requireRoom(const QString& roomId) const;
    void forget(const QString& jobId);
    QCoro::Task<std::optional<platform::crypto::EncryptedAttachment>> recallAttachment(QString jobId);

    RoomResolver resolver_;
    MediaUploadPreflight preflight_;
    AttachmentEncryption encrypt_;
    // Kept from a job's upload to its send; only what the message needs.
    QHash<QString, MediaPreflightMetadata> metadata_;
    QHash<QString, platform::crypto::EncryptedAttachment> attachments_;
    MediaUploadJournal* journal_ = nullptr;
    QString journalUserId_;
};

} // namespace tessaly::core
