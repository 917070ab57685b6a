#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

namespace tessaly::core {

// A bounded map kept in insertion order: the oldest entry goes first and a
// hit does not refresh an entry. Keys are the account, "|" and the item.
template <class Value>
class FifoCache {
public:
    explicit FifoCache(qsizetype limit) : limit_(limit) {}

    std::optional<Value> get(const QString& key) const
    {
        const auto it = values_.constFind(key);
        return it == values_.cend() ? std::nullopt : std::optional<Value>(*it);
    }
    void put(const QString& key, Value value)
    {
        if (!values_.contains(key))
            order_ << key;
        values_.insert(key, std::move(value));
        while (limit_ > 0 && order_.size() > limit_)
            values_.remove(order_.takeFirst());
    }
    void remove(const QString& key)
    {
        values_.remove(key);
        order_.removeAll(key);
    }
    // Every entry of the account, or all for an empty one.
    void clear(const QString& account)
    {
        if (account.isEmpty()) {
            values_.clear();
            order_.clear();
            return;
        }
        for (const QString& key : QStringList(order_))
            if (key.startsWith(account + u'|'))
                remove(key);
    }
    qsizetype size() const { return order_.size(); }

private:
    qsizetype limit_;
    QStringList order_;
    QHash<QString, Value> values_;
};

} // namespace tessaly::core
