#pragma once

#include "features/social/widgets/comment_rows_model.h"

#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace tessaly::features::social {

// The rows of a post's comments page, read from the feed's holder at every
// new state: each top-level comment, then its replies oldest first; two or
// more replies wait behind a toggle until opened.
class PostCommentsPageModel : public CommentRowsModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY rowsChanged)
    // Top-level comments and replies together.
    Q_PROPERTY(int commentCount READ commentCount NOTIFY rowsChanged)
    // The post's likes; 0 while the feed does not hold the post.
    Q_PROPERTY(int likesCount READ likesCount NOTIFY rowsChanged)

public:
    enum Role { KindRole = Qt::UserRole + 1, RootIdRole, CommentRole, ReplyCountRole };

    explicit PostCommentsPageModel(QObject* parent = nullptr);
    PostCommentsPageModel(platform::ProviderContainer& providers, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    bool isEmpty() const { return rows_.empty(); }
    int commentCount() const { return commentCount_; }
    int likesCount() const { return likesCount_; }

private:
    struct Row {
        QString kind; // "comment", "reply", "more" or "less"
        QString rootId;
        QVariantMap comment;
        int replyCount = 0;
        QString commentId() const { return comment.value(QStringLiteral("id")).toString(); }
    };
    void rebuild() override;
    std::vector<Row> rowsOf(const CommentThreads& threads, const QString& postAuthorId);

    platform::Subscription feed_;
    std::vector<Row> rows_;
    int commentCount_ = 0;
    int likesCount_ = 0;
};

} // namespace tessaly::features::social
