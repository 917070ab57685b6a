/*
 * Feeds the member section's rows to a QML view. setRows stores the viewer and hands the rows to
 * the keyed base class, which identifies them through keyOf. data then turns a row into a kind, a
 * group and a member map, and builds the member's menu and note at that moment from the stored
 * viewer. A row therefore holds only part of what its line shows; the rest depends on the viewer.
 */
#include "features/home/right_pane/pane_member_list_model.h"

#include "features/chat/room_header/room_member_rules.h"

#include <QVariantMap>

namespace tessaly::features::home {
namespace {

using Kind = PaneMemberRow::Kind;

} // namespace

// User ids start with "@", so the other lines' keys never meet one.
QString PaneMemberListModel::keyOf(const PaneMemberRow& row) const
{
    // A list has one "more" line and one heading per group, so the kind, with the group for
    // headings, is enough to tell them apart.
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

namespace {

// The view picks its delegate's look by these names, not by the enum's numbers.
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

// Copies each entry into a map, since the entry struct has no properties QML could read. The order
// of paneMemberMenu is kept.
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
    // Headings and the "more" line carry a default member, whose empty id must not be compared
    // with the viewer's or given a menu.
    if (!shown)
        return QVariantMap{{QStringLiteral("userId"), QString()},     {QStringLiteral("name"), QString()},
                           {QStringLiteral("avatarUrl"), QString()},  {QStringLiteral("isMe"), false},
                           {QStringLiteral("membership"), QString()}, {QStringLiteral("note"), QString()},
                           {QStringLiteral("inactive"), false},       {QStringLiteral("badge"), QString()},
                           {QStringLiteral("entries"), QVariantList()}};
    // An invited or banned member may still have a power level, but gets no badge for it.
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

PaneMemberListModel::PaneMemberListModel(QObject* parent) : KeyedListModel(parent) {}

void PaneMemberListModel::setRows(std::vector<PaneMemberRow> rows, const PaneViewer& viewer)
{
    // Compared before the stored viewer is replaced. Rows can be equal while the viewer's rights
    // differ, and then isMe or the entries change without any row showing it, so applyRows is told
    // separately.
    const bool viewerChanged = !(viewer == viewer_);
    // Stored before the rows are applied, so a view that reads data during the update already gets
    // menus for the new rights.
    viewer_ = viewer;
    applyRows(std::move(rows), viewerChanged);
}

QVariant PaneMemberListModel::data(const QModelIndex& index, int role) const
{
    const PaneMemberRow* shown = rowAt(index);
    // No row at this index, so there is nothing to show for any role.
    if (!shown)
        return {};
    const PaneMemberRow& row = *shown;
    switch (role) {
    case KindRole:
        return kindName(row.kind);
    case GroupRole:
        return row.group;
    case MemberRole:
        // Built at each read and not cached; only a Member row fills the map.
        return memberMap(row.member, viewer_, row.kind == Kind::Member);
    default:
        return {};
    }
}

// The names under which a QML delegate reaches the roles.
QHash<int, QByteArray> PaneMemberListModel::roleNames() const
{
    return {{KindRole, "kind"}, {GroupRole, "group"}, {MemberRole, "member"}};
}

} // namespace tessaly::features::home
