#pragma once

#include "core/media/media_upload_job.h"

#include <QByteArray>
#include <optional>

// The journal's row contents: what is sealed, and jobs rebuilt from rows.
namespace tessaly::core::media_upload_journal_rows {

// The sealed part of a row: everything that tells what is being sent.
QByteArray payloadOf(const MediaUploadJob& job);

struct StoredRow {
    QString id;
    QString stage;
    qint64 sizeBytes = 0;
    qint64 createdAtMs = 0;
    QByteArray payload; // opened
};

// The job to resume; none for a row of a finished job. Raises for a row
// that cannot be rebuilt.
std::optional<MediaUploadJob> rebuild(const StoredRow& row);

} // namespace tessaly::core::media_upload_journal_rows
