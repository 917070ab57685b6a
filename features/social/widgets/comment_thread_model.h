#pragma once

#include "features/social/widgets/comment_rows_model.h"

#include <QCoroTask>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace tessaly::features::social {

// The rows of one post's threaded comments, read from the feed's holder at
// every new state: roots in the sort mode's order, each followed by its
// replies (the newest only while a thread of three or more is collapsed)
// and the links that show or hide them. Which threads are open is the
// list's own choice; everything else comes from the host.
class CommentThreadModel : public CommentRowsModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString highlightedCommentId READ highlightedCommentId WRITE setHighlightedCommentId NOTIFY
                   highlightedCommentIdChanged)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY rowsChanged)

public:
    enum Role { KindRole = Qt::UserRole + 1, RootIdRole, CommentIdRole, CommentRole, HiddenCountRole, HasThreadRole,
                IsLastRole, BranchYRole, HighlightedRole };

    explicit CommentThreadModel(QObject* parent = nullptr);
    CommentThreadModel(platform::ProviderContainer& providers, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString highlightedCommentId() const { return highlightedCommentId_; }
    void setHighlightedCommentId(const QString& id);
    bool isEmpty() const { return rows_.empty(); }

    // Opens the thread that holds the comment, so it is drawn.
    Q_INVOKABLE void expandThreadOf(const QString& commentId);
    // The row of the comment, -1 when it is not drawn.
    Q_INVOKABLE int rowOfComment(const QString& commentId) const;
    // Older comments of the post, for a list scrolled to its end; one fetch at a time.
    Q_INVOKABLE void loadOlderComments();

Q_SIGNALS:
    void highlightedCommentIdChanged();
    // A fetch of older comments brought some: a list still at its end may ask again.
    void olderCommentsLoaded();

private:
    struct Row {
        CommentThreadRow row;
        // Made when a delegate first asks, so a long list costs only the rows drawn.
        mutable std::optional<QVariantMap> comment;
    };
    void rebuild() override;
    static QString rowKey(const Row& entry);
    QCoro::Task<void> pageOlder(QString postId);
    QVariantMap commentData(const Row& row) const;

    platform::Subscription feed_;
    QString highlightedCommentId_;
    std::vector<Row> rows_;
    // The comments of the last rebuild, so a state that leaves them alone rebuilds nothing.
    QList<core::PostComment> shown_;
    std::optional<core::PostDto> shownPost_;
    QString me_;
    QDateTime builtAt_;
    bool loadingOlder_ = false;
};

} // namespace tessaly::features::social
