#pragma once

#include <QSet>
#include <QString>
#include <deque>

namespace tessaly::core {

// Ids of events (and "invite_" keys) already considered for an alert, oldest
// first.
class SeenAlertEvents {
public:
    static constexpr qsizetype kBound = 2000;

    bool contains(const QString& id) const { return ids_.contains(id); }
    // Kept without limit: the first sync and old events.
    void add(const QString& id);
    // Forgets the oldest one when the set then holds more than kBound.
    void addBounded(const QString& id);
    void clear();

private:
    QSet<QString> ids_;
    std::deque<QString> order_;
};

} // namespace tessaly::core
