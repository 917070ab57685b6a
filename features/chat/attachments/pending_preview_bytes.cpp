/*
 * A bounded list of picture bytes keyed by job id. A full store refuses new pictures instead of
 * evicting old ones, so room comes back through retainIf or clear.
 */
#include "features/chat/attachments/pending_preview_bytes.h"

namespace tessaly::features::chat {

bool PendingPreviewBytes::remember(const QString& jobId, const QByteArray& bytes, bool isImage)
{
    if (!isImage || bytes.size() > kMaxBytes || entries_.size() >= kMaxEntries)
        return false;
    entries_.emplace_back(jobId, bytes);
    return true;
}

std::optional<QByteArray> PendingPreviewBytes::bytesFor(const QString& jobId) const
{
    // A linear scan suffices for so few entries; for an id remembered twice, the bytes kept first
    // are returned.
    for (const auto& [id, bytes] : entries_)
        if (id == jobId)
            return bytes;
    return std::nullopt;
}

bool PendingPreviewBytes::retainIf(const std::function<bool(const QString& jobId)>& keep)
{
    return std::erase_if(entries_, [&](const std::pair<QString, QByteArray>& entry) { return !keep(entry.first); }) > 0;
}

bool PendingPreviewBytes::clear()
{
    const bool held = !entries_.empty();
    entries_.clear();
    return held;
}

} // namespace tessaly::features::chat
