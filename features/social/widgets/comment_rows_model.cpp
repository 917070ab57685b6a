/*
 * Each setter ignores a value equal to the stored one; otherwise it stores the value, emits its
 * signal and then calls the subclass's rebuild(), so directly connected handlers run before the
 * rows change.
 */
#include "features/social/widgets/comment_rows_model.h"

namespace tessaly::features::social {

CommentRowsModel::CommentRowsModel(platform::ProviderContainer& providers, QObject* parent)
    : QAbstractListModel(parent), providers_(providers)
{
}

void CommentRowsModel::setPostId(const QString& postId)
{
    if (postId == postId_)
        return;
    postId_ = postId;
    // The open threads belong to the old post, so a new one starts collapsed; a new sort mode
    // keeps them open.
    expanded_.clear();
    Q_EMIT postIdChanged();
    rebuild();
}

void CommentRowsModel::setSortMode(const QString& mode)
{
    if (mode == sortMode_)
        return;
    sortMode_ = mode;
    Q_EMIT sortModeChanged();
    rebuild();
}

void CommentRowsModel::setBodyColor(const QColor& color)
{
    if (color == colors_.body)
        return;
    colors_.body = color;
    Q_EMIT colorsChanged();
    rebuild();
}

void CommentRowsModel::setMentionColor(const QColor& color)
{
    if (color == colors_.mention)
        return;
    colors_.mention = color;
    Q_EMIT colorsChanged();
    rebuild();
}

void CommentRowsModel::toggleReplies(const QString& rootId)
{
    // QSet::remove returns false when the id was absent, so one lookup tells an open thread from a
    // closed one.
    if (!expanded_.remove(rootId))
        expanded_.insert(rootId);
    rebuild();
}

} // namespace tessaly::features::social
