#pragma once

#include "features/social/models/feed_post_list_model.h"
#include "features/social/screens/group_wall_source.h"
#include "platform/state/provider_container.h"
#include "shared/widgets/feedback/page_controller.h"

#include <QCoroTask>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::social {

// One group wall or social page: what its screen shows, read again from the
// feed, the room list and the social service on every change of the feed,
// and its refresh, follow and stop-following actions.
class GroupWallController : public widgets::PageController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString wallRoomId READ wallRoomId WRITE setWallRoomId NOTIFY inputsChanged)
    Q_PROPERTY(QString wallName READ wallName WRITE setWallName NOTIFY inputsChanged)
    Q_PROPERTY(QString wallAvatarUrl READ wallAvatarUrl WRITE setWallAvatarUrl NOTIFY inputsChanged)
    Q_PROPERTY(bool openedFromChat READ openedFromChat WRITE setOpenedFromChat NOTIFY inputsChanged)

    Q_PROPERTY(bool pageMode READ pageMode NOTIFY changed)
    Q_PROPERTY(QVariantMap texts READ texts NOTIFY changed)
    Q_PROPERTY(bool joined READ joined NOTIFY changed)
    Q_PROPERTY(int powerLevel READ powerLevel NOTIFY changed)
    Q_PROPERTY(bool canManage READ canManage NOTIFY changed)
    Q_PROPERTY(bool canPost READ canPost NOTIFY changed)
    Q_PROPERTY(QString displayName READ displayName NOTIFY changed)
    Q_PROPERTY(QString avatarUrl READ avatarUrl NOTIFY changed)
    Q_PROPERTY(int memberCount READ memberCount NOTIFY changed)
    Q_PROPERTY(QString audienceLine READ audienceLine NOTIFY changed)
    Q_PROPERTY(QString topic READ topic NOTIFY changed)
    Q_PROPERTY(QString description READ description NOTIFY changed)
    // The description on one line: runs of line breaks become one blank.
    Q_PROPERTY(QString descriptionLine READ descriptionLine NOTIFY changed)
    // The description for reading: CRLF as LF, at most one empty line in a row.
    Q_PROPERTY(QString aboutText READ aboutText NOTIFY changed)
    Q_PROPERTY(QString kindChip READ kindChip NOTIFY changed)
    Q_PROPERTY(QString visibilityChip READ visibilityChip NOTIFY changed)
    Q_PROPERTY(QString postingLine READ postingLine NOTIFY changed)
    Q_PROPERTY(QString categoryLabel READ categoryLabel NOTIFY changed)
    Q_PROPERTY(QString category READ category NOTIFY changed)
    Q_PROPERTY(QString visibilityMode READ visibilityMode NOTIFY changed)
    Q_PROPERTY(QString postingMode READ postingMode NOTIFY changed)
    Q_PROPERTY(bool allowComments READ allowComments NOTIFY changed)
    Q_PROPERTY(int memberTotal READ memberTotal NOTIFY changed)
    // The strip: the first 20 members, each {userId, name, avatarUrl}.
    Q_PROPERTY(QVariantList stripMembers READ stripMembers NOTIFY changed)
    // The wall's posts, in the feed's order.
    Q_PROPERTY(tessaly::features::social::FeedPostListModel* posts READ posts CONSTANT)
    Q_PROPERTY(int postCount READ postCount NOTIFY postsChanged)
    // Empty at 0, the count up to 9, "9+" from 10.
    Q_PROPERTY(QString notificationBadge READ notificationBadge NOTIFY changed)
    Q_PROPERTY(QString ownUserId READ ownUserId NOTIFY changed)
    Q_PROPERTY(QString ownAvatarUrl READ ownAvatarUrl NOTIFY changed)
    Q_PROPERTY(QString ownName READ ownName NOTIFY changed)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed)
    // The list is scrolled further than 340 pixels.
    Q_PROPERTY(bool scrolledFar READ scrolledFar NOTIFY floatingChanged)
    Q_PROPERTY(bool floatingButtonShown READ floatingButtonShown NOTIFY floatingChanged)

public:
    explicit GroupWallController(QObject* parent = nullptr);
    GroupWallController(platform::ProviderContainer& providers, QObject* parent = nullptr);

    QString wallRoomId() const { return wallRoomId_; }
    void setWallRoomId(const QString& id);
    QString wallName() const { return wallName_; }
    void setWallName(const QString& name);
    QString wallAvatarUrl() const { return wallAvatarUrl_; }
    void setWallAvatarUrl(const QString& url);
    bool openedFromChat() const { return openedFromChat_; }
    void setOpenedFromChat(bool fromChat);

    bool pageMode() const { return pageMode_; }
    QVariantMap texts() const { return texts_; }
    bool joined() const { return facts_.joined; }
    int powerLevel() const { return facts_.powerLevel; }
    bool canManage() const { return facts_.joined && facts_.powerLevel >= 50; }
    bool canPost() const { return facts_.canPost; }
    QString displayName() const { return displayName_; }
    QString avatarUrl() const { return avatarUrl_; }
    int memberCount() const { return memberCount_; }
    QString audienceLine() const;
    QString topic() const { return facts_.topic; }
    QString description() const { return description_; }
    QString descriptionLine() const;
    QString aboutText() const;
    QString kindChip() const;
    QString visibilityChip() const;
    QString postingLine() const;
    QString categoryLabel() const;
    QString category() const { return facts_.config.category; }
    QString visibilityMode() const { return facts_.config.visibilityMode; }
    QString postingMode() const { return facts_.config.postingMode; }
    bool allowComments() const { return facts_.config.allowComments; }
    int memberTotal() const { return static_cast<int>(facts_.members.size()); }
    QVariantList stripMembers() const;
    FeedPostListModel* posts() { return &posts_; }
    int postCount() const { return posts_.count(); }
    QString notificationBadge() const;
    QString ownUserId() const { return facts_.ownUserId; }
    QString ownAvatarUrl() const { return facts_.ownAvatarUrl.value_or(QString()); }
    QString ownName() const;
    bool refreshing() const { return refreshing_; }
    bool scrolledFar() const { return scrolledFar_; }
    bool floatingButtonShown() const { return scrolledFar_ && posts_.count() > 0 && facts_.canPost; }

    // The list's scroll offset; the floating button follows it.
    Q_INVOKABLE void setScrollOffset(qreal offset);
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void follow();
    Q_INVOKABLE void stopFollowing();
    // A text of the wall's screens in the current language and mode.
    Q_INVOKABLE QString text(const QString& key) const;

    // For the sheets, which run in this screen's state.
    GroupWallSource& source() const;
    platform::ProviderContainer& providerContainer() const { return providers(); }
    const GroupWallFacts& facts() const { return facts_; }
    QString languageCode() const { return language_; }
    // Snack bars on the wall's screen, while it is shown.
    void announce(const QString& message, Tone tone = Tone::plain) const { showSnackBar(message, tone); }
    // The refresh; its error passes on to the caller.
    QCoro::Task<void> refreshGroupWall();

Q_SIGNALS:
    void inputsChanged();
    void changed();
    // Only when the posts are others: the list keeps its place otherwise.
    void postsChanged();
    void floatingChanged();
    // Stopped following: the screen closes.
    void closeRequested();

private:
    void followChanges();
    void rebuild();
    QCoro::Task<void> runRefresh();
    QCoro::Task<void> runFollow();
    QCoro::Task<void> runStopFollowing();

    QString wallRoomId_;
    QString wallName_;
    QString wallAvatarUrl_;
    bool openedFromChat_ = false;

    GroupWallFacts facts_;
    bool pageMode_ = false;
    QString language_;
    QVariantMap texts_;
    QString displayName_;
    QString avatarUrl_;
    int memberCount_ = 1;
    QString description_;
    FeedPostListModel posts_{this};
    int unread_ = 0;
    bool refreshing_ = false;
    bool scrolledFar_ = false;
    QMetaObject::Connection roomWatch_;
    platform::Subscription feedSubscription_;
    platform::Subscription localeSubscription_;
};

} // namespace tessaly::features::social
