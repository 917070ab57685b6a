#pragma once

#include "core/social/records/post_comment.h"
#include "core/social/records/social_errors.h"
#include "platform/state/provider_container.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

namespace tessaly::features::social {

// What the comment rows, their options sheet, the edit dialog and the
// reaction bar do to a comment of one post, through the feed's holder.
// Results show as snack bars around the context while it is there.
class CommentActions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString postId READ postId WRITE setPostId NOTIFY changed)
    Q_PROPERTY(QQuickItem* context READ context WRITE setContext NOTIFY changed)
    Q_PROPERTY(QString languageCode READ languageCode WRITE setLanguageCode NOTIFY changed)
    // The seven reactions in the pickers' order: emoji, label, colour and whether it is drawn as the heart.
    Q_PROPERTY(QVariantList reactions READ reactions CONSTANT)

public:
    explicit CommentActions(QObject* parent = nullptr);
    CommentActions(platform::ProviderContainer& providers, QObject* parent = nullptr);

    QString postId() const { return postId_; }
    void setPostId(const QString& postId);
    QQuickItem* context() const { return context_; }
    void setContext(QQuickItem* context);
    QString languageCode() const { return languageCode_; }
    void setLanguageCode(const QString& code);
    static QVariantList reactions();

    // The user's reaction goes, or a like comes when there is none.
    Q_INVOKABLE void toggleReaction(const QString& commentId);
    // Index into reactions; the user's current one is taken back.
    Q_INVOKABLE void react(const QString& commentId, int reactionIndex);
    Q_INVOKABLE void copyText(const QString& commentId);
    Q_INVOKABLE void remove(const QString& commentId);
    // Saves a changed, non-blank text; false when there was nothing to save.
    Q_INVOKABLE bool saveEdit(const QString& commentId, const QString& text);
    // What the options sheet offers for the comment: isOwn, replyText, userReaction (an index, -1 for none).
    Q_INVOKABLE QVariantMap options(const QString& commentId) const;
    // Who reacted, in the order they did: avatarUrl, name, symbol, heart, label, color.
    Q_INVOKABLE QVariantList reactionUsers(const QString& commentId) const;
    // The reaction bar's top left for a pointer at (x, y) in an overlay of that size.
    Q_INVOKABLE QPointF popupPosition(qreal x, qreal y, qreal width, qreal height) const;

Q_SIGNALS:
    void changed();

private:
    std::optional<core::PostComment> find(const QString& commentId) const;
    static QCoro::Task<void> deleted(QCoro::Task<core::SocialDeletionResult> deletion);
    // Shows the success text, or the failure's text and the error, while the view is there.
    QCoro::Task<void> reported(QCoro::Task<void> action, const char* success, const char* failure);
    void showMessage(const QString& text, bool error) const;
    QString label(const char* role) const;

    platform::ProviderContainer& providers_;
    QString postId_;
    QPointer<QQuickItem> context_;
    QString languageCode_ = QStringLiteral("vi");
};

} // namespace tessaly::features::social
