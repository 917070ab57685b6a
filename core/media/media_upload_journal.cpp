#include "core/media/media_upload_journal.h"

namespace tessaly::core {

MediaUploadJournal& MediaUploadJournal::instance()
{
    static MediaUploadJournal journal;
    return journal;
}

// Uploads are not journalled before the upload pipeline exists; there is nothing to drop.
QCoro::Task<int> MediaUploadJournal::purgeExpired()
{
    co_return 0;
}

QCoro::Task<void> MediaUploadJournal::clearAccount(QString)
{
    co_return;
}

} // namespace tessaly::core
