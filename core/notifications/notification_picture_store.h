#pragma once

#include "core/notifications/fifo_cache.h"

#include <QByteArray>
#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

namespace tessaly::core {

// The cards' pictures of one kind, keyed by the account, "|" and the item:
// the newest ones, the failures of the last 10 minutes, and one fetch per
// key that later askers join. A clear drops fetches still running.
class NotificationPictureStore : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kFailureMemoryMs = 600'000;
    // Stores its bytes, or none after recording a failure.
    using Fetch = std::function<QCoro::Task<std::optional<QByteArray>>()>;

    NotificationPictureStore(qsizetype pictures, qsizetype failures) : pictures_(pictures), failures_(failures) {}

    std::optional<QByteArray> peek(const QString& key) const { return pictures_.get(key); }
    bool isFetching(const QString& key) const { return inFlight_.contains(key); }
    QCoro::Task<std::optional<QByteArray>> resolve(QString key, Fetch fetch);
    // Keeps the bytes unless a clear came since the fetch with that generation began.
    bool keep(const QString& key, int generation, const QByteArray& bytes);
    void fail(const QString& key) { failures_.put(key, QDateTime::currentDateTimeUtc()); }
    int generation() const { return generation_; }
    void clear(const QString& account);

Q_SIGNALS:
    void fetchFinished(const QString& key);

private:
    FifoCache<QByteArray> pictures_;
    FifoCache<QDateTime> failures_;
    QSet<QString> inFlight_;
    int generation_ = 0;
};

} // namespace tessaly::core
