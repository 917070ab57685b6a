#pragma once

#include "core/media/media_upload_values.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace tessaly::features::chat {

// What the user is told about a refused upload job; none for an admitted one.
std::optional<QString> enqueueRejectionText(core::MediaUploadJournalRejection rejection);

// Items of a batch that could not be queued or sent.
QString batchFailureText(int failed, int total);

// Files that could not be read, named by their base names.
QString unreadableFilesText(const QString& errorPrefix, const QStringList& fileNames);

} // namespace tessaly::features::chat
