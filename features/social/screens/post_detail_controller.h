#pragma once

#include "shared/widgets/feedback/page_controller.h"
#include "platform/state/provider_container.h"

#include <QCoroTask>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tessaly::core {
class FeedNotifier;
class PostDto;
} // namespace tessaly::core

namespace tessaly::features::social {

// One post opened by its id, often before the feed holds it: the id is
// resolved through the feed (a post, a comment or reaction on one, or a
// profile like), the post's notifications are marked read and its comments
// fetched. A target comment switches the sort to every comment and is
// revealed once, asked again at every change of the comments until the view
// reports the scroll done. While open, the post is the notification
// pipeline's active post.
class PostDetailController : public widgets::PageController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString postId READ postId WRITE setPostId NOTIFY inputsChanged)
    Q_PROPERTY(QString commentId READ commentId WRITE setCommentId NOTIFY inputsChanged)
    Q_PROPERTY(QString roomId READ roomId WRITE setRoomId NOTIFY inputsChanged)

    // The id the post is looked up under: the opened id until it resolves to a post.
    Q_PROPERTY(QString effectivePostId READ effectivePostId NOTIFY changed)
    Q_PROPERTY(QString targetCommentId READ targetCommentId NOTIFY changed)
    Q_PROPERTY(QString commentSortMode READ commentSortMode WRITE setCommentSortMode NOTIFY changed)
    Q_PROPERTY(bool resolving READ resolving NOTIFY changed)
    Q_PROPERTY(bool hasScrolledToTarget READ hasScrolledToTarget NOTIFY changed)
    // "loading", "notFound" or "post".
    Q_PROPERTY(QString body READ body NOTIFY changed)
    // The post author's name; empty without a post.
    Q_PROPERTY(QString authorName READ authorName NOTIFY changed)
    Q_PROPERTY(QString groupName READ groupName NOTIFY changed)
    // A pull on the comment list is loading them.
    Q_PROPERTY(bool pulling READ pulling NOTIFY changed)

public:
    explicit PostDetailController(QObject* parent = nullptr);
    PostDetailController(platform::ProviderContainer& providers, QObject* parent = nullptr);
    ~PostDetailController() override;

    QString postId() const { return postId_; }
    void setPostId(const QString& id);
    QString commentId() const { return commentId_; }
    void setCommentId(const QString& id);
    QString roomId() const { return roomId_; }
    void setRoomId(const QString& id);

    QString effectivePostId() const { return effectivePostId_; }
    QString targetCommentId() const { return targetCommentId_; }
    QString commentSortMode() const { return commentSortMode_; }
    void setCommentSortMode(const QString& mode);
    bool resolving() const { return resolving_; }
    bool hasScrolledToTarget() const { return hasScrolledToTarget_; }
    QString body() const;
    QString authorName() const;
    QString groupName() const;
    bool pulling() const { return pulling_; }

    // Once the view is up, with its first parameters.
    Q_INVOKABLE void open();
    // The app bar's refresh: forces resolution while no post is shown, else reloads the comments.
    Q_INVOKABLE void refresh();
    // The not-found card's reload.
    Q_INVOKABLE void reload();
    Q_INVOKABLE void pullComments();
    // The view found the target's row and scrolls to it; no later reveal asks again.
    Q_INVOKABLE void markScrolledToTarget();

Q_SIGNALS:
    void inputsChanged();
    void changed();
    // The view opens the comment's thread and scrolls to its row when it is there.
    void revealRequested(const QString& commentId);
    // The id named a profile: the location replaces this screen's.
    void locationReplaced(const QString& location);

private:
    core::FeedNotifier& feed() const;
    std::optional<core::PostDto> post() const;
    // New parameters after opening: everything but the sort, the threads and the composer starts again.
    void scheduleReconfigure();
    void configure();
    void setTarget(const QString& commentId);
    void claimActivePost();
    void tryReveal();
    QCoro::Task<void> initializeAndResolvePost(bool forceRefresh);
    QCoro::Task<void> runPull();

    platform::Subscription feedSubscription_;
    QString postId_;
    QString commentId_;
    QString roomId_;
    bool opened_ = false;
    bool reconfigureQueued_ = false;

    QString effectivePostId_;
    QString targetCommentId_;
    QString commentSortMode_;
    bool resolving_ = false;
    bool hasScrolledToTarget_ = false;
    bool pulling_ = false;
};

} // namespace tessaly::features::social
