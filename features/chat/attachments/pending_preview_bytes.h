#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace tessaly::features::chat {

// The bytes of small images being uploaded, by upload job id, so that their
// pending bubbles show the picture before the upload ends. Bounded in size
// and count: pictures are held in memory until their job leaves the queue.
class PendingPreviewBytes {
public:
    static constexpr qsizetype kMaxBytes = 2'097'152;
    static constexpr std::size_t kMaxEntries = 12;

    // False when the bytes are not an image's, too large, or the store is full.
    bool remember(const QString& jobId, const QByteArray& bytes, bool isImage);
    std::optional<QByteArray> bytesFor(const QString& jobId) const;
    // Drops the bytes of every job that keep refuses; true when any went.
    bool retainIf(const std::function<bool(const QString& jobId)>& keep);
    // True when any were held.
    bool clear();
    std::size_t size() const { return entries_.size(); }

private:
    // In the order they were kept.
    std::vector<std::pair<QString, QByteArray>> entries_;
};

} // namespace tessaly::features::chat
