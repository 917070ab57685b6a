#pragma once

#include "core/social/feed/feed_device_cache.h"

#include <QByteArray>
#include <QCoroTask>
#include <QFuture>
#include <QList>
#include <QObject>
#include <QPromise>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace tessaly::core {

// Writes the feed's sealed entries one at a time on a worker thread, where their JSON is made too: with
// a full feed that is a good part of a frame. A newer text for a key replaces one still waiting, and a
// write of an account generation that is no longer the holder's is dropped, or not committed when it
// already runs.
class FeedCacheWriter : public QObject {
    Q_OBJECT
public:
    explicit FeedCacheWriter(FeedDeviceCache cache) : cache_(std::move(cache)) {}
    // Drops the waiting writes, lets the running one end without committing it, and releases whenWritten.
    ~FeedCacheWriter() override;

    // The writes after this one are for that generation; those of others are dropped.
    void setGeneration(int generation);
    // text runs on the worker thread, so it holds copies only.
    void queue(QString key, QString userPrefix, int generation, std::function<QByteArray()> text);
    bool isIdle() const { return pending_.isEmpty() && !writing_; }
    // Returns once nothing waits or runs.
    QCoro::Task<void> whenWritten();

    Q_SIGNAL void failed(const QString& reason);

private:
    struct Write {
        QString key;
        QString userPrefix;
        int generation = 0;
        std::function<QByteArray()> text;
    };
    QCoro::Task<void> drain();
    void releaseWaiters();

    FeedDeviceCache cache_;
    QList<Write> pending_;
    bool writing_ = false;
    QFuture<bool> running_;
    // Promises rather than a signal: they also release the waiters when the writer ends.
    std::vector<QPromise<void>> waiters_;
    // Read by the worker just before it commits a file.
    std::shared_ptr<std::atomic<int>> generation_ = std::make_shared<std::atomic<int>>(0);
};

} // namespace tessaly::core
