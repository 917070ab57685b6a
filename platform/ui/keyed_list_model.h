#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QSet>
#include <QString>
#include <algorithm>
#include <vector>

namespace tessaly::platform::ui {

namespace keyed_list_detail {

// Which of the values keep their places: a longest increasing run of them.
inline std::vector<bool> longestIncreasing(const std::vector<int>& values)
{
    std::vector<int> tails;
    std::vector<int> before(values.size(), -1);
    for (int i = 0; i < int(values.size()); ++i) {
        const auto at = std::lower_bound(tails.begin(), tails.end(), values[i],
                                         [&](int tail, int value) { return values[tail] < value; });
        if (at != tails.begin())
            before[i] = *(at - 1);
        if (at == tails.end())
            tails.push_back(i);
        else
            *at = i;
    }
    std::vector<bool> kept(values.size(), false);
    for (int i = tails.empty() ? -1 : tails.back(); i >= 0; i = before[i])
        kept[i] = true;
    return kept;
}

} // namespace keyed_list_detail

// Rows for a view that reuses its delegates. A new set of rows is applied as
// the removals, moves and insertions that turn the shown rows into it, and
// only a changed row is reported changed, so an update touches only the rows
// it is about. Each row has a key; Row compares with ==.
template <typename Row>
class KeyedListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    const std::vector<Row>& rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(rows_.size());
    }

protected:
    virtual QString keyOf(const Row& row) const = 0;

    const Row* rowAt(const QModelIndex& index) const
    {
        return index.isValid() && index.row() < int(rows_.size()) ? &rows_[index.row()] : nullptr;
    }

    // A key may appear once; a repeated one is dropped. allChanged reports
    // every row changed, for what the rows' data depends on besides them.
    void applyRows(std::vector<Row> rows, bool allChanged)
    {
        std::vector<Row> next;
        next.reserve(rows.size());
        QHash<QString, int> wanted;
        wanted.reserve(int(rows.size()));
        for (Row& row : rows) {
            const QString key = keyOf(row);
            if (wanted.contains(key))
                continue;
            wanted.insert(key, int(next.size()));
            next.push_back(std::move(row));
        }
        removeAbsent(wanted);
        moveIntoOrder(next, wanted);
        insertMissing(next);
        updateChanged(next, allChanged);
    }

private:
    void removeAbsent(const QHash<QString, int>& wanted)
    {
        for (int last = int(rows_.size()) - 1; last >= 0;) {
            if (wanted.contains(keyOf(rows_[last]))) {
                --last;
                continue;
            }
            int first = last;
            while (first > 0 && !wanted.contains(keyOf(rows_[first - 1])))
                --first;
            this->beginRemoveRows({}, first, last);
            rows_.erase(rows_.begin() + first, rows_.begin() + last + 1);
            this->endRemoveRows();
            last = first - 1;
        }
    }

    void moveIntoOrder(const std::vector<Row>& next, const QHash<QString, int>& wanted)
    {
        std::vector<int> places;
        places.reserve(rows_.size());
        QSet<QString> shown;
        for (const Row& row : rows_) {
            const QString key = keyOf(row);
            places.push_back(wanted.value(key));
            shown.insert(key);
        }
        const std::vector<bool> kept = keyed_list_detail::longestIncreasing(places);
        std::vector<int> moving;
        for (int i = 0; i < int(rows_.size()); ++i)
            if (!kept[i])
                moving.push_back(places[i]);
        if (moving.empty())
            return;
        // Each row that moves goes right behind the shown row that comes before
        // it in the new order; taken in that order, the ones before it are placed.
        std::sort(moving.begin(), moving.end());
        for (const int place : moving) {
            const int from = indexOf(keyOf(next[place]));
            int to = 0;
            for (int before = place - 1; before >= 0; --before)
                if (const QString key = keyOf(next[before]); shown.contains(key)) {
                    to = indexOf(key) + 1;
                    break;
                }
            if (to == from || to == from + 1)
                continue;
            this->beginMoveRows({}, from, from, {}, to);
            Row row = std::move(rows_[from]);
            rows_.erase(rows_.begin() + from);
            rows_.insert(rows_.begin() + (to > from ? to - 1 : to), std::move(row));
            this->endMoveRows();
        }
    }

    void insertMissing(const std::vector<Row>& next)
    {
        QSet<QString> shown;
        shown.reserve(int(rows_.size()));
        for (const Row& row : rows_)
            shown.insert(keyOf(row));
        for (int first = 0; first < int(next.size());) {
            if (shown.contains(keyOf(next[first]))) {
                ++first;
                continue;
            }
            int end = first + 1;
            while (end < int(next.size()) && !shown.contains(keyOf(next[end])))
                ++end;
            this->beginInsertRows({}, first, end - 1);
            rows_.insert(rows_.begin() + first, next.begin() + first, next.begin() + end);
            this->endInsertRows();
            first = end;
        }
    }

    void updateChanged(std::vector<Row>& next, bool allChanged)
    {
        if (allChanged) {
            rows_ = std::move(next);
            if (!rows_.empty())
                Q_EMIT this->dataChanged(this->index(0), this->index(int(rows_.size()) - 1));
            return;
        }
        for (int first = 0; first < int(rows_.size());) {
            if (rows_[first] == next[first]) {
                ++first;
                continue;
            }
            int end = first;
            for (; end < int(rows_.size()) && !(rows_[end] == next[end]); ++end)
                rows_[end] = std::move(next[end]);
            Q_EMIT this->dataChanged(this->index(first), this->index(end - 1));
            first = end;
        }
    }

    int indexOf(const QString& key) const
    {
        const auto found = std::find_if(rows_.begin(), rows_.end(), [&](const Row& row) { return keyOf(row) == key; });
        return found == rows_.end() ? -1 : int(found - rows_.begin());
    }

    std::vector<Row> rows_;
};

} // namespace tessaly::platform::ui
