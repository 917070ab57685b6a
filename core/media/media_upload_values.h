/*
 * Describes an upload in plain values: its kind, its stage, how far it has come and why it
 * stopped, with names for the enumerators. A failure is carried as data in MediaUploadFailure, or
 * thrown inside MediaUploadRejection, whose failure() hands the same data to the catcher. Progress
 * and failure pair their equality with a qHash, so a change to what one of them compares must be
 * made in the other too.
 */
#pragma once

#include "core/media/media_enum_names.h"

#include <QHashFunctions>
#include <QString>
#include <exception>
#include <functional>
#include <optional>
#include <string>

namespace tessaly::core {

enum class MediaUploadKind { image, video, audio, file };

enum class MediaUploadStage { queued, uploading, sending, sent, failed, canceled };

enum class MediaUploadFailureReason {
    network,
    tooLarge,
    unsupportedType,
    encryptionFailed,
    serverRejected,
    sourceUnavailable,
    unknown,
};

// The outcome of recording a job in the journal or the queue.
enum class MediaUploadJournalRejection { none, tooLarge, tooManyJobs, storageFull, unavailable, queueClosed };

// The names stand in the order of the enumerators, here "image" at 0 and "file" at 3; the other
// tables below do the same. A new enumerator needs its name at the same position and a larger
// array size: a name left out would leave a null pointer at the end.
template <>
struct EnumNames<MediaUploadKind> {
    static constexpr const char* type = "MediaUploadKind";
    static constexpr std::array<const char*, 4> names{"image", "video", "audio", "file"};
};

template <>
struct EnumNames<MediaUploadStage> {
    static constexpr const char* type = "MediaUploadStage";
    static constexpr std::array<const char*, 6> names{"queued", "uploading", "sending", "sent", "failed", "canceled"};
};

template <>
struct EnumNames<MediaUploadFailureReason> {
    static constexpr const char* type = "MediaUploadFailureReason";
    static constexpr std::array<const char*, 7> names{"network",        "tooLarge",          "unsupportedType",
                                                      "encryptionFailed", "serverRejected", "sourceUnavailable",
                                                      "unknown"};
};

template <>
struct EnumNames<MediaUploadJournalRejection> {
    static constexpr const char* type = "MediaUploadJournalRejection";
    static constexpr std::array<const char*, 6> names{"none",        "tooLarge",    "tooManyJobs",
                                                      "storageFull", "unavailable", "queueClosed"};
};

// Every upload is sent as one part, so the part fields never change.
struct MediaUploadProgress {
    qint64 sentBytes = 0;
    std::optional<qint64> totalBytes;
    int partIndex = 0;
    int partCount = 1;

    static MediaUploadProgress zero() { return {}; }

    // The part fields are left out, and qHash() feeds the constants 0 and 1 in their place, so
    // equal values hash alike.
    bool operator==(const MediaUploadProgress& other) const
    {
        return sentBytes == other.sentBytes && totalBytes == other.totalBytes;
    }

    QString toString() const
    {
        // An unknown total prints as "null", which keeps it apart from a known total of 0.
        const QString total = totalBytes ? QString::number(*totalBytes) : QStringLiteral("null");
        return QStringLiteral("MediaUploadProgress(sentBytes: %1, totalBytes: %2, part: 1/%3)")
            .arg(sentBytes)
            .arg(total)
            .arg(partCount);
    }
};

inline size_t qHash(const MediaUploadProgress& progress, size_t seed = 0)
{
    // An unknown total is hashed as -1; the has_value() flag beside it still separates it from a
    // real -1.
    return qHashMulti(seed, progress.sentBytes, progress.totalBytes.value_or(-1), progress.totalBytes.has_value(), 0, 1);
}

// Why an upload stopped; the message is a short code or the server's code.
struct MediaUploadFailure {
    MediaUploadFailureReason reason = MediaUploadFailureReason::unknown;
    std::optional<QString> message;

    // A missing message and an empty one are different failures here, which is why the hash also
    // takes has_value().
    bool operator==(const MediaUploadFailure&) const = default;

    QString toString() const { return QStringLiteral("MediaUploadFailure(reason: ") + nameOf(reason) + u')'; }
};

inline size_t qHash(const MediaUploadFailure& failure, size_t seed = 0)
{
    return qHashMulti(seed, static_cast<int>(failure.reason), failure.message.value_or(QString()),
                      failure.message.has_value());
}

// Raised by the transport so that the queue fails the job with a known reason.
class MediaUploadRejection : public std::exception {
public:
    // The text is built from failure_, not from the parameter, which has been moved from by then.
    // This relies on failure_ being declared before text_.
    explicit MediaUploadRejection(MediaUploadFailure failure)
        : failure_(std::move(failure)),
          text_((QStringLiteral("MediaUploadRejection(") + nameOf(failure_.reason) + u')').toStdString())
    {
    }
    MediaUploadRejection(MediaUploadFailureReason reason, std::optional<QString> message = std::nullopt)
        : MediaUploadRejection(MediaUploadFailure{reason, std::move(message)})
    {
    }

    const MediaUploadFailure& failure() const { return failure_; }
    const char* what() const noexcept override { return text_.c_str(); }

private:
    MediaUploadFailure failure_;
    // Kept as a member because what() hands out a pointer into it, valid as long as the exception
    // lives.
    std::string text_;
};

using MediaUploadProgressCallback = std::function<void(const MediaUploadProgress&)>;

} // namespace tessaly::core
