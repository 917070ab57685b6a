/*
 * Turns the feed's comments on one post into a flat list of rows for a view. Each new feed state
 * runs rebuild(), which groups the comments into threads, has rowsOf() lay them out as comment,
 * reply and toggle rows, and refreshes the comment and like counts. The new rows then take the
 * place of the old ones, identified by a key made of kind, root and comment id. The post, the sort
 * mode, the colours and the set of opened threads are inputs that a rebuild reads afresh.
 */
#include "features/social/screens/post_comments_page_model.h"

#include "core/social/feed/feed_notifier.h"
#include "features/social/widgets/comment_people.h"
#include "features/social/widgets/comment_row.h"
#include "features/social/widgets/comment_threads.h"
#include "platform/state/view_providers.h"
#include "shared/widgets/rich_text/rich_text.h"

#include <QColor>

namespace tessaly::features::social {
namespace {

using core::PostComment;
using namespace Qt::StringLiterals;

// The text as it stands, after the "@" + name of whom a reply answers in the mention colour.
widgets::RichText bubbleText(const QString& prefix, const QString& content, const CommentTextColors& colors)
{
    widgets::InlineSpan root;
    root.style = widgets::SpanStyle{.color = colors.body, .size = 14};
    // A top-level comment comes with an empty prefix and gets no mention span.
    if (!prefix.isEmpty())
        root.children.push_back(
            widgets::InlineSpan::textSpan(prefix, widgets::SpanStyle{.color = colors.mention, .weight = 700}));
    root.children.push_back(widgets::InlineSpan::textSpan(content));
    return widgets::RichText(std::make_shared<const widgets::InlineSpan>(std::move(root)));
}

QVariantMap bubbleOf(CommentPeople& people, const PostComment& comment, bool isReply, bool byPostAuthor,
                     const CommentTextColors& colors, const QDateTime& now)
{
    // Empty when the user has not reacted. The reaction's emoji, label and colour are then blank
    // or invalid, so a view should check "reacted" before using them.
    const std::optional<core::ReactionType> own = comment.userReaction();
    const QString addressee = comment.replyToAuthorName().value_or(QString());
    // The count is followed by the user's own reaction, or by a thumb without one: 3 likes and no
    // reaction give "3 👍". Zero likes give an empty text, not "0 👍".
    const QString likes = comment.likesCount() > 0
                              ? QString::number(comment.likesCount()) + u' '
                                    + (own ? core::reactionEmoji(*own) : u"👍"_s)
                              : QString();
    // Only a reply names whom it answers.
    const QString prefix = isReply && !addressee.isEmpty() ? u"@"_s + addressee + u' ' : QString();
    // The view reads these values by name. Row::commentId() also reads "id" back for the row key,
    // so renaming that one would leave replies of the same thread with equal keys.
    return {{u"id"_s, comment.id()},
            {u"authorId"_s, comment.authorId()},
            {u"displayName"_s, resolveCleanName(people, comment.authorId(), comment.authorName())},
            {u"avatarUrl"_s, resolveAvatarUrl(people, comment.authorId(), comment.authorAvatar(), QString())
                                 .value_or(QString())},
            {u"isPostAuthor"_s, byPostAuthor},
            {u"isReply"_s, isReply},
            {u"replyPrefix"_s, prefix},
            {u"text"_s, QVariant::fromValue(bubbleText(prefix, comment.content(), colors))},
            {u"collapsedLines"_s, commentCollapsedLines(comment.content())},
            {u"timeText"_s, commentTimeText(comment, now)},
            {u"reacted"_s, own.has_value()},
            {u"reactionEmoji"_s, own ? core::reactionEmoji(*own) : QString()},
            {u"reactionLabel"_s, own ? core::reactionLabel(*own) : QString()},
            {u"reactionColor"_s, own ? QColor::fromRgba(core::reactionColor(*own)) : QColor()},
            {u"likesText"_s, likes}};
}

} // namespace

// The container pointer is dereferenced at once, so it must be set before a view creates the
// model.
PostCommentsPageModel::PostCommentsPageModel(QObject* parent)
    : PostCommentsPageModel(*platform::viewProviders(), parent)
{
}

PostCommentsPageModel::PostCommentsPageModel(platform::ProviderContainer& providers, QObject* parent)
    : CommentRowsModel(providers, parent)
{
    feed_ = providers.listen(core::feedProvider, [this](auto&) { rebuild(); });
}

int PostCommentsPageModel::rowCount(const QModelIndex& parent) const
{
    // A flat list has no children, so Qt expects 0 for any valid parent.
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant PostCommentsPageModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(rows_.size()))
        return {};
    const Row& row = rows_.at(index.row());
    switch (role) {
    case KindRole:
        return row.kind;
    case RootIdRole:
        return row.rootId;
    case CommentRole:
        // Toggle rows carry an empty map here, so a delegate has to go by "kind" before it reads
        // the comment.
        return row.comment;
    case ReplyCountRole:
        return row.replyCount;
    default:
        return {};
    }
}

QHash<int, QByteArray> PostCommentsPageModel::roleNames() const
{
    return {{KindRole, "kind"}, {RootIdRole, "rootId"}, {CommentRole, "comment"}, {ReplyCountRole, "replyCount"}};
}

// A root with one reply gives "comment", "reply". With three replies it gives "comment", "more"
// while collapsed and "comment", three times "reply", "less" once opened. Each row repeats the
// root's id, which tells a toggle whose replies to open, and the root's reply count.
std::vector<PostCommentsPageModel::Row> PostCommentsPageModel::rowsOf(const CommentThreads& threads,
                                                                      const QString& postAuthorId)
{
    CommentPeople& people = providers_.read(commentPeopleProvider);
    // Taken once, so that the time texts of one pass are measured from the same moment.
    const QDateTime now = QDateTime::currentDateTime();
    // The author's id is empty while the feed lacks the post. Without the first test, a comment
    // with an empty author id would then be marked as the post author's.
    const auto byAuthor = [&](const PostComment& c) { return !postAuthorId.isEmpty() && c.authorId() == postAuthorId; };
    std::vector<Row> rows;
    for (const PostComment& root : threads.roots) {
        const QList<PostComment> replies = threads.repliesByRoot.value(root.id());
        const int count = int(replies.size());
        // A single reply is always shown; two or more start collapsed.
        const bool expanded = count < 2 || expanded_.contains(root.id());
        rows.push_back({u"comment"_s, root.id(), bubbleOf(people, root, false, byAuthor(root), colors_, now), count});
        if (!expanded) {
            rows.push_back({u"more"_s, root.id(), {}, count});
            continue;
        }
        for (const PostComment& reply : replies)
            rows.push_back({u"reply"_s, root.id(), bubbleOf(people, reply, true, byAuthor(reply), colors_, now), count});
        // A root without replies also counts as expanded, so this test keeps it, like a root with
        // a single reply, from getting a toggle.
        if (count > 1)
            rows.push_back({u"less"_s, root.id(), {}, count});
    }
    return rows;
}

void PostCommentsPageModel::rebuild()
{
    const core::FeedState& state = providers_.read(core::feedProvider).state();
    // Comments can be there without their post; they are then still listed, with no author marks
    // and 0 likes.
    const std::optional<core::PostDto> post = core::findPost(state.posts, postId_);
    const CommentThreads threads = groupCommentsPage(state.commentsByPost.value(postId_), sortMode_);
    std::vector<Row> rows = rowsOf(threads, post ? post->author().id() : QString());
    // Collapsed replies count too: two roots with 3 and 1 replies make 6, however many rows are
    // shown.
    int count = int(threads.roots.size());
    for (const QList<PostComment>& replies : threads.repliesByRoot)
        count += int(replies.size());
    commentCount_ = count;
    likesCount_ = post ? int(post->likesCount()) : 0;
    // The key needs the kind because "more" and "less" rows have no comment id and would otherwise
    // be equal for the same root. The null characters keep neighbouring parts from running
    // together.
    replaceRows(rows_, std::move(rows),
                [](const Row& row) { return row.kind + QChar(0) + row.rootId + QChar(0) + row.commentId(); });
}

} // namespace tessaly::features::social
