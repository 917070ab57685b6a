#pragma once

#include <QHash>
#include <QString>

#include <functional>
#include <iterator>
#include <list>
#include <utility>

namespace tessaly::core {

// Values by key in the order first stored, at most `bound` of them. Storing
// at the bound drops the oldest entry first, also when the key is already
// held: a replaced value keeps its place, unless it was the oldest, which
// then comes back at the end.
template <class Value>
class BoundedInsertionMap {
public:
    explicit BoundedInsertionMap(qsizetype bound) : bound_(bound) {}

    const Value* find(const QString& key) const
    {
        const auto it = index_.constFind(key);
        return it == index_.cend() ? nullptr : &(*it)->second;
    }

    void put(const QString& key, Value value)
    {
        if (size() >= bound_) {
            const QString oldest = entries_.front().first;
            remove(oldest);
        }
        if (const auto it = index_.constFind(key); it != index_.cend()) {
            (*it)->second = std::move(value);
            return;
        }
        entries_.emplace_back(key, std::move(value));
        index_.insert(key, std::prev(entries_.end()));
    }

    void remove(const QString& key)
    {
        const auto it = index_.constFind(key);
        if (it == index_.cend())
            return;
        entries_.erase(*it);
        index_.erase(it);
    }

    void removeKeysIf(const std::function<bool(const QString&)>& matches)
    {
        for (auto it = entries_.begin(); it != entries_.end();) {
            if (!matches(it->first)) {
                ++it;
                continue;
            }
            index_.remove(it->first);
            it = entries_.erase(it);
        }
    }

    void clear()
    {
        entries_.clear();
        index_.clear();
    }

    qsizetype size() const { return qsizetype(entries_.size()); }

private:
    using Entries = std::list<std::pair<QString, Value>>;

    qsizetype bound_;
    Entries entries_;
    QHash<QString, typename Entries::iterator> index_;
};

} // namespace tessaly::core
