#include "core/utils/keyed_async_mutex.h"

namespace tessaly::core {

KeyedAsyncMutex::Lock::Lock(KeyedAsyncMutex* owner, QString name, std::shared_ptr<Entry> entry,
                            AsyncMutex::Lock held)
    : owner_(owner), name_(std::move(name)), entry_(std::move(entry)), held_(std::move(held))
{
}

KeyedAsyncMutex::Lock::~Lock()
{
    if (!entry_)
        return;
    // The next waiter takes the mutex over before the entry may be forgotten.
    held_.reset();
    owner_->release(name_, entry_);
}

QCoro::Task<KeyedAsyncMutex::Lock> KeyedAsyncMutex::lock(QString name)
{
    std::shared_ptr<Entry>& slot = entries_[name];
    if (!slot)
        slot = std::make_shared<Entry>();
    const std::shared_ptr<Entry> entry = slot;
    ++entry->users;
    AsyncMutex::Lock held = co_await entry->mutex.lock();
    co_return Lock(this, std::move(name), entry, std::move(held));
}

void KeyedAsyncMutex::release(const QString& name, const std::shared_ptr<Entry>& entry)
{
    if (--entry->users > 0)
        return;
    const auto it = entries_.constFind(name);
    if (it != entries_.cend() && *it == entry)
        entries_.erase(it);
}

} // namespace tessaly::core
