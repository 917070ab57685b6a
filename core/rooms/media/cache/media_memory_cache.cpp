/*
 * Keeps the bytes in a hash and the insertion order of their keys in a list beside it. Each key
 * stands once in both and the byte total matches the hash, which is why single entries leave only
 * through removeAt.
 */
#include "core/rooms/media/cache/media_memory_cache.h"

namespace tessaly::core {

std::optional<QByteArray> MediaMemoryCache::get(const QString& key) const
{
    const auto it = entries_.constFind(key);
    if (it == entries_.cend())
        return std::nullopt;
    return *it;
}

void MediaMemoryCache::put(const QString& key, const QByteArray& bytes)
{
    if (bytes.size() > kByteLimit)
        return;
    const auto it = entries_.find(key);
    if (it != entries_.end()) {
        bytes_ += bytes.size() - it->size();
        *it = bytes;
    } else {
        order_.append(key);
        entries_.insert(key, bytes);
        bytes_ += bytes.size();
    }
    qsizetype oldest = 0;
    while (entries_.size() > kEntryLimit || bytes_ > kByteLimit) {
        // The entry just put stays; it fits on its own.
        if (order_.at(oldest) == key)
            ++oldest;
        removeAt(oldest);
    }
}

void MediaMemoryCache::removeWithPrefix(const QString& prefix)
{
    // Runs backwards because a removal shifts the later indexes, which have been visited by then.
    for (qsizetype i = order_.size() - 1; i >= 0; --i) {
        if (order_.at(i).startsWith(prefix))
            removeAt(i);
    }
}

void MediaMemoryCache::clear()
{
    order_.clear();
    entries_.clear();
    bytes_ = 0;
}

void MediaMemoryCache::removeAt(qsizetype index)
{
    bytes_ -= entries_.take(order_.takeAt(index)).size();
}

} // namespace tessaly::core
