#pragma once

#include "features/social/widgets/comment_row.h"
#include "platform/state/provider_container.h"

#include <QAbstractListModel>
#include <QSet>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace tessaly::features::social {

struct CommentThreads;

// The rows of a post's comments page, read from the feed's holder at every
// new state: each top-level comment, then its replies oldest first; two or
// more replies wait behind a toggle until opened.
class PostCommentsPageModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString postId READ postId WRITE setPostId NOTIFY postIdChanged)
    Q_PROPERTY(QString sortMode READ sortMode WRITE setSortMode NOTIFY sortModeChanged)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY rowsChanged)
    // Top-level comments and replies together.
    Q_PROPERTY(int commentCount READ commentCount NOTIFY rowsChanged)
    // The post's likes; 0 while the feed does not hold the post.
    Q_PROPERTY(int likesCount READ likesCount NOTIFY rowsChanged)
    // The text colours of the comments, from the theme.
    Q_PROPERTY(QColor bodyColor READ bodyColor WRITE setBodyColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor mentionColor READ mentionColor WRITE setMentionColor NOTIFY colorsChanged)

public:
    enum Role { KindRole = Qt::UserRole + 1, RootIdRole, CommentRole, ReplyCountRole };

    explicit PostCommentsPageModel(QObject* parent = nullptr);
    PostCommentsPageModel(platform::ProviderContainer& providers, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString postId() const { return postId_; }
    void setPostId(const QString& postId);
    QString sortMode() const { return sortMode_; }
    void setSortMode(const QString& mode);
    bool isEmpty() const { return rows_.empty(); }
    int commentCount() const { return commentCount_; }
    int likesCount() const { return likesCount_; }
    QColor bodyColor() const { return colors_.body; }
    void setBodyColor(const QColor& color);
    QColor mentionColor() const { return colors_.mention; }
    void setMentionColor(const QColor& color);

    // Opens a collapsed top-level comment's replies or closes open ones.
    Q_INVOKABLE void toggleReplies(const QString& rootId);

Q_SIGNALS:
    void postIdChanged();
    void sortModeChanged();
    void rowsChanged();
    void colorsChanged();

private:
    struct Row {
        QString kind; // "comment", "reply", "more" or "less"
        QString rootId;
        QVariantMap comment;
        int replyCount = 0;
        QString commentId() const { return comment.value(QStringLiteral("id")).toString(); }
    };
    void rebuild();
    std::vector<Row> rowsOf(const CommentThreads& threads, const QString& postAuthorId);

    platform::ProviderContainer& providers_;
    platform::Subscription feed_;
    QString postId_;
    QString sortMode_;
    CommentTextColors colors_{Qt::black, Qt::blue};
    QSet<QString> expanded_;
    std::vector<Row> rows_;
    int commentCount_ = 0;
    int likesCount_ = 0;
};

} // namespace tessaly::features::social
