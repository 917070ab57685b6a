/*
 * Flattens the joined, invited and banned rows into one list of lines and serves them to QML
 * through three roles. roomMemberLines builds the lines in that fixed order, and setLines hands
 * them to the keyed base model, which asks keyOf for each line's identity. A line's kind decides
 * whether its member map holds real values or only the blank defaults.
 */
#include "features/chat/room_header/room_member_list_model.h"

namespace tessaly::features::chat {
namespace {

// With every key of a member row, so a delegate reused between kinds never
// reads a missing one.
QVariantMap noMember()
{
    return QVariantMap{{QStringLiteral("userId"), QString()},    {QStringLiteral("name"), QString()},
                       {QStringLiteral("avatarUrl"), QString()}, {QStringLiteral("isMe"), false},
                       {QStringLiteral("membership"), QString()}, {QStringLiteral("roleKind"), QString()},
                       {QStringLiteral("roleLabel"), QString()}, {QStringLiteral("chip"), QString()},
                       {QStringLiteral("entries"), QVariantList()}};
}

// The joined group passes headed as false and starts with its members directly. A headed group
// without rows adds nothing, so no heading stands alone.
void appendGroup(std::vector<RoomMemberLine>& lines, const QString& group, const QVariantList& rows, bool headed)
{
    if (headed && !rows.isEmpty())
        lines.push_back(RoomMemberLine{QStringLiteral("heading"), group, noMember()});
    for (const QVariant& row : rows)
        lines.push_back(RoomMemberLine{QStringLiteral("member"), group, row.toMap()});
}

} // namespace

std::vector<RoomMemberLine> roomMemberLines(const QVariantList& joined, const QVariantList& invited,
                                            const QVariantList& banned)
{
    std::vector<RoomMemberLine> lines;
    // The extra 2 is room for the invited and banned headings. Three joined, no invited and one
    // banned reserve 6 and produce 5 lines: three members, one heading, one member.
    lines.reserve(joined.size() + invited.size() + banned.size() + 2);
    appendGroup(lines, QStringLiteral("joined"), joined, false);
    appendGroup(lines, QStringLiteral("invited"), invited, true);
    appendGroup(lines, QStringLiteral("banned"), banned, true);
    return lines;
}

RoomMemberListModel::RoomMemberListModel(QObject* parent) : KeyedListModel(parent) {}

void RoomMemberListModel::setLines(std::vector<RoomMemberLine> lines)
{
    applyRows(std::move(lines), false);
}

// User ids start with "@", so a heading's key never meets one.
QString RoomMemberListModel::keyOf(const RoomMemberLine& line) const
{
    // There is one heading per group, so the group name makes its key unique. A member's key
    // leaves out the group, so the key stays the same when the member moves from invited to
    // joined.
    return line.kind == QStringLiteral("heading") ? QStringLiteral("#heading:") + line.group
                                                  : line.member.value(QStringLiteral("userId")).toString();
}

QVariant RoomMemberListModel::data(const QModelIndex& index, int role) const
{
    const RoomMemberLine* line = rowAt(index);
    if (!line)
        return {};
    switch (role) {
    case KindRole:
        return line->kind;
    case GroupRole:
        return line->group;
    case MemberRole:
        return line->member;
    default:
        return {};
    }
}

QHash<int, QByteArray> RoomMemberListModel::roleNames() const
{
    return {{KindRole, "kind"}, {GroupRole, "group"}, {MemberRole, "member"}};
}

} // namespace tessaly::features::chat
