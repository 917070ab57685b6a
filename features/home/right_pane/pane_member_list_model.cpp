#include "features/home/right_pane/pane_member_list_model.h"

#include "features/chat/room_header/room_member_rules.h"

#include <QSet>
#include <QVariantMap>
#include <algorithm>

namespace tessaly::features::home {
namespace {

using Kind = PaneMemberRow::Kind;

// User ids start with "@", so the other lines' keys never meet one.
QString keyOf(const PaneMemberRow& row)
{
    switch (row.kind) {
    case Kind::Member:
        return row.member.userId;
    case Kind::More:
        return QStringLiteral("#more");
    case Kind::Heading:
        return QStringLiteral("#heading:") + row.group;
    }
    return {};
}

QString kindName(Kind kind)
{
    switch (kind) {
    case Kind::Member:
        return QStringLiteral("member");
    case Kind::More:
        return QStringLiteral("more");
    case Kind::Heading:
        return QStringLiteral("heading");
    }
    return {};
}

// Which of the values keep their places: a longest increasing run of them.
std::vector<bool> longestIncreasing(const std::vector<int>& values)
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

QVariantList menuOf(const PaneMember& member, const PaneViewer& viewer)
{
    QVariantList entries;
    for (const PaneMemberMenuEntry& entry : paneMemberMenu(member, viewer))
        entries.append(QVariantMap{{QStringLiteral("value"), entry.value},
                                   {QStringLiteral("label"), entry.label},
                                   {QStringLiteral("tone"), entry.tone},
                                   {QStringLiteral("divided"), entry.divided},
                                   {QStringLiteral("level"), entry.level},
                                   {QStringLiteral("roleName"), entry.roleName}});
    return entries;
}

// The other lines get the same keys, empty, so a delegate reused between
// kinds never reads a missing one.
QVariantMap memberMap(const PaneMember& member, const PaneViewer& viewer, bool shown = true)
{
    if (!shown)
        return QVariantMap{{QStringLiteral("userId"), QString()},     {QStringLiteral("name"), QString()},
                           {QStringLiteral("avatarUrl"), QString()},  {QStringLiteral("isMe"), false},
                           {QStringLiteral("membership"), QString()}, {QStringLiteral("note"), QString()},
                           {QStringLiteral("inactive"), false},       {QStringLiteral("badge"), QString()},
                           {QStringLiteral("entries"), QVariantList()}};
    const bool joined = member.membership == QStringLiteral("join");
    return QVariantMap{
        {QStringLiteral("userId"), member.userId},
        {QStringLiteral("name"), member.name},
        {QStringLiteral("avatarUrl"), member.avatarUrl},
        {QStringLiteral("isMe"), member.userId == viewer.userId},
        {QStringLiteral("membership"), member.membership},
        {QStringLiteral("note"), membershipNote(member.membership)},
        {QStringLiteral("inactive"),
         member.membership == QStringLiteral("ban") || member.membership == QStringLiteral("leave")},
        // Only joined members hold a role here.
        {QStringLiteral("badge"), joined ? chat::memberRoleChip(member.powerLevel) : QString()},
        {QStringLiteral("entries"), menuOf(member, viewer)}};
}

} // namespace

PaneMemberListModel::PaneMemberListModel(QObject* parent) : QAbstractListModel(parent) {}

void PaneMemberListModel::setRows(std::vector<PaneMemberRow> rows, const PaneViewer& viewer)
{
    std::vector<PaneMemberRow> next;
    next.reserve(rows.size());
    QHash<QString, int> wanted;
    wanted.reserve(int(rows.size()));
    for (PaneMemberRow& row : rows) {
        const QString key = keyOf(row);
        if (wanted.contains(key))
            continue;
        wanted.insert(key, int(next.size()));
        next.push_back(std::move(row));
    }
    removeAbsent(wanted);
    moveIntoOrder(next, wanted);
    insertMissing(next);
    const bool viewerChanged = !(viewer == viewer_);
    viewer_ = viewer;
    updateChanged(next, viewerChanged);
}

void PaneMemberListModel::removeAbsent(const QHash<QString, int>& wanted)
{
    for (int last = int(rows_.size()) - 1; last >= 0;) {
        if (wanted.contains(keyOf(rows_[last]))) {
            --last;
            continue;
        }
        int first = last;
        while (first > 0 && !wanted.contains(keyOf(rows_[first - 1])))
            --first;
        beginRemoveRows({}, first, last);
        rows_.erase(rows_.begin() + first, rows_.begin() + last + 1);
        endRemoveRows();
        last = first - 1;
    }
}

void PaneMemberListModel::moveIntoOrder(const std::vector<PaneMemberRow>& next, const QHash<QString, int>& wanted)
{
    std::vector<int> places;
    places.reserve(rows_.size());
    for (const PaneMemberRow& row : rows_)
        places.push_back(wanted.value(keyOf(row)));
    const std::vector<bool> kept = longestIncreasing(places);
    std::vector<int> moving;
    QSet<QString> shown;
    for (int i = 0; i < int(rows_.size()); ++i) {
        shown.insert(keyOf(rows_[i]));
        if (!kept[i])
            moving.push_back(places[i]);
    }
    // Each line that moves goes right behind the shown line that comes before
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
        beginMoveRows({}, from, from, {}, to);
        PaneMemberRow row = std::move(rows_[from]);
        rows_.erase(rows_.begin() + from);
        rows_.insert(rows_.begin() + (to > from ? to - 1 : to), std::move(row));
        endMoveRows();
    }
}

void PaneMemberListModel::insertMissing(const std::vector<PaneMemberRow>& next)
{
    QSet<QString> shown;
    for (const PaneMemberRow& row : rows_)
        shown.insert(keyOf(row));
    for (int first = 0; first < int(next.size());) {
        if (shown.contains(keyOf(next[first]))) {
            ++first;
            continue;
        }
        int end = first + 1;
        while (end < int(next.size()) && !shown.contains(keyOf(next[end])))
            ++end;
        beginInsertRows({}, first, end - 1);
        rows_.insert(rows_.begin() + first, next.begin() + first, next.begin() + end);
        endInsertRows();
        first = end;
    }
}

void PaneMemberListModel::updateChanged(std::vector<PaneMemberRow>& next, bool allChanged)
{
    if (allChanged) {
        rows_ = std::move(next);
        if (!rows_.empty())
            Q_EMIT dataChanged(index(0), index(int(rows_.size()) - 1));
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
        Q_EMIT dataChanged(index(first), index(end - 1));
        first = end;
    }
}

int PaneMemberListModel::indexOf(const QString& key) const
{
    const auto found =
        std::find_if(rows_.begin(), rows_.end(), [&](const PaneMemberRow& row) { return keyOf(row) == key; });
    return found == rows_.end() ? -1 : int(found - rows_.begin());
}

int PaneMemberListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant PaneMemberListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(rows_.size()))
        return {};
    const PaneMemberRow& row = rows_[index.row()];
    switch (role) {
    case KindRole:
        return kindName(row.kind);
    case GroupRole:
        return row.group;
    case MemberRole:
        return memberMap(row.member, viewer_, row.kind == Kind::Member);
    default:
        return {};
    }
}

QHash<int, QByteArray> PaneMemberListModel::roleNames() const
{
    return {{KindRole, "kind"}, {GroupRole, "group"}, {MemberRole, "member"}};
}

} // namespace tessaly::features::home
