/*
 * Tests how joined, invited and banned people become one sequence of lines, and how the list model
 * moves from one sequence to the next. roomMemberLines builds the lines and setLines must express
 * the difference as row changes, not as a reset. ModelMirror follows the model's signals and
 * records what they touched. keyOf and keysOf write the same keys, one from the model and one from
 * the lines, so both sides can be compared.
 */
#include "features/chat/room_header/room_member_list_model.h"
#include "tests/support/model_mirror.h"

#include <QAbstractItemModelTester>
#include <gtest/gtest.h>

namespace tessaly::features::chat {
namespace {

// The name is the id without its leading "@".
QVariantMap member(const QString& id, const QString& membership = QStringLiteral("join"), const QString& chip = {})
{
    return {{"userId", id},         {"name", id.mid(1)},    {"avatarUrl", QString()},
            {"isMe", false},        {"membership", membership}, {"roleKind", QString()},
            {"roleLabel", QString()}, {"chip", chip},        {"entries", QVariantList()}};
}

QVariantList joined(int count)
{
    QVariantList rows;
    // Padding to four digits ties the id to the row: index 700 is "@m0700:hs", which the expected
    // keys below rely on.
    for (int i = 0; i < count; ++i)
        rows << member(QStringLiteral("@m%1:hs").arg(i, 4, 10, QLatin1Char('0')));
    return rows;
}

QString keyOf(const QAbstractItemModel& model, int row)
{
    const QModelIndex at = model.index(row, 0);
    return at.data(RoomMemberListModel::KindRole).toString() == QStringLiteral("heading")
               ? QStringLiteral("heading ") + at.data(RoomMemberListModel::GroupRole).toString()
               : at.data(RoomMemberListModel::MemberRole).toMap().value("userId").toString();
}

QStringList keysOf(const std::vector<RoomMemberLine>& lines)
{
    // The format must match keyOf, or the mirror's keys could not equal these.
    QStringList keys;
    for (const RoomMemberLine& line : lines)
        keys << (line.kind == QStringLiteral("heading") ? QStringLiteral("heading ") + line.group
                                                        : line.member.value("userId").toString());
    return keys;
}

TEST(RoomMemberListModel, GroupsComeInOrderEachOfTheOthersUnderItsHeading)
{
    const QVariantList invited{member("@i:hs", "invite")};
    const QVariantList banned{member("@b:hs", "ban")};
    EXPECT_EQ(keysOf(roomMemberLines(joined(2), invited, banned)),
              (QStringList{"@m0000:hs", "@m0001:hs", "heading invited", "@i:hs", "heading banned", "@b:hs"}));
    // An empty group brings no heading, and the joined members have none at all.
    EXPECT_EQ(keysOf(roomMemberLines(joined(1), {}, banned)), (QStringList{"@m0000:hs", "heading banned", "@b:hs"}));
    const std::vector<RoomMemberLine> lines = roomMemberLines({}, invited, {});
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].member.keys(), lines[1].member.keys()) << "a heading carries every key a member has";
}

TEST(RoomMemberListModel, ASyncTouchesOnlyTheLinesItChanges)
{
    const QVariantList base = joined(2001);
    const QVariantList invited{member("@i:hs", "invite")};
    const QVariantList banned{member("@b:hs", "ban")};
    QVariantList renamed = base;
    // toMap returns a copy, so the changed map has to be put back into the list.
    QVariantMap changed = renamed[700].toMap();
    changed["name"] = QStringLiteral("Tên mới");
    renamed[700] = changed;
    QVariantList promoted = base;
    promoted[12] = member("@m0012:hs", "join", QStringLiteral("🔑 Phó nhóm"));
    QVariantList left = base;
    left.removeAt(1500);
    QVariantList accepted = base;
    // The invited person now stands among the joined at index 3, and the case below passes no
    // invitations.
    accepted.insert(3, member("@i:hs"));
    QVariantList arrived = base;
    arrived.append(member("@new:hs"));
    using Touched = tessaly::testing::ModelMirror::Touched;
    // The numbers are rows inserted, removed and moved, then the keys of rows whose data changed.
    // Accepting the last invitation removes its heading, moves "@i:hs" up and changes it, giving
    // 0, 1, 1. Lifting the last ban removes the heading and the person, giving 0, 2, 0.
    const std::pair<const char*, std::pair<std::vector<RoomMemberLine>, Touched>> cases[] = {
        {"nothing new", {roomMemberLines(base, invited, banned), {}}},
        {"a rename", {roomMemberLines(renamed, invited, banned), {0, 0, 0, {"@m0700:hs"}}}},
        {"a new role", {roomMemberLines(promoted, invited, banned), {0, 0, 0, {"@m0012:hs"}}}},
        {"a member who left", {roomMemberLines(left, invited, banned), {0, 1, 0, {}}}},
        {"a newcomer", {roomMemberLines(arrived, invited, banned), {1, 0, 0, {}}}},
        {"the last invitation accepted", {roomMemberLines(accepted, {}, banned), {0, 1, 1, {"@i:hs"}}}},
        {"the last ban lifted", {roomMemberLines(base, invited, {}), {0, 2, 0, {}}}},
        {"another invitation", {roomMemberLines(base, {invited[0], member("@j:hs", "invite")}, banned), {1, 0, 0, {}}}},
    };
    for (const auto& [why, expected] : cases) {
        SCOPED_TRACE(why);
        const auto& [next, touched] = expected;
        RoomMemberListModel model;
        // Attached before the first setLines, the tester checks the initial fill as well as the
        // update.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        model.setLines(roomMemberLines(base, invited, banned));
        // The mirror starts after the base lines are in, so it counts the second setLines alone.
        tessaly::testing::ModelMirror mirror(model, keyOf);
        model.setLines(next);
        EXPECT_EQ(mirror.touched(), touched);
        EXPECT_EQ(mirror.keys(), keysOf(next)) << "the view's copy ends as the model";
        EXPECT_EQ(mirror.resets, 0);
        EXPECT_EQ(model.rows(), next);
    }
}

} // namespace
} // namespace tessaly::features::chat
