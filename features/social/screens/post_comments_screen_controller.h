#pragma once

#include "core/social/records/post_comment.h"
#include "shared/widgets/feedback/page_controller.h"

#include <QCoroTask>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tessaly::core {
class FeedNotifier;
}

namespace tessaly::features::social {

class CommentPeople;

// The comments page's composer and actions: plain text only (no picture, no
// mentions), a reply target, one send at a time; a failed send gives back
// the text and the target. The view hands every text change here and
// applies the texts it gets back through `textReset`.
class PostCommentsScreenController : public widgets::PageController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString postId READ postId WRITE setPostId NOTIFY postIdChanged)
    Q_PROPERTY(QString languageCode MEMBER languageCode_ NOTIFY languageCodeChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY changed)
    Q_PROPERTY(bool canSend READ canSend NOTIFY changed)
    Q_PROPERTY(bool sending READ sending NOTIFY changed)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)
    Q_PROPERTY(QString replyToCommentId READ replyToCommentId NOTIFY changed)
    Q_PROPERTY(QString replyToName READ replyToName NOTIFY changed)
    Q_PROPERTY(QString ownName READ ownName NOTIFY ownProfileChanged)
    Q_PROPERTY(QString ownAvatarUrl READ ownAvatarUrl NOTIFY ownProfileChanged)

public:
    explicit PostCommentsScreenController(QObject* parent = nullptr);
    PostCommentsScreenController(platform::ProviderContainer& providers, QObject* parent = nullptr);

    QString postId() const { return postId_; }
    void setPostId(const QString& postId);
    QString text() const { return text_; }
    void setText(const QString& text);
    bool canSend() const { return !sending_ && !text_.trimmed().isEmpty(); }
    bool sending() const { return sending_; }
    bool refreshing() const { return refreshing_; }
    QString replyToCommentId() const { return replyTo_ ? replyTo_->id() : QString(); }
    QString replyToName() const;
    QString ownName() const;
    QString ownAvatarUrl() const;

    // Once shown: the comments are fetched again and the own profile is asked for.
    Q_INVOKABLE void activate();
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void startReply(const QString& commentId);
    Q_INVOKABLE void cancelReply();
    Q_INVOKABLE void submit();
    // No reaction of the user's gives a like; any reaction of the user's is taken back.
    Q_INVOKABLE void react(const QString& commentId);

Q_SIGNALS:
    void postIdChanged();
    void languageCodeChanged();
    void changed();
    void refreshingChanged();
    void ownProfileChanged();
    // The composer's text is to be this, the cursor at its end.
    void textReset(const QString& text);
    void focusRequested();

private:
    core::FeedNotifier& feed() const;
    CommentPeople& people() const;
    std::optional<core::PostComment> commentOf(const QString& commentId) const;
    QCoro::Task<void> send(QString text, std::optional<core::PostComment> target);
    QCoro::Task<void> fetch();
    QCoro::Task<void> loadOwnProfile();

    QString postId_;
    QString languageCode_ = QStringLiteral("vi");
    QString text_;
    std::optional<core::PostComment> replyTo_;
    bool sending_ = false;
    bool refreshing_ = false;
};

} // namespace tessaly::features::social
