/*
 * A set answers membership while a deque holds the same keys in arrival order, so both must change
 * together and eviction needs no search.
 */
#include "core/rooms/social_alerts/remembered_keys.h"

namespace tessaly::core {

bool RememberedKeys::remember(const QString& key)
{
    if (keys_.contains(key))
        return false;
    // Space is made before the insert, so with a capacity of 2000 the 2001st new key drops the
    // first.
    if (static_cast<int>(order_.size()) >= capacity_) {
        keys_.remove(order_.front());
        order_.pop_front();
    }
    keys_.insert(key);
    order_.push_back(key);
    return true;
}

void RememberedKeys::clear()
{
    keys_.clear();
    order_.clear();
}

} // namespace tessaly::core
