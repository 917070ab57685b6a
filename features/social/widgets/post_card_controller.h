#pragma once

#include "core/veska/post_dto.h"
#include "platform/state/provider_container.h"
#include "shared/widgets/feedback/page_controller.h"

#include <QCoroTask>
#include <QPointF>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tessaly::core {
class FeedNotifier;
}

namespace tessaly::features::social {

// One post card over the feed's state holder: what each region draws of the post
// with that id, and the card's actions. It follows only that post and its comments.
class PostCardController : public widgets::PageController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString postId READ postId WRITE setPostId NOTIFY postIdChanged)
    Q_PROPERTY(QString languageCode READ languageCode WRITE setLanguageCode NOTIFY changed)
    // The feed holds the post.
    Q_PROPERTY(bool present READ present NOTIFY changed)
    // name, avatarUrl, verified, groupId, groupName (shown), wallName (as stored), groupIsPage, tagged ({userId, name} each),
    // timeText, visibilityIcon, location.
    Q_PROPERTY(QVariantMap header READ header NOTIFY changed)
    Q_PROPERTY(QString authorId READ authorId NOTIFY changed)
    Q_PROPERTY(QString content READ content NOTIFY changed)
    Q_PROPERTY(bool hasMedia READ hasMedia NOTIFY changed)
    Q_PROPERTY(bool hasFiles READ hasFiles NOTIFY changed)
    // Empty without a poll or an event.
    Q_PROPERTY(QVariantMap poll READ poll NOTIFY changed)
    Q_PROPERTY(QVariantMap event READ event NOTIFY changed)
    Q_PROPERTY(QVariantMap counts READ counts NOTIFY changed)
    Q_PROPERTY(QVariantMap reaction READ reaction NOTIFY changed)
    Q_PROPERTY(int loadedCommentCount READ loadedCommentCount NOTIFY changed)

public:
    explicit PostCardController(QObject* parent = nullptr);
    PostCardController(platform::ProviderContainer& providers, QObject* parent = nullptr);

    QString postId() const { return postId_; }
    void setPostId(const QString& postId);
    QString languageCode() const { return languageCode_; }
    void setLanguageCode(const QString& code);
    bool present() const { return post().has_value(); }
    QVariantMap header() const { return header_; }
    QString authorId() const;
    QString content() const;
    bool hasMedia() const;
    bool hasFiles() const;
    QVariantMap poll() const;
    // The property's reader leaves QObject's event handler in sight.
    using PageController::event;
    QVariantMap event() const;
    QVariantMap counts() const;
    QVariantMap reaction() const;
    int loadedCommentCount() const;

    // The reaction bar's entries, and where it goes for a press at that point of the window.
    Q_INVOKABLE static QVariantList reactionEntries();
    Q_INVOKABLE static QPointF reactionBarPosition(qreal x, qreal y, qreal windowWidth, qreal windowHeight);
    // The own reaction toggled, or a like when there is none.
    Q_INVOKABLE void react();
    // A reaction of the bar, by its index there.
    Q_INVOKABLE void reactWith(int index);
    Q_INVOKABLE void votePoll(int option);
    // "going" or "interested".
    Q_INVOKABLE void rsvp(const QString& answer);
    // The likes screen's location, and the post as the route's extra.
    Q_INVOKABLE QString likesLocation() const;
    Q_INVOKABLE QVariant postExtra() const;
    // The options sheet's entries as they stand now.
    Q_INVOKABLE QVariantList menuEntries();
    // The entries the card itself carries out: copy, save, delete, hide and takedown.
    Q_INVOKABLE void runMenuEntry(const QString& key);

Q_SIGNALS:
    void postIdChanged();
    void changed();

private:
    core::FeedNotifier& feed() const;
    // What the feed holds now: the post (or the bookmark of a saved one it lacks), and its loaded comments.
    const std::optional<core::PostDto>& post() const;
    qsizetype commentCount() const;
    void follow();
    void rebuild();
    QString label(const char* role) const;
    // Awaits the action and shows what confirms it, or its failure after the prefix; nothing once
    // the card is gone.
    QCoro::Task<void> report(QCoro::Task<QString> action, QString failurePrefix);

    QString postId_;
    QString languageCode_ = QStringLiteral("vi");
    // A saved post the feed's posts lack, as the account's bookmarks hold it.
    std::optional<core::PostDto> bookmarked_;
    QVariantMap header_;
    platform::Subscription postSubscription_;
    platform::Subscription commentsSubscription_;
};

} // namespace tessaly::features::social
