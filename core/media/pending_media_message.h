#pragma once

#include "core/media/media_upload_job.h"

#include <QList>
#include <QString>
#include <optional>
#include <vector>

namespace tessaly::core {

// What the user reads for a failed upload; none is a failure of unknown cause.
QString mediaUploadFailureText(const std::optional<MediaUploadFailure>& failure);

// An unfinished upload as a bubble at the end of a message list.
class PendingMediaMessage {
public:
    static constexpr QStringView kLocalIdPrefix = u"veska.pending.";

    explicit PendingMediaMessage(MediaUploadJob job) : job_(std::move(job)) {}

    // The room's unfinished jobs of that thread (none: the room's own), oldest
    // first, equal times by job id.
    static std::vector<PendingMediaMessage> project(const QList<MediaUploadJob>& jobs, const QString& roomId,
                                                    const std::optional<QString>& threadRootId);
    // A pending bubble's id: no message action and no receipt takes it.
    static bool isLocalId(const QString& id);
    // What a message action on a pending bubble tells the user instead.
    static QString actionRefusal();

    const MediaUploadJob& job() const { return job_; }
    // The bubble's stable key in a message list.
    QString localId() const;
    bool isInFlight() const;
    bool hasFailed() const;
    bool canCancel() const;
    // Not for a file the server will refuse again or that is gone.
    bool canRetry() const;
    // Capped at 1; none while the total is unknown or 0.
    std::optional<double> progressFraction() const;
    double safeAspectRatio() const { return job_.safeAspectRatio(); }
    QString statusText() const;

    bool operator==(const PendingMediaMessage& other) const { return job_ == other.job_; }
    QString toString() const;

private:
    MediaUploadJob job_;
};

size_t qHash(const PendingMediaMessage& message, size_t seed = 0);

} // namespace tessaly::core
