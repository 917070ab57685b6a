#pragma once

#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <optional>

namespace tessaly::core {

// Media bytes in memory, bounded in entries and in bytes. The first inserted
// entry goes first; reads do not change the order.
class MediaMemoryCache {
public:
    static constexpr qsizetype kEntryLimit = 150;
    static constexpr qint64 kByteLimit = 128LL * 1024 * 1024;

    std::optional<QByteArray> get(const QString& key) const;
    // A key already present keeps its place; bytes larger than the whole
    // bound are not kept.
    void put(const QString& key, const QByteArray& bytes);
    void removeWithPrefix(const QString& prefix);
    void clear();

    qsizetype count() const { return entries_.size(); }
    qint64 bytes() const { return bytes_; }

private:
    void removeAt(qsizetype index);

    QStringList order_;
    QHash<QString, QByteArray> entries_;
    qint64 bytes_ = 0;
};

} // namespace tessaly::core
