#pragma once

#include <QSet>
#include <QString>
#include <deque>

namespace tessaly::core {

// Keys remembered in the order they came; the oldest is forgotten first.
class RememberedKeys {
public:
    explicit RememberedKeys(int capacity) : capacity_(capacity) {}

    bool contains(const QString& key) const { return keys_.contains(key); }
    // True when the key was new; it is then remembered.
    bool remember(const QString& key);
    void clear();

private:
    int capacity_;
    QSet<QString> keys_;
    std::deque<QString> order_;
};

} // namespace tessaly::core
