/*
 * Replays a model's row signals on a list of keys, so a test can compare keys() with the model's
 * real rows and notice a signal that misdescribes its change. The constructor reads the starting
 * rows, then connects handlers that update the list or the tallies. touched() gathers most tallies
 * for a single comparison.
 */
#pragma once

#include <QAbstractItemModel>
#include <QObject>
#include <QStringList>
#include <functional>
#include <ostream>

namespace tessaly::testing {

// The view's side of a list model: a copy of its rows' keys kept only from
// the model's signals, with what each signal touched.
class ModelMirror {
public:
    using KeyOf = std::function<QString(const QAbstractItemModel&, int)>;

    // The handlers capture this and stay connected until the model is destroyed, so the mirror
    // must outlive the model's last signal.
    ModelMirror(QAbstractItemModel& model, KeyOf keyOf) : model_(model), keyOf_(std::move(keyOf))
    {
        for (int i = 0; i < model.rowCount(); ++i)
            keys_ << keyOf_(model, i);
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, [this](const QModelIndex&, int first, int last) {
            // Ascending order puts each key straight at its final row.
            for (int i = first; i <= last; ++i)
                keys_.insert(i, keyOf_(model_, i));
            inserted += last - first + 1;
        });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, [this](const QModelIndex&, int first, int last) {
            keys_.remove(first, last - first + 1);
            removed += last - first + 1;
        });
        QObject::connect(&model, &QAbstractItemModel::rowsMoved,
                         [this](const QModelIndex&, int first, int last, const QModelIndex&, int to) {
                             const QStringList taken = keys_.mid(first, last - first + 1);
                             keys_.remove(first, taken.size());
                             // The destination counts rows as they stood before the move: taking
                             // row 0 of a, b, c to 3 inserts at 3 - 1 = 2, giving b, c, a.
                             const int at = to > first ? to - taken.size() : to;
                             for (int i = 0; i < taken.size(); ++i)
                                 keys_.insert(at + i, taken[i]);
                             moved += taken.size();
                         });
        QObject::connect(&model, &QAbstractItemModel::dataChanged,
                         [this](const QModelIndex& from, const QModelIndex& to) {
                             // Notes the mirrored keys without reading the model again; a row
                             // changed twice is listed twice.
                             for (int i = from.row(); i <= to.row(); ++i)
                                 changedKeys << keys_.at(i);
                         });
        QObject::connect(&model, &QAbstractItemModel::modelReset, [this] { ++resets; });
    }
    QStringList keys() const { return keys_; }

    // What the signals did, in a form to compare whole.
    struct Touched {
        int inserted = 0;
        int removed = 0;
        int moved = 0;
        QStringList changed;
        bool operator==(const Touched&) const = default;
        // GoogleTest finds this by argument-dependent lookup and prints both sides of a failed
        // comparison with it.
        friend void PrintTo(const Touched& t, std::ostream* out)
        {
            *out << "inserted " << t.inserted << ", removed " << t.removed << ", moved " << t.moved << ", changed "
                 << t.changed.join(u' ').toStdString();
        }
    };
    // Resets are not included, so a test that cares checks them separately.
    Touched touched() const { return {inserted, removed, moved, changedKeys}; }

    int inserted = 0;
    int removed = 0;
    int moved = 0;
    int resets = 0;
    QStringList changedKeys;

private:
    QAbstractItemModel& model_;
    KeyOf keyOf_;
    QStringList keys_;
};

} // namespace tessaly::testing
