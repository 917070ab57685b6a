/*
 * Runs the feed cache's write queue: entries wait on the holder's thread, and a single drain
 * coroutine fetches the key, then has a worker build, seal and commit each one. An atomic
 * generation shared with the worker decides whether a finished file still counts. Because the
 * writer may be destroyed during any wait, the coroutine works on copies and checks its guard
 * before touching members.
 */
#include "core/social/feed/feed_cache_writer.h"

#include "core/services/guarded_zone.h"

#include <QCoroFuture>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

namespace tessaly::core {

FeedCacheWriter::~FeedCacheWriter()
{
    // The order matters: the queue is emptied and the generation made stale before waiting, so the
    // running write cannot commit.
    pending_.clear();
    generation_->store(-1);
    // Its file is not committed; waiting keeps the worker from outliving its holder.
    running_.waitForFinished();
    releaseWaiters();
}

void FeedCacheWriter::setGeneration(int generation)
{
    generation_->store(generation);
    // A write already running is not in this list; it notices the new generation itself before
    // committing.
    pending_.removeIf([generation](const Write& write) { return write.generation != generation; });
    if (isIdle())
        releaseWaiters();
}

void FeedCacheWriter::queue(QString key, QString userPrefix, int generation, std::function<QByteArray()> text)
{
    if (generation != generation_->load())
        return;
    Write write{.key = std::move(key), .userPrefix = std::move(userPrefix), .generation = generation, .text = std::move(text)};
    const auto waiting =
        std::find_if(pending_.begin(), pending_.end(), [&write](const Write& other) { return other.key == write.key; });
    // The newer text takes over the old place in the queue: with A1, B1 waiting, queueing A2
    // leaves A2, B1.
    if (waiting != pending_.end()) {
        *waiting = std::move(write);
        return;
    }
    pending_.append(std::move(write));
    if (!writing_)
        spawn(drain());
}

QCoro::Task<void> FeedCacheWriter::whenWritten()
{
    if (isIdle())
        co_return;
    QPromise<void> promise;
    QFuture<void> written = promise.future();
    promise.start();
    waiters_.push_back(std::move(promise));
    // Nothing of the writer is used after this wait, so it may resume once the writer is gone.
    co_await written;
}

void FeedCacheWriter::releaseWaiters()
{
    std::vector<QPromise<void>> waiters = std::move(waiters_);
    waiters_.clear();
    for (QPromise<void>& waiter : waiters)
        waiter.finish();
}

QCoro::Task<void> FeedCacheWriter::drain()
{
    writing_ = true;
    // The writer may end while a step waits.
    const QPointer<FeedCacheWriter> self(this);
    while (self && !pending_.isEmpty()) {
        // The entry is taken only once its key is there: what is queued meanwhile still replaces it.
        const QString prefix = pending_.first().userPrefix;
        const std::shared_ptr<std::atomic<int>> current = generation_;
        const FeedDeviceCache cache = cache_;
        std::optional<platform::crypto::MediaUploadCipher> cipher;
        try {
            cipher = co_await cache.writingKey(prefix);
        } catch (...) {
            // Told below like a missing key.
        }
        if (!self)
            co_return;
        // During the wait the queue may have been emptied or its head replaced by another user's
        // entry, for which this key would be wrong; the loop then starts over.
        if (pending_.isEmpty() || pending_.first().userPrefix != prefix)
            continue;
        const Write write = pending_.takeFirst();
        if (!cipher) {
            Q_EMIT failed(QStringLiteral("no data key for the feed cache"));
            continue;
        }
        const QString path = FeedDeviceCache::sealedFilePath(write.key);
        const int generation = write.generation;
        running_ = QtConcurrent::run([path, key = *cipher, text = write.text, current, generation] {
            return FeedDeviceCache::sealToFile(path, key, text(), [&current, generation] { return current->load() == generation; });
        });
        const bool written = co_await QFuture<bool>(running_);
        if (!self)
            co_return;
        // A write abandoned because the generation moved on is expected and not reported.
        if (!written && generation == current->load())
            Q_EMIT failed(QStringLiteral("the feed cache was not written"));
    }
    if (!self)
        co_return;
    writing_ = false;
    releaseWaiters();
}

} // namespace tessaly::core
