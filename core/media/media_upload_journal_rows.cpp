/*
 * Converts a job to the JSON payload of its row and rebuilds a resumable job from a stored row.
 * payloadOf and rebuild must agree on the member names. rebuild does not set the stage directly
 * but replays the job's own transitions from queued, and throws when the row cannot be used.
 */
#include "core/media/media_upload_journal_rows.h"

#include <QTimeZone>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace tessaly::core::media_upload_journal_rows {
namespace {

using Json = nlohmann::ordered_json;

// An absent value is written as JSON null, so the member is still present in the payload.
Json orNull(const std::optional<QString>& value)
{
    return value ? Json(value->toStdString()) : Json(nullptr);
}

Json orNull(const std::optional<int>& value)
{
    return value ? Json(*value) : Json(nullptr);
}

// Treats an absent member and a null one alike, so what orNull wrote for none is read back as
// none.
const Json* member(const Json& object, const char* key)
{
    const auto it = object.find(key);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

// A member of another type, such as a number, makes get throw, which fails the whole rebuild
// instead of dropping the field.
std::optional<QString> optionalText(const Json& object, const char* key)
{
    const Json* value = member(object, key);
    if (!value)
        return std::nullopt;
    return QString::fromStdString(value->get<std::string>());
}

std::optional<int> optionalInt(const Json& object, const char* key)
{
    const Json* value = member(object, key);
    if (!value)
        return std::nullopt;
    return value->get<int>();
}

[[noreturn]] void refuse(const char* what)
{
    throw std::runtime_error(what);
}

} // namespace

// The id, stage, size and creation time are left out of the payload; rebuild takes them from the
// fields of StoredRow.
QByteArray payloadOf(const MediaUploadJob& job)
{
    const std::optional<MediaUploadFailure>& failure = job.failure();
    Json payload = Json::object();
    payload["room_id"] = job.roomId().toStdString();
    payload["kind"] = nameOf(job.kind()).toStdString();
    payload["file_name"] = job.fileName().toStdString();
    payload["mime_type"] = job.mimeType().toStdString();
    payload["width"] = orNull(job.width());
    payload["height"] = orNull(job.height());
    payload["caption"] = orNull(job.caption());
    payload["upload_mode"] = nameOf(job.uploadMode()).toStdString();
    payload["thread_root_id"] = orNull(job.threadRootId());
    payload["attempt"] = job.attempt();
    payload["uploaded_uri"] = orNull(job.uploadedUri());
    payload["event_id"] = orNull(job.eventId());
    payload["failure_reason"] = failure ? Json(nameOf(failure->reason).toStdString()) : Json(nullptr);
    payload["failure_message"] = failure ? orNull(failure->message) : Json(nullptr);
    return QByteArray::fromStdString(payload.dump());
}

// Has three results: a job, none for a row in a terminal stage, and an exception for a row that
// cannot be understood. Malformed JSON throws from the parse itself.
std::optional<MediaUploadJob> rebuild(const StoredRow& row)
{
    const Json payload = Json::parse(row.payload.toStdString());
    if (!payload.is_object())
        refuse("payload is not an object");
    const std::optional<MediaUploadStage> stage = valueNamed<MediaUploadStage>(row.stage);
    if (!stage)
        refuse("unknown stage");
    // A finished job has nothing to resume, so this is none and not an error.
    if (MediaUploadTransitions::isTerminal(*stage))
        return std::nullopt;
    const std::optional<QString> roomId = optionalText(payload, "room_id");
    const std::optional<MediaUploadKind> kind =
        valueNamed<MediaUploadKind>(optionalText(payload, "kind").value_or(QString()));
    // Room and kind have no usable default, so their absence is an error, while a missing file
    // name or MIME type becomes an empty string.
    if (!roomId || roomId->isEmpty() || !kind)
        refuse("room or kind missing");

    // Attempts and event ids are not read back: a resumed job starts counting again.
    const MediaUploadJob queued = MediaUploadJob::queued({
        .id = row.id,
        .roomId = *roomId,
        .kind = *kind,
        .fileName = optionalText(payload, "file_name").value_or(QString()),
        .mimeType = optionalText(payload, "mime_type").value_or(QString()),
        .sizeBytes = row.sizeBytes,
        .width = optionalInt(payload, "width"),
        .height = optionalInt(payload, "height"),
        .createdAt = QDateTime::fromMSecsSinceEpoch(row.createdAtMs, QTimeZone::utc()),
        .caption = optionalText(payload, "caption"),
        .threadRootId = optionalText(payload, "thread_root_id"),
        .uploadMode = mediaUploadModeFromStorageValue(optionalText(payload, "upload_mode")),
    });
    // An interrupted upload starts again from the sealed bytes.
    if (*stage == MediaUploadStage::queued || *stage == MediaUploadStage::uploading)
        return queued;
    // The stored URI shows that the upload was completed. With one, the job is moved through
    // uploading to sending and need not upload again; a row in the sending stage without one falls
    // back to queued.
    const std::optional<QString> uri = optionalText(payload, "uploaded_uri");
    const MediaUploadJob resumed =
        uri && !uri->isEmpty() ? queued.startUploading().startSending(*uri) : queued;
    if (*stage == MediaUploadStage::sending)
        return resumed;
    // A missing or unrecognised reason becomes unknown, so the failed job is still offered.
    const MediaUploadFailureReason reason =
        valueNamed<MediaUploadFailureReason>(optionalText(payload, "failure_reason").value_or(QString()))
            .value_or(MediaUploadFailureReason::unknown);
    // The failure is applied on top of the replayed state: a job that failed after its upload
    // passes through startSending with its URI first, and one that failed earlier is marked
    // straight from queued.
    return resumed.markFailed({reason, optionalText(payload, "failure_message")});
}

} // namespace tessaly::core::media_upload_journal_rows
