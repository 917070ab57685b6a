/*
 * Checks the plain functions behind the comment list, without any view. groupThreadedComments
 * turns a flat list into sorted roots and their replies, findRootCommentId follows one comment up
 * to its root, and commentThreadRows flattens the groups into the rows to draw, given the set of
 * expanded roots. The tests are tables of cases, with results reduced to ids or short strings so
 * that order and content are compared in one step. Comments come from at(), whose fixed start time
 * keeps the order the same on any run.
 */
#include "features/social/widgets/comment_threads.h"

#include <gtest/gtest.h>

#include <QDateTime>

namespace tessaly::features::social {
namespace {

using core::PostComment;
using Kind = CommentThreadRow::Kind;

// A comment made `minute` minutes after a fixed start, answering `parent` when given.
PostComment at(const QString& id, int minute, const QString& parent = QString(), qint64 likes = 0)
{
    // An empty parent becomes no value at all, so the comment is a true root and not a reply to an
    // id that is empty. Minute 5 gives a creation time of 08:05.
    return PostComment({.id = id,
                        .postId = QStringLiteral("$post"),
                        .authorId = QStringLiteral("@a:hs"),
                        .replyToCommentId = parent.isEmpty() ? std::nullopt : std::optional(parent),
                        .createdAt = QDateTime(QDate(2026, 3, 1), QTime(8, 0)).addSecs(60 * minute),
                        .likesCount = likes});
}

QStringList ids(const QList<PostComment>& comments)
{
    QStringList list;
    for (const PostComment& comment : comments)
        list << comment.id();
    return list;
}

// replies is keyed by root id and compared as a whole, so a root without replies must have no
// entry in repliesByRoot, not an empty list.
struct GroupingCase {
    const char* name;
    QList<PostComment> comments;
    QStringList roots; // in the oldest-first order
    QHash<QString, QStringList> replies;
};

TEST(CommentThreadGrouping, EveryCommentIsListedOnceUnderTheRootItsChainLeadsTo)
{
    // In the first case c answers a, which answers r, so c's chain ends at r and the minutes 2, 3
    // and 5 give a, c, b. In the loop case e leads through d to x; x lies on the loop and is
    // itself shown as a root, so the walk stops there.
    const GroupingCase cases[] = {
        {"a reply to a reply sits under the top root, in time order",
         {at("r", 0), at("b", 5, "r"), at("a", 2, "r"), at("c", 3, "a")},
         {"r"},
         {{"r", {"a", "c", "b"}}}},
        {"a parent not loaded makes a root",
         {at("r", 0), at("orphan", 1, "$gone")},
         {"r", "orphan"},
         {}},
        {"two comments answering each other are both roots",
         {at("x", 0, "y"), at("y", 1, "x")},
         {"x", "y"},
         {}},
        {"a comment answering itself is a root",
         {at("self", 0, "self")},
         {"self"},
         {}},
        {"a reply into a loop sits under the comment it answers",
         {at("x", 0, "y"), at("y", 1, "x"), at("d", 2, "x"), at("e", 3, "d")},
         {"x", "y"},
         {{"x", {"d", "e"}}}},
        {"a later comment with the same id stands for the earlier one",
         {at("r", 0), at("dup", 1, "r"), at("dup", 4, "r")},
         {"r"},
         {{"r", {"dup"}}}},
    };
    for (const GroupingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The oldest-first mode keeps the expected roots in the order the cases were written, so
        // these cases judge grouping and not ranking.
        const CommentThreads threads = groupThreadedComments(c.comments, comment_sort::all);
        EXPECT_EQ(ids(threads.roots), c.roots);
        QHash<QString, QStringList> replies;
        for (auto it = threads.repliesByRoot.cbegin(); it != threads.repliesByRoot.cend(); ++it)
            replies.insert(it.key(), ids(it.value()));
        EXPECT_EQ(replies, c.replies);
    }
}

TEST(CommentThreadGrouping, FindRootLeadsToTheShownRoot)
{
    // Covers a chain of two steps (b, a, r), a loop (x, y) and a reply into that loop (d). An id
    // missing from the list is its own answer, so callers always get an id back.
    const QList<PostComment> comments = {at("r", 0), at("a", 1, "r"), at("b", 2, "a"), at("x", 3, "y"), at("y", 4, "x"),
                                         at("d", 5, "y")};
    const std::pair<QString, QString> cases[] = {
        {"b", "r"}, {"a", "r"}, {"r", "r"}, {"$unknown", "$unknown"}, {"x", "x"}, {"y", "y"}, {"d", "y"}};
    for (const auto& [id, root] : cases)
        EXPECT_EQ(findRootCommentId(id, comments), root) << id.toStdString();
}

TEST(CommentThreadGrouping, TheSortModesOrderTheRoots)
{
    // score: one like alone 2, one reply 3, three likes 6; two roots of score 0 tie, newer first.
    const QList<PostComment> comments = {at("liked", 0, {}, 1), at("answered", 1),     at("reply", 2, "answered"),
                                         at("popular", 3, {}, 3), at("quietOld", 4), at("quietNew", 5)};
    // The reply never appears among the roots but adds to the score of the one it answers. The
    // last entry is a mode name the code does not know, which must fall back to oldest first.
    const std::pair<QString, QStringList> cases[] = {
        {comment_sort::relevant, {"popular", "answered", "liked", "quietNew", "quietOld"}},
        {comment_sort::newest, {"quietNew", "quietOld", "popular", "answered", "liked"}},
        {comment_sort::all, {"liked", "answered", "popular", "quietOld", "quietNew"}},
        {QStringLiteral("Bất kỳ"), {"liked", "answered", "popular", "quietOld", "quietNew"}},
    };
    for (const auto& [mode, order] : cases)
        EXPECT_EQ(ids(groupThreadedComments(comments, mode).roots), order) << mode.toStdString();
}

// Writes the rows as one line of text so that a failed case can be read at once. A bar after a
// root means a thread line starts there, and a full stop marks the row where that line ends: "root
// r|, more 2, reply c." is a folded thread of three.
QString describe(const std::vector<CommentThreadRow>& rows)
{
    QStringList parts;
    for (const CommentThreadRow& row : rows) {
        switch (row.kind) {
        case Kind::root:
            parts << QStringLiteral("root %1%2").arg(row.comment->id(), row.hasThread ? QStringLiteral("|") : QString());
            break;
        case Kind::showMore:
            parts << QStringLiteral("more %1%2").arg(row.hiddenCount).arg(row.isLast ? QStringLiteral(".") : QString());
            break;
        case Kind::reply:
            parts << QStringLiteral("reply %1%2").arg(row.comment->id(), row.isLast ? QStringLiteral(".") : QString());
            break;
        case Kind::showLess:
            parts << QStringLiteral("less%1").arg(row.isLast ? QStringLiteral(".") : QString());
            break;
        }
    }
    return parts.join(u", ");
}

TEST(CommentThreadRows, ThreadsOfThreeOrMoreCollapseToTheNewestReply)
{
    // Replies c1 to c5 are one minute apart, so c5 is the newest and the one left showing when the
    // thread is folded.
    QList<PostComment> five = {at("r", 0)};
    for (int i = 1; i <= 5; ++i)
        five << at(QStringLiteral("c%1").arg(i), i, "r");
    const struct {
        const char* name;
        QList<PostComment> comments;
        QSet<QString> expanded;
        QString rows;
    } cases[] = {
        {"no replies", {at("r", 0)}, {}, "root r"},
        {"two replies show in full", {at("r", 0), at("a", 1, "r"), at("b", 2, "r")}, {}, "root r|, reply a, reply b."},
        {"three collapsed", {at("r", 0), at("a", 1, "r"), at("b", 2, "r"), at("c", 3, "r")}, {},
         "root r|, more 2, reply c."},
        {"three expanded", {at("r", 0), at("a", 1, "r"), at("b", 2, "r"), at("c", 3, "r")}, {"r"},
         "root r|, reply a, reply b, reply c, less."},
        {"five collapsed", five, {}, "root r|, more 4, reply c5."},
        {"five expanded", five, {"r"}, "root r|, reply c1, reply c2, reply c3, reply c4, reply c5, less."},
    };
    // Two replies are the most that show without folding. From three on, a folded thread hides all
    // but one, so 3 gives "more 2" and 5 gives "more 4". Once expanded, the row for showing less
    // comes last and takes the end mark from the last reply.
    for (const auto& c : cases)
        EXPECT_EQ(describe(commentThreadRows(groupThreadedComments(c.comments, comment_sort::all), c.expanded)), c.rows)
            << c.name;
}

} // namespace
} // namespace tessaly::features::social
