/*
 * Keeps a set for quick lookup and a deque for arrival order in step: every insert and removal
 * touches both, so the deque's front is the key to drop.
 */
#include "core/rooms/alerts/remembered_keys.h"

namespace tessaly::core {

bool RememberedKeys::remember(const QString& key)
{
    if (keys_.contains(key))
        return false;
    keep(key);
    if (keys_.size() > bound_) {
        keys_.remove(order_.front());
        order_.pop_front();
    }
    return true;
}

void RememberedKeys::keep(const QString& key)
{
    if (keys_.contains(key))
        return;
    keys_.insert(key);
    order_.push_back(key);
}

void RememberedKeys::clear()
{
    keys_.clear();
    order_.clear();
}

} // namespace tessaly::core
