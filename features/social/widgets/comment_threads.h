#pragma once

#include "core/social/records/post_comment.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <vector>

namespace tessaly::features::social {

// The comments of one post as threads: every comment that answers a shown
// comment, however deep, sits under the root its reply chain leads to.
struct CommentThreads {
    QHash<QString, QList<core::PostComment>> repliesByRoot; // oldest first
    QList<core::PostComment> roots; // in the sort mode's order
};

namespace comment_sort {
inline const QString relevant = QStringLiteral("Phù hợp nhất");
inline const QString newest = QStringLiteral("Mới nhất");
inline const QString all = QStringLiteral("Tất cả bình luận");
} // namespace comment_sort

// Any other sort mode orders the roots oldest first.
CommentThreads groupThreadedComments(const QList<core::PostComment>& comments, const QString& sortMode);
// The threads of the post's comments page: roots as the feed holds them (oldest first), or newest
// first in "Mới nhất"; the replies oldest first in both.
CommentThreads groupCommentsPage(const QList<core::PostComment>& comments, const QString& sortMode);
// The root of the thread holding the comment; the id itself for a root or an unknown comment.
QString findRootCommentId(const QString& commentId, const QList<core::PostComment>& comments);

// One row of the threaded list: a comment, or the link that shows or hides a thread's replies.
struct CommentThreadRow {
    enum class Kind { root, showMore, reply, showLess };
    Kind kind = Kind::root;
    QString rootId;
    std::optional<core::PostComment> comment; // for root and reply rows
    int hiddenCount = 0; // of a showMore row
    // Thread lines: a root's spine runs on below it; a branch row ends the spine when last.
    bool hasThread = false;
    bool isLast = false;
    int branchY = 0;
};

// A thread of three or more replies shows only its newest one until expanded.
std::vector<CommentThreadRow> commentThreadRows(const CommentThreads& threads, const QSet<QString>& expandedRootIds);

} // namespace tessaly::features::social
