#pragma once

#include <QSet>
#include <QString>
#include <deque>

namespace tessaly::core {

// Keys remembered in the order they came; past the bound the oldest is
// forgotten first.
class RememberedKeys {
public:
    explicit RememberedKeys(qsizetype bound) : bound_(bound) {}

    bool contains(const QString& key) const { return keys_.contains(key); }
    // True when the key was new; it is then remembered, and the oldest one
    // forgotten when the keys then pass the bound.
    bool remember(const QString& key);
    // Kept without the bound: the first sync and old events.
    void keep(const QString& key);
    void clear();

private:
    qsizetype bound_;
    QSet<QString> keys_;
    std::deque<QString> order_;
};

} // namespace tessaly::core
