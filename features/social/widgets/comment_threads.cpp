/*
 * Turns a flat list of comments into threads one level deep, and those into rows. An index by id
 * resolves the parent links, isRoot() decides which comments head a thread, and shownRootOf()
 * climbs from the others to their head. The grouping functions differ only in how they order the
 * roots. commentThreadRows() then adds the links and the line details according to which threads
 * are open. Nothing is kept between calls.
 */
#include "features/social/widgets/comment_threads.h"

#include <algorithm>

namespace tessaly::features::social {
namespace {

using core::PostComment;
using Index = QHash<QString, PostComment>;

// insert() replaces an earlier entry, so the last comment with an id wins, matching the copy
// threadsInListOrder() keeps.
Index indexById(const QList<PostComment>& comments)
{
    Index index;
    for (const PostComment& comment : comments)
        index.insert(comment.id(), comment);
    return index;
}

// A reply whose parent is not in the list counts as answering nothing, and so it is shown as a
// root instead of vanishing.
bool answersKnown(const PostComment& comment, const Index& index)
{
    return comment.replyToCommentId() && index.contains(*comment.replyToCommentId());
}

// The ids on the way up from id; stops at the first id seen twice, so a loop of replies ends inside the loop.
QSet<QString> chainFrom(QString id, const Index& index)
{
    QSet<QString> visited;
    for (auto found = index.constFind(id); found != index.constEnd(); found = index.constFind(id)) {
        visited.insert(id);
        const std::optional<QString>& parent = found->replyToCommentId();
        if (!parent || !index.contains(*parent) || visited.contains(*parent))
            break;
        id = *parent;
    }
    return visited;
}

// A comment whose parents lead back to itself would sit under no shown root: it is shown as one.
bool isRoot(const PostComment& comment, const Index& index)
{
    // The first test also ensures there is a parent id to dereference. If A answers B and B
    // answers A, both are roots; C answering A is not, since the chain from A holds A and B but
    // not C.
    return !answersKnown(comment, index) || chainFrom(*comment.replyToCommentId(), index).contains(comment.id());
}

// The first shown root on the way up from id; every chain of a non-root reaches one.
QString shownRootOf(QString id, const Index& index, const QSet<QString>& rootIds)
{
    QSet<QString> visited;
    // For D answering C answering root A, the climb starts at C and ends at A. The visited set
    // makes the walk end even if the links form a loop.
    while (!rootIds.contains(id) && !visited.contains(id)) {
        visited.insert(id);
        const auto found = index.constFind(id);
        const std::optional<QString> parent = found == index.constEnd() ? std::nullopt : found->replyToCommentId();
        if (!parent || !index.contains(*parent))
            break;
        id = *parent;
    }
    return id;
}

bool earlier(const PostComment& a, const PostComment& b)
{
    // QDateTime resolves to milliseconds, so the microsecond part settles comments made within the
    // same one.
    if (a.createdAt().dateTime() != b.createdAt().dateTime())
        return a.createdAt().dateTime() < b.createdAt().dateTime();
    return a.createdAt().microsecond() < b.createdAt().microsecond();
}

// Roots in the order of the list, each with its replies oldest first.
CommentThreads threadsInListOrder(const QList<PostComment>& comments)
{
    const Index index = indexById(comments);
    CommentThreads threads;
    QHash<QString, qsizetype> lastAt;
    // A repeated id overwrites its position: for copies at 0 and 3 the loop below skips 0 and
    // keeps 3.
    for (qsizetype i = 0; i < comments.size(); ++i)
        lastAt.insert(comments.at(i).id(), i);
    QList<PostComment> answers;
    QSet<QString> rootIds;
    for (qsizetype i = 0; i < comments.size(); ++i) {
        const PostComment& comment = comments.at(i);
        if (lastAt.value(comment.id()) != i)
            continue; // a later comment with the same id stands for it
        if (isRoot(comment, index)) {
            threads.roots << comment;
            rootIds.insert(comment.id());
        } else {
            answers << comment;
        }
    }
    // A second pass, because a reply can stand before its root in the list and the climb needs the
    // full set of root ids.
    for (const PostComment& reply : std::as_const(answers))
        threads.repliesByRoot[shownRootOf(*reply.replyToCommentId(), index, rootIds)] << reply;
    // The collapsed view takes the last reply as the newest, so this order must hold whatever the
    // sort mode.
    for (QList<PostComment>& replies : threads.repliesByRoot)
        std::stable_sort(replies.begin(), replies.end(), earlier);
    return threads;
}

// Swapping the arguments keeps a strict order; negating earlier() would also be true for equal
// times, which a sort does not allow.
bool newestFirst(const PostComment& a, const PostComment& b)
{
    return earlier(b, a);
}

} // namespace

CommentThreads groupThreadedComments(const QList<PostComment>& comments, const QString& sortMode)
{
    CommentThreads threads = threadsInListOrder(comments);
    if (sortMode == comment_sort::relevant) {
        const auto score = [&](const PostComment& root) {
            // Replies of any depth count, as they all sit under the root. A root with 10 likes and
            // 2 replies scores 26 and comes after one with 5 likes and 6 replies, which scores 28;
            // equal scores put the newer root first.
            return 2 * root.likesCount() + 3 * qint64(threads.repliesByRoot.value(root.id()).size());
        };
        std::stable_sort(threads.roots.begin(), threads.roots.end(), [&](const PostComment& a, const PostComment& b) {
            const qint64 left = score(a);
            const qint64 right = score(b);
            return left != right ? left > right : newestFirst(a, b);
        });
    } else if (sortMode == comment_sort::newest) {
        std::stable_sort(threads.roots.begin(), threads.roots.end(), newestFirst);
    } else {
        std::stable_sort(threads.roots.begin(), threads.roots.end(), earlier);
    }
    return threads;
}

CommentThreads groupCommentsPage(const QList<PostComment>& comments, const QString& sortMode)
{
    if (sortMode != comment_sort::newest)
        return threadsInListOrder(comments);
    // Sorting the whole list is enough, since the grouping keeps list order for roots and sorts
    // the replies by itself.
    QList<PostComment> newestAtTop = comments;
    std::stable_sort(newestAtTop.begin(), newestAtTop.end(), newestFirst);
    return threadsInListOrder(newestAtTop);
}

QString findRootCommentId(const QString& commentId, const QList<PostComment>& comments)
{
    const Index index = indexById(comments);
    const auto found = index.constFind(commentId);
    // Past this return the comment is known to have a parent in the list, which the dereference at
    // the end relies on.
    if (found == index.constEnd() || isRoot(*found, index))
        return commentId;
    // Roots are chosen by the same isRoot() as in the grouping, so the id returned is one that
    // heads a thread there.
    QSet<QString> rootIds;
    for (const PostComment& comment : comments) {
        if (isRoot(comment, index))
            rootIds.insert(comment.id());
    }
    return shownRootOf(*found->replyToCommentId(), index, rootIds);
}

std::vector<CommentThreadRow> commentThreadRows(const CommentThreads& threads, const QSet<QString>& expandedRootIds)
{
    using Kind = CommentThreadRow::Kind;
    std::vector<CommentThreadRow> rows;
    for (const PostComment& root : threads.roots) {
        const QList<PostComment> replies = threads.repliesByRoot.value(root.id());
        // Five replies collapsed give the root, a link hiding 4 and the newest reply; opened, they
        // give the root, five replies and the closing link. With two or fewer there is no link,
        // even if the root is in the expanded set.
        const bool showAll = expandedRootIds.contains(root.id()) || replies.size() <= 2;
        const QList<PostComment> visible = showAll || replies.isEmpty() ? replies : QList<PostComment>{replies.last()};
        const int hidden = int(replies.size() - visible.size());
        const bool showCollapse = showAll && replies.size() > 2;
        rows.push_back({.kind = Kind::root, .rootId = root.id(), .comment = root,
                        .hasThread = !visible.isEmpty() || hidden > 0});
        if (hidden > 0)
            rows.push_back({.kind = Kind::showMore, .rootId = root.id(), .hiddenCount = hidden,
                            .isLast = visible.isEmpty(), .branchY = 11});
        // The last reply ends the spine only when no closing link follows, as that link then takes
        // over as the last row.
        for (qsizetype i = 0; i < visible.size(); ++i)
            rows.push_back({.kind = Kind::reply, .rootId = root.id(), .comment = visible.at(i),
                            .isLast = i == visible.size() - 1 && !showCollapse, .branchY = 14});
        if (showCollapse)
            rows.push_back({.kind = Kind::showLess, .rootId = root.id(), .isLast = true, .branchY = 10});
    }
    return rows;
}

} // namespace tessaly::features::social
