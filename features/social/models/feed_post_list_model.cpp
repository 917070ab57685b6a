/*
 * Turns a new list of posts into the smallest row signals this algorithm finds, so that views keep
 * the rows that stay. setPosts drops repeated ids, removes rows no longer wanted, then walks the
 * new order once, updating, inserting or moving at each index. Ids are therefore unique among the
 * rows, and each change to the row vector that adds, drops or shifts rows sits between its begin
 * and end call.
 */
#include "features/social/models/feed_post_list_model.h"

#include <QSet>

#include <algorithm>
#include <iterator>

namespace tessaly::features::social {

FeedPostListModel::FeedPostListModel(QObject* parent) : QAbstractListModel(parent) {}

bool FeedPostListModel::setPosts(std::vector<core::PostDto> posts)
{
    QSet<QString> wanted;
    // The predicate fills the set while it filters, so afterwards wanted holds the id of each
    // remaining post.
    std::erase_if(posts, [&wanted](const core::PostDto& post) {
        const bool repeated = wanted.contains(post.id());
        wanted.insert(post.id());
        return repeated;
    });
    const qsizetype before = rows_.size();
    bool changed = false;
    // Removal comes first: from here on each row belongs to some wanted post, which the walk below
    // relies on.
    if (std::any_of(rows_.cbegin(), rows_.cend(), [&wanted](const Row& row) { return !wanted.contains(row.post.id()); })) {
        removeRowsNotIn(wanted);
        changed = true;
    }
    QSet<QString> held;
    for (const Row& row : rows_)
        held.insert(row.post.id());
    // Rows before index are in their final place.
    for (qsizetype index = 0; index < qsizetype(posts.size());) {
        // Rows A B C and new posts C A D: B is already gone, C moves from row 1 to 0, A then
        // matches at 1, and D is inserted at 2.
        const QString id = posts[index].id();
        if (index < qsizetype(rows_.size()) && rows_[index].post.id() == id) {
            changed = update(index, std::move(posts[index])) || changed;
            ++index;
        } else if (!held.contains(id)) {
            index += insertNewRun(posts, index, held);
            changed = true;
        } else {
            // The id is held but is neither before index nor at it, so the search finds it further
            // down.
            const auto from = std::find_if(rows_.begin() + index + 1, rows_.end(),
                                           [&id](const Row& row) { return row.post.id() == id; });
            const int fromRow = static_cast<int>(std::distance(rows_.begin(), from));
            // The row moves upwards, so the destination is simply index; the rotation shifts the
            // rows between down by one, as the view expects.
            beginMoveRows({}, fromRow, fromRow, {}, static_cast<int>(index));
            std::rotate(rows_.begin() + index, from, from + 1);
            endMoveRows();
            update(index, std::move(posts[index]));
            changed = true;
            ++index;
        }
    }
    // Compares only the sizes: one row removed and another inserted returns true without this
    // signal.
    if (qsizetype(rows_.size()) != before)
        Q_EMIT countChanged();
    return changed;
}

void FeedPostListModel::removeRowsNotIn(const QSet<QString>& kept)
{
    // From the bottom, a run of neighbouring rows at a time.
    for (qsizetype last = qsizetype(rows_.size()) - 1; last >= 0;) {
        if (kept.contains(rows_[last].post.id())) {
            --last;
            continue;
        }
        // With rows 1, 2 and 4 of five unwanted, row 4 goes first and then 1 to 2; working upwards
        // keeps the smaller indexes valid.
        qsizetype first = last;
        while (first > 0 && !kept.contains(rows_[first - 1].post.id()))
            --first;
        beginRemoveRows({}, static_cast<int>(first), static_cast<int>(last));
        rows_.erase(rows_.begin() + first, rows_.begin() + last + 1);
        endRemoveRows();
        last = first - 1;
    }
}

qsizetype FeedPostListModel::insertNewRun(std::vector<core::PostDto>& posts, qsizetype index, const QSet<QString>& held)
{
    // The caller has found no row for the post at index, so the run holds at least one post and
    // the inserted range is not empty.
    qsizetype end = index;
    while (end < qsizetype(posts.size()) && !held.contains(posts[end].id()))
        ++end;
    beginInsertRows({}, static_cast<int>(index), static_cast<int>(end - 1));
    std::vector<Row> added;
    added.reserve(end - index);
    for (qsizetype i = index; i < end; ++i)
        added.push_back(Row{.post = std::move(posts[i])});
    rows_.insert(rows_.begin() + index, std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
    endInsertRows();
    return end - index;
}

bool FeedPostListModel::update(qsizetype row, core::PostDto post)
{
    Row& held = rows_[row];
    if (held.post == post)
        return false;
    // The row's card follows its post itself; the list only learns that something changed.
    held.post = std::move(post);
    return true;
}

QStringList FeedPostListModel::ids() const
{
    QStringList ids;
    for (const Row& row : rows_)
        ids << row.post.id();
    return ids;
}

int FeedPostListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant FeedPostListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    return role == PostIdRole ? QVariant(rows_[index.row()].post.id()) : QVariant();
}

QHash<int, QByteArray> FeedPostListModel::roleNames() const
{
    return {{PostIdRole, "postId"}};
}

} // namespace tessaly::features::social
