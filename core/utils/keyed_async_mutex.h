#pragma once

#include "core/utils/async_mutex.h"

#include <QCoroTask>
#include <QHash>
#include <QString>
#include <memory>
#include <optional>

namespace tessaly::core {

// One AsyncMutex per name: holders of a name run one after the other in the
// order they asked, holders of different names never wait for each other. A
// name is forgotten once nobody holds or waits for it.
class KeyedAsyncMutex {
    struct Entry {
        AsyncMutex mutex;
        int users = 0;
    };

public:
    class Lock {
    public:
        Lock(KeyedAsyncMutex* owner, QString name, std::shared_ptr<Entry> entry, AsyncMutex::Lock held);
        Lock(Lock&& other) noexcept = default;
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;
        Lock& operator=(Lock&&) = delete;
        ~Lock();

    private:
        KeyedAsyncMutex* owner_;
        QString name_;
        std::shared_ptr<Entry> entry_;
        std::optional<AsyncMutex::Lock> held_;
    };

    KeyedAsyncMutex() = default;
    KeyedAsyncMutex(const KeyedAsyncMutex&) = delete;
    KeyedAsyncMutex& operator=(const KeyedAsyncMutex&) = delete;

    // Takes the caller's place in the name's line at the call.
    QCoro::Task<Lock> lock(QString name);
    // Names with a holder or a waiter.
    qsizetype activeNames() const { return entries_.size(); }

private:
    void release(const QString& name, const std::shared_ptr<Entry>& entry);

    QHash<QString, std::shared_ptr<Entry>> entries_;
};

} // namespace tessaly::core
