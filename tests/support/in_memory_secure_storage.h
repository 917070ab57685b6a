#pragma once

#include "platform/plugins/secure_storage_plugin.h"

#include <QCoroTimer>
#include <QHash>

#include <chrono>

namespace tessaly::testing {

// A credential store in a hash, for tests of the code above the store.
// The switches make calls fail, or make a written value read back changed;
// `asynchronous` makes every call yield to the event loop first, as the real
// store does, so that overlapping calls interleave.
class InMemorySecureStorage final : public plugins::SecureStoragePlugin {
public:
    QHash<QString, QString> values;
    bool failReads = false;
    bool failWrites = false;
    bool failRemoves = false;
    bool alterWrites = false;
    bool asynchronous = false;
    // Offers a lookup for any thread, over the values as they are when it is asked for.
    bool findsOnAnyThread = false;

    std::function<std::optional<QString>(const QString& key)> anyThreadFinder() const override
    {
        if (!findsOnAnyThread)
            return {};
        return [values = values](const QString& key) {
            const auto it = values.constFind(key);
            return it == values.cend() ? std::nullopt : std::optional<QString>(*it);
        };
    }

    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        co_await yield();
        if (failReads)
            throw plugins::SecureStorageError(QStringLiteral("read refused"));
        const auto it = values.constFind(key);
        co_return it == values.cend() ? std::nullopt : std::optional<QString>(*it);
    }

    QCoro::Task<void> write(QString key, QString value) override
    {
        co_await yield();
        if (failWrites)
            throw plugins::SecureStorageError(QStringLiteral("write refused"));
        values.insert(key, alterWrites ? value + QStringLiteral("~altered") : value);
    }

    QCoro::Task<void> remove(QString key) override
    {
        co_await yield();
        if (failRemoves)
            throw plugins::SecureStorageError(QStringLiteral("remove refused"));
        values.remove(key);
    }

private:
    QCoro::Task<void> yield()
    {
        if (asynchronous)
            co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    }
};

} // namespace tessaly::testing
