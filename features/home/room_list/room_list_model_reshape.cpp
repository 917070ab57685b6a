/*
 * Turns the rows shown into the order of a new list by removing, inserting and moving single rows,
 * so views keep the delegates of rows that stay. Departed rows go first, then one pass from the
 * top settles each position. The key list mirrors entries_ at every step; kept rows retain their
 * old content, which setEntries() replaces afterwards.
 */
#include "features/home/room_list/room_list_model.h"

#include <QSet>
#include <QStringList>
#include <algorithm>
#include <optional>

namespace tessaly::features::home {
namespace {

// The rows' keys, or none where one repeats.
std::optional<QStringList> uniqueKeys(const std::vector<RoomListEntry>& entries)
{
    QStringList keys;
    QSet<QString> seen;
    keys.reserve(qsizetype(entries.size()));
    for (const RoomListEntry& entry : entries) {
        QString key = entry.key();
        if (seen.contains(key))
            return std::nullopt;
        seen.insert(key);
        keys.append(std::move(key));
    }
    return keys;
}

} // namespace

bool RoomListModel::reshapeTo(const std::vector<RoomListEntry>& next)
{
    std::optional<QStringList> keys = uniqueKeys(entries_);
    const std::optional<QStringList> wanted = uniqueKeys(next);
    if (!keys || !wanted)
        return false;
    const QSet<QString> kept(wanted->begin(), wanted->end());
    // From the bottom up, so a removal shifts only rows already checked.
    for (int row = int(keys->size()) - 1; row >= 0; --row) {
        if (kept.contains(keys->at(row)))
            continue;
        beginRemoveRows({}, row, row);
        entries_.erase(entries_.begin() + row);
        keys->removeAt(row);
        endRemoveRows();
    }
    // Rows before `row` stand where they should; the one due there is found
    // further down, or is new.
    for (int row = 0; row < int(wanted->size()); ++row) {
        // A B C wanted as C A D: B was removed above, C moves from 1 to 0, D is inserted at 2.
        const QString& key = wanted->at(row);
        if (row < keys->size() && keys->at(row) == key)
            continue;
        const int from = int(keys->indexOf(key, row));
        if (from < 0) {
            beginInsertRows({}, row, row);
            entries_.insert(entries_.begin() + row, next[size_t(row)]);
            keys->insert(row, key);
            endInsertRows();
            continue;
        }
        // from is greater than row, so the destination is row itself.
        beginMoveRows({}, from, from, {}, row);
        std::rotate(entries_.begin() + row, entries_.begin() + from, entries_.begin() + from + 1);
        keys->move(from, row);
        endMoveRows();
    }
    return true;
}

} // namespace tessaly::features::home
