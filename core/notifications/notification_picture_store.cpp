/*
 * Hands out cached pictures and lets callers who ask for the same key share one fetch. resolve
 * checks the pictures, the remembered failures and the running fetches in that order. It does not
 * store what it fetched; that is left to keep, which refuses bytes from before a clear.
 */
#include "core/notifications/notification_picture_store.h"

#include <QCoroSignal>

namespace tessaly::core {

QCoro::Task<std::optional<QByteArray>> NotificationPictureStore::resolve(QString key, Fetch fetch)
{
    if (const auto cached = pictures_.get(key))
        co_return cached;
    if (const auto failed = failures_.get(key)) {
        if (failed->msecsTo(QDateTime::currentDateTimeUtc()) < kFailureMemoryMs)
            co_return std::nullopt;
        failures_.remove(key);
    }
    while (inFlight_.contains(key)) {
        const QString done = co_await qCoro(this, &NotificationPictureStore::fetchFinished);
        // Joiners read the cache, not the fetch's result, so they get none when nothing was kept.
        if (done == key)
            co_return pictures_.get(key);
    }
    inFlight_.insert(key);
    std::optional<QByteArray> bytes;
    try {
        bytes = co_await fetch();
    } catch (...) {
        // Without this, a throwing fetch would leave the key in flight and its joiners waiting.
        inFlight_.remove(key);
        Q_EMIT fetchFinished(key);
        throw;
    }
    inFlight_.remove(key);
    Q_EMIT fetchFinished(key);
    co_return bytes;
}

bool NotificationPictureStore::keep(const QString& key, int generation, const QByteArray& bytes)
{
    if (generation != generation_)
        return false;
    pictures_.put(key, bytes);
    failures_.remove(key);
    return true;
}

void NotificationPictureStore::clear(const QString& account)
{
    ++generation_;
    pictures_.clear(account);
    failures_.clear(account);
}

} // namespace tessaly::core
