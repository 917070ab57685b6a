#pragma once

#include "core/media/media_upload_mode.h"
#include "core/media/media_upload_values.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace tessaly::core {

class MediaUploadJob;

// The stage machine every job follows.
struct MediaUploadTransitions {
    static bool isLegal(MediaUploadStage from, MediaUploadStage to);
    static bool isTerminal(MediaUploadStage stage);
    // Back to sending when the bytes already have a media URI, else queued.
    static MediaUploadStage retryTargetOf(const MediaUploadJob& job);
};

// One attachment's upload. Immutable: every change yields a new job, and a
// change that the stage machine refuses raises StateError.
class MediaUploadJob {
public:
    // What the caller chooses for a new job.
    struct Fields {
        QString id;
        QString roomId;
        MediaUploadKind kind = MediaUploadKind::file;
        QString fileName;
        QString mimeType;
        qint64 sizeBytes = 0;
        std::optional<int> width;
        std::optional<int> height;
        QDateTime createdAt;
        std::optional<QString> caption;
        std::optional<QString> threadRootId;
        MediaUploadMode uploadMode = MediaUploadMode::autoOptimize;
    };

    // Raises ArgumentError for an empty id or room, or a negative size.
    static MediaUploadJob queued(Fields fields);

    const QString& id() const { return fields_.id; }
    const QString& roomId() const { return fields_.roomId; }
    MediaUploadKind kind() const { return fields_.kind; }
    const QString& fileName() const { return fields_.fileName; }
    const QString& mimeType() const { return fields_.mimeType; }
    qint64 sizeBytes() const { return fields_.sizeBytes; }
    const std::optional<int>& width() const { return fields_.width; }
    const std::optional<int>& height() const { return fields_.height; }
    const std::optional<QString>& caption() const { return fields_.caption; }
    MediaUploadMode uploadMode() const { return fields_.uploadMode; }
    const std::optional<QString>& threadRootId() const { return fields_.threadRootId; }
    const QDateTime& createdAt() const { return fields_.createdAt; }
    MediaUploadStage stage() const { return stage_; }
    const MediaUploadProgress& progress() const { return progress_; }
    int attempt() const { return attempt_; }
    const std::optional<QString>& uploadedUri() const { return uploadedUri_; }
    const std::optional<QString>& eventId() const { return eventId_; }
    const std::optional<MediaUploadFailure>& failure() const { return failure_; }

    MediaUploadJob startUploading() const;
    MediaUploadJob startSending(const QString& uploadedUri) const;
    MediaUploadJob markSent(const QString& eventId) const;
    MediaUploadJob markFailed(const MediaUploadFailure& failure) const;
    MediaUploadJob cancel() const;
    // Only while the bytes are being pushed.
    MediaUploadJob withProgress(const MediaUploadProgress& progress) const;
    // Only from failed; counts the attempt.
    MediaUploadJob retry() const;

    bool isTerminal() const { return MediaUploadTransitions::isTerminal(stage_); }
    // Width over height clamped to [0.001, 10]; 1.33 while either is unknown.
    double safeAspectRatio() const;

    bool operator==(const MediaUploadJob& other) const;
    QString toString() const;

private:
    struct Changes {
        std::optional<MediaUploadStage> stage;
        std::optional<MediaUploadProgress> progress;
        std::optional<int> attempt;
        std::optional<QString> uploadedUri;
        std::optional<QString> eventId;
        std::optional<MediaUploadFailure> failure;
        bool clearFailure = false;
    };

    explicit MediaUploadJob(Fields fields) : fields_(std::move(fields)) {}

    void ensureLegal(MediaUploadStage target) const;
    MediaUploadJob copyWith(Changes changes) const;

    Fields fields_;
    MediaUploadStage stage_ = MediaUploadStage::queued;
    MediaUploadProgress progress_;
    int attempt_ = 0;
    std::optional<QString> uploadedUri_;
    std::optional<QString> eventId_;
    std::optional<MediaUploadFailure> failure_;
};

size_t qHash(const MediaUploadJob& job, size_t seed = 0);

} // namespace tessaly::core
