/*
 * Feeds lists of rows to the pane's list model and checks which row signals it sends while moving
 * from one list to the next. A mirror follows the model through its signals, so the mirror's keys
 * must end equal to the keys computed straight from the rows. One test counts insertions,
 * removals, moves and changes for hand-made steps, and a second walks through random lists. The
 * last covers repeated members and a viewer whose rights change.
 */
#include "features/home/right_pane/pane_member_list_model.h"
#include "tests/support/model_mirror.h"

#include <QAbstractItemModelTester>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace tessaly::features::home {
namespace {

using Kind = PaneMemberRow::Kind;

// An empty name falls back to the id without its first character, so "@m0007:hs" is named
// "m0007:hs".
PaneMemberRow joined(const QString& id, int level = 0, const QString& name = {})
{
    return {Kind::Member, QStringLiteral("joined"),
            {id, name.isEmpty() ? id.mid(1) : name, QStringLiteral("join"), level, {}}};
}
PaneMemberRow banned(const QString& id)
{
    return {Kind::Member, QStringLiteral("banned"), {id, id.mid(1), QStringLiteral("ban"), 0, {}}};
}
PaneMemberRow line(Kind kind, const char* group) { return {kind, QString::fromUtf8(group), {}}; }

// Builds the key from model roles in the same form that expectedKeys builds from rows: the user id
// for a member, otherwise kind plus group, such as "morejoined" or "headingbanned". The two must
// stay in step, or the mirror comparisons fail although the model is right.
QString keyOf(const QAbstractItemModel& model, int row)
{
    const QModelIndex at = model.index(row, 0);
    const QString kind = at.data(PaneMemberListModel::KindRole).toString();
    return kind == QStringLiteral("member") ? at.data(PaneMemberListModel::MemberRole).toMap().value("userId").toString()
                                            : kind + at.data(PaneMemberListModel::GroupRole).toString();
}

struct Mirror : tessaly::testing::ModelMirror {
    explicit Mirror(PaneMemberListModel& model) : ModelMirror(model, keyOf) {}
};

// Covers the ids from `from` up to, but not including, `from + count`: members(17, 3) gives @m0003
// to @m0019. The number is padded to four digits, and ids stay unique as long as the ranges put
// together do not overlap.
std::vector<PaneMemberRow> members(int count, int from = 0)
{
    std::vector<PaneMemberRow> rows;
    for (int i = from; i < from + count; ++i)
        rows.push_back(joined(QStringLiteral("@m%1:hs").arg(i, 4, 10, QLatin1Char('0'))));
    return rows;
}

std::vector<PaneMemberRow> concat(std::vector<std::vector<PaneMemberRow>> parts)
{
    std::vector<PaneMemberRow> out;
    for (auto& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

QStringList expectedKeys(const std::vector<PaneMemberRow>& rows)
{
    QStringList keys;
    for (const PaneMemberRow& row : rows)
        keys << (row.kind == Kind::Member ? row.member.userId
                                          : (row.kind == Kind::More ? QStringLiteral("more") : QStringLiteral("heading"))
                                                + row.group);
    return keys;
}

// Both setRows calls of a case pass this same viewer, so any change reported there comes from the
// rows.
const PaneViewer kViewer{QStringLiteral("@me:hs"), true, 100, 50, 50, true};

TEST(PaneMemberListModel, AChangeTouchesOnlyTheLinesItIsAbout)
{
    const auto more = line(Kind::More, "joined");
    const auto banHeading = line(Kind::Heading, "banned");
    const auto shown = concat({members(20), {more}, {banHeading, banned("@b:hs")}});
    auto renamed = shown;
    renamed[7].member.name = QStringLiteral("Tên mới");
    auto promoted = shown;
    // Promoted from the 15th place to the second: one line moves and changes.
    promoted[14].member.powerLevel = 50;
    // Rotates places 1 to 14 so that the member at 14 lands at 1 and the thirteen before it shift
    // down by one. Their order among themselves stays, which is why a single move is enough.
    std::rotate(promoted.begin() + 1, promoted.begin() + 14, promoted.begin() + 15);
    auto demoted = shown;
    // The opposite direction: the member at place 1 goes to 17, and those at 2 to 17 shift up by
    // one.
    std::rotate(demoted.begin() + 1, demoted.begin() + 2, demoted.begin() + 18);
    auto left = shown;
    left.erase(left.begin() + 3);
    auto lastBanLifted = concat({members(20), {more}});
    // Members 0 to 2, the newcomer, then members 3 to 19, so the new line sits at place 3 and the
    // old lines keep their order.
    auto arrived = concat({members(3), {joined(QStringLiteral("@new:hs"))}, members(17, 3), {more}, {banHeading, banned("@b:hs")}});
    struct Case {
        const char* why;
        std::vector<PaneMemberRow> next;
        // These counts are in lines, so a page of twenty counts as 20. On the last page, 45
        // members follow 20: that is 25 inserted, and the more line is the one removed.
        int inserted;
        int removed;
        int moved;
        QStringList changed;
    };
    const Case cases[] = {
        {"one more page appends twenty lines", concat({members(40), {more}, {banHeading, banned("@b:hs")}}), 20, 0, 0, {}},
        {"the last page takes the more line away", concat({members(45), {banHeading, banned("@b:hs")}}), 25, 1, 0, {}},
        {"a rename changes its line", renamed, 0, 0, 0, {"@m0007:hs"}},
        {"a promotion moves one line", promoted, 0, 0, 1, {"@m0014:hs"}},
        {"a line further down moves once", demoted, 0, 0, 1, {}},
        {"a member who left goes", left, 0, 1, 0, {}},
        {"the last ban lifted takes its heading", lastBanLifted, 0, 2, 0, {}},
        {"a newcomer comes in at its place", arrived, 1, 0, 0, {}},
        {"a sync with no change touches nothing", shown, 0, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        PaneMemberListModel model;
        // In Fatal mode a signal that contradicts the model's contents aborts the test run at
        // once.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        model.setRows(shown, kViewer);
        // Created after the first setRows, so the counts below belong to the second one alone.
        Mirror mirror(model);
        model.setRows(c.next, kViewer);
        EXPECT_EQ(mirror.keys(), expectedKeys(c.next)) << "the view's copy ends as the model";
        EXPECT_EQ(mirror.inserted, c.inserted);
        EXPECT_EQ(mirror.removed, c.removed);
        EXPECT_EQ(mirror.moved, c.moved);
        EXPECT_EQ(mirror.changedKeys, c.changed);
        EXPECT_EQ(mirror.resets, 0);
        EXPECT_EQ(model.rows(), c.next);
    }
}

TEST(PaneMemberListModel, AnyNewOrderIsReachedFromTheSignalsAlone)
{
    // The fixed seed makes each run go through the same lists, so a failing round can be
    // reproduced by its number.
    QRandomGenerator random(92);
    PaneMemberListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    Mirror mirror(model);
    std::vector<PaneMemberRow> pool = members(60);
    for (int round = 0; round < 200; ++round) {
        std::vector<PaneMemberRow> next;
        // Each pool row stays with a chance of three in four. Consecutive rounds therefore differ
        // by removals and returns at many places at once.
        for (const PaneMemberRow& row : pool)
            if (random.bounded(4) != 0)
                next.push_back(row);
        // Up to three swaps change the order. The size check keeps bounded() from being asked for
        // an index into an empty list.
        for (int swaps = random.bounded(4); swaps > 0 && next.size() > 1; --swaps)
            std::swap(next[random.bounded(int(next.size()))], next[random.bounded(int(next.size()))]);
        // The rename is made in the round's copy, not in the pool, so a renamed member that is
        // kept next time comes back with its first name and counts as changed again.
        if (!next.empty() && random.bounded(2))
            next[random.bounded(int(next.size()))].member.name = QStringLiteral("đổi %1").arg(round);
        model.setRows(next, kViewer);
        // Stops at the first round that differs, because later rounds would start from a mirror
        // that is already wrong.
        ASSERT_EQ(mirror.keys(), expectedKeys(next)) << "round " << round;
        ASSERT_EQ(model.rows(), next) << "round " << round;
    }
    EXPECT_EQ(mirror.resets, 0);
}

TEST(PaneMemberListModel, LinesCarryTheMembersOptionsAndARepeatedKeyOnce)
{
    PaneMemberListModel model;
    Mirror mirror(model);
    // Three rows go in with "@a:hs" twice. Keys must be unique for the model to tell which line
    // moved or changed, so two lines come out.
    model.setRows({joined(QStringLiteral("@me:hs"), 100), joined(QStringLiteral("@a:hs")), joined(QStringLiteral("@a:hs"))},
                  kViewer);
    ASSERT_EQ(model.rowCount(), 2) << "a member listed twice is shown once";
    const QVariantMap me = model.index(0).data(PaneMemberListModel::MemberRole).toMap();
    const QVariantMap other = model.index(1).data(PaneMemberListModel::MemberRole).toMap();
    EXPECT_TRUE(me.value("isMe").toBool());
    EXPECT_EQ(me.value("badge").toString(), QStringLiteral("👑 Trưởng nhóm"));
    EXPECT_EQ(other.value("entries").toList().size(), 7) << "a leader's options on a plain member";

    // A viewer who lost the rights sees fewer options on every line.
    PaneViewer member = kViewer;
    member.powerLevel = 0;
    // Cleared so that the list checked below holds just what the change of viewer brings.
    mirror.changedKeys.clear();
    // The shown members are the same as before and just the viewer's level drops from 100 to 0.
    // Both lines must still be reported, since a line's entries depend on the viewer as well as on
    // its row.
    model.setRows({joined(QStringLiteral("@me:hs"), 100), joined(QStringLiteral("@a:hs"))}, member);
    EXPECT_EQ(mirror.changedKeys, (QStringList{"@me:hs", "@a:hs"}));
    EXPECT_EQ(model.index(1).data(PaneMemberListModel::MemberRole).toMap().value("entries").toList().size(), 3);
}

} // namespace
} // namespace tessaly::features::home
