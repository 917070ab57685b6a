/*
 * Keeps the rows of one post's threads in step with the feed. Feed changes, the inherited setters
 * and the thread toggles lead to rebuild(), which takes a snapshot of the comments, the post, the
 * user and the time, groups and flattens it, and passes the rows to replaceRows(). data() answers
 * from those rows and builds a comment's map on first request. Paging runs beside this as a
 * coroutine, and what it fetches comes back through the feed listener.
 */
#include "features/social/widgets/comment_thread_model.h"

#include "core/social/feed/feed_notifier.h"
#include "features/social/widgets/comment_people.h"
#include "core/services/guarded_zone.h"
#include "platform/state/view_providers.h"

#include <QPointer>

namespace tessaly::features::social {
namespace {

QString kindName(CommentThreadRow::Kind kind)
{
    switch (kind) {
    case CommentThreadRow::Kind::root:
        return QStringLiteral("root");
    case CommentThreadRow::Kind::showMore:
        return QStringLiteral("more");
    case CommentThreadRow::Kind::reply:
        return QStringLiteral("reply");
    case CommentThreadRow::Kind::showLess:
        return QStringLiteral("less");
    }
    return {};
}

} // namespace

CommentThreadModel::CommentThreadModel(QObject* parent) : CommentThreadModel(*platform::viewProviders(), parent) {}

CommentThreadModel::CommentThreadModel(platform::ProviderContainer& providers, QObject* parent)
    : CommentRowsModel(providers, parent)
{
    feed_ = providers.listen(core::feedProvider, [this](auto&) {
        const core::FeedState& state = providers_.read(core::feedProvider).state();
        // Compared with the snapshot of the last rebuild, so feed news about other posts leaves
        // these rows alone.
        if (state.commentsByPost.value(postId_) != shown_ || core::findPost(state.posts, postId_) != shownPost_)
            rebuild();
    });
}

int CommentThreadModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent means a row is asked for its children, and a flat list has none.
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant CommentThreadModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(rows_.size()))
        return {};
    const Row& entry = rows_.at(index.row());
    const CommentThreadRow& row = entry.row;
    switch (role) {
    case KindRole:
        return kindName(row.kind);
    case RootIdRole:
        return row.rootId;
    case CommentIdRole:
        return row.comment ? row.comment->id() : QString();
    case CommentRole:
        // The map stays cached in the row until the next rebuild, whose rows come in with no map;
        // that is how new colours and a new time reach rows already shown.
        if (!entry.comment)
            entry.comment = commentData(entry);
        return *entry.comment;
    case HiddenCountRole:
        return row.hiddenCount;
    case HasThreadRole:
        return row.hasThread;
    case IsLastRole:
        return row.isLast;
    case BranchYRole:
        return row.branchY;
    case HighlightedRole:
        // An empty highlight id means no highlight, so it is ruled out before the comparison.
        return row.comment && !highlightedCommentId_.isEmpty() && row.comment->id() == highlightedCommentId_;
    default:
        return {};
    }
}

QHash<int, QByteArray> CommentThreadModel::roleNames() const
{
    return {{KindRole, "kind"},           {RootIdRole, "rootId"},       {CommentIdRole, "commentId"},
            {CommentRole, "comment"},     {HiddenCountRole, "hiddenCount"}, {HasThreadRole, "hasThread"},
            {IsLastRole, "isLast"},       {BranchYRole, "branchY"},     {HighlightedRole, "highlighted"}};
}

void CommentThreadModel::setHighlightedCommentId(const QString& id)
{
    if (id == highlightedCommentId_)
        return;
    highlightedCommentId_ = id;
    Q_EMIT highlightedCommentIdChanged();
    // Only this role is announced, so rows and their cached maps stay. An empty list has no last
    // index to name.
    if (!rows_.empty())
        Q_EMIT dataChanged(index(0), index(int(rows_.size()) - 1), {HighlightedRole});
}

void CommentThreadModel::expandThreadOf(const QString& commentId)
{
    // The search covers the whole snapshot, not just the drawn rows, so a reply hidden in a
    // collapsed thread is found too.
    const QString root = findRootCommentId(commentId, shown_);
    if (expanded_.contains(root))
        return;
    expanded_.insert(root);
    rebuild();
}

QVariantMap CommentThreadModel::commentData(const Row& entry) const
{
    if (!entry.row.comment)
        return {};
    // builtAt_ gives all rows of one build the same moment to count their relative times from.
    return commentRowData(providers_.read(commentPeopleProvider), *entry.row.comment, shownPost_, me_,
                          entry.row.kind == CommentThreadRow::Kind::reply, colors_, builtAt_);
}

int CommentThreadModel::rowOfComment(const QString& commentId) const
{
    // A reply in a collapsed thread has no row and yields -1, so a caller that wants to scroll to
    // it calls expandThreadOf() first.
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (rows_.at(i).row.comment && rows_.at(i).row.comment->id() == commentId)
            return int(i);
    }
    return -1;
}

void CommentThreadModel::rebuild()
{
    core::FeedNotifier& feed = providers_.read(core::feedProvider);
    // The snapshot has to be complete before replaceRows(), because views may call data() while
    // rows are being inserted, and commentData() reads these fields.
    shown_ = feed.state().commentsByPost.value(postId_);
    shownPost_ = core::findPost(feed.state().posts, postId_);
    me_ = feed.me();
    builtAt_ = QDateTime::currentDateTime();
    std::vector<Row> rows;
    for (CommentThreadRow& row : commentThreadRows(groupThreadedComments(shown_, sortMode_), expanded_))
        rows.push_back({std::move(row), std::nullopt});
    replaceRows(rows_, std::move(rows), &CommentThreadModel::rowKey);
}

QString CommentThreadModel::rowKey(const Row& entry)
{
    const CommentThreadRow& row = entry.row;
    // The kind is part of the key because a root and its links share one rootId. Opening a thread
    // of three thus removes the "more" row and inserts two replies and the "less" row, while the
    // root and the newest reply keep their delegates. The null characters keep neighbouring ids
    // from running together.
    return QString::number(int(row.kind)) + QChar(0) + row.rootId + QChar(0) + (row.comment ? row.comment->id() : QString());
}

void CommentThreadModel::loadOlderComments()
{
    if (loadingOlder_ || postId_.isEmpty())
        return;
    // Set before the coroutine starts, so a second call during the fetch returns early.
    loadingOlder_ = true;
    core::spawn(pageOlder(postId_));
}

QCoro::Task<void> CommentThreadModel::pageOlder(QString postId)
{
    // The model may be destroyed while the fetch is awaited, so members are touched again only
    // after this pointer is checked. The post id is taken by value because postId_ can change in
    // the meantime.
    const QPointer<CommentThreadModel> self(this);
    core::FeedNotifier& feed = providers_.read(core::feedProvider);
    const qsizetype before = feed.state().commentsByPost.value(postId).size();
    co_await feed.fetchCommentsForPost(postId);
    if (!self)
        co_return;
    loadingOlder_ = false;
    // Silent when the fetch added nothing, or a list resting at its end would keep asking; silent
    // too when another post is shown by now.
    if (postId == postId_ && feed.state().commentsByPost.value(postId).size() > before)
        Q_EMIT olderCommentsLoaded();
}

} // namespace tessaly::features::social
