/*
 * Keeps a set for lookup and a deque for age in step, so the deque's front names the id that
 * addBounded forgets first.
 */
#include "core/rooms/alerts/seen_alert_events.h"

namespace tessaly::core {

void SeenAlertEvents::add(const QString& id)
{
    if (ids_.contains(id))
        return;
    ids_.insert(id);
    order_.push_back(id);
}

void SeenAlertEvents::addBounded(const QString& id)
{
    add(id);
    if (ids_.size() > kBound) {
        ids_.remove(order_.front());
        order_.pop_front();
    }
}

void SeenAlertEvents::clear()
{
    ids_.clear();
    order_.clear();
}

} // namespace tessaly::core
