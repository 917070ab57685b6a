#pragma once

#include "core/matrix/matrix_service.h"
#include "core/rooms/people/presence/presence_presentation.h"
#include "core/veska/post_dto.h"
#include "features/profile/models/contact_information.h"
#include "platform/state/provider_container.h"

#include <QDateTime>
#include <QObject>
#include <QQuickItem>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

namespace tessaly::features::profile {

struct WallAboutFacts;
struct WallCoverSource;
struct WallProfileTexts;

// The social profile wall of one user: the state it keeps (the fallback
// bio, work status and cover, the loaded contact fields), and every value
// it derives again from the services, the feed and the presence whenever
// one of them changes.
class SocialProfileController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // As the caller passed it; empty is the signed-in user.
    Q_PROPERTY(QString userId READ userId WRITE setUserId NOTIFY userIdChanged)
    Q_PROPERTY(bool isMe READ isMe NOTIFY changed)
    Q_PROPERTY(QString currentUserId READ currentUserId NOTIFY changed)
    Q_PROPERTY(QString viewedUserId READ viewedUserId NOTIFY changed)
    Q_PROPERTY(QString displayName READ displayName NOTIFY changed)
    // As the profile holds it; empty without one.
    Q_PROPERTY(QString avatarUrl READ avatarUrl NOTIFY changed)
    Q_PROPERTY(QString coverUrl READ coverUrl NOTIFY changed)
    // How the cover is drawn: "picture" (homeserver media), "preset" (the
    // organisation's cover address), "file" (this device, own wall only) or
    // "none" (the default cover); coverSource is what the item loads.
    Q_PROPERTY(QString coverKind READ coverKind NOTIFY changed)
    Q_PROPERTY(QString coverSource READ coverSource NOTIFY changed)
    Q_PROPERTY(QString bio READ bio NOTIFY changed)
    Q_PROPERTY(QString workStatus READ workStatus NOTIFY changed)
    Q_PROPERTY(QString localCoverUrl READ localCoverUrl NOTIFY changed)
    Q_PROPERTY(QString localBio READ localBio NOTIFY changed)
    Q_PROPERTY(QString localWorkStatus READ localWorkStatus NOTIFY changed)
    Q_PROPERTY(QVariantMap contactInfo READ contactInfo NOTIFY changed)
    // The corporate identity of 17 keys.
    Q_PROPERTY(QVariantMap identity READ identity NOTIFY changed)
    Q_PROPERTY(int wallPostCount READ wallPostCount NOTIFY changed)
    Q_PROPERTY(QStringList wallPostIds READ wallPostIds NOTIFY postsChanged)
    Q_PROPERTY(QStringList recentPostTexts READ recentPostTexts NOTIFY changed)
    // Every picture of the wall posts, post after post: entry (as stored) and
    // source ("" when nothing may be loaded for it).
    Q_PROPERTY(QVariantList wallMedia READ wallMedia NOTIFY postsChanged)
    Q_PROPERTY(bool feedLoading READ feedLoading NOTIFY changed)
    Q_PROPERTY(int likesTotal READ likesTotal NOTIFY changed)
    Q_PROPERTY(int followersCount READ followersCount NOTIFY changed)
    Q_PROPERTY(int followingCount READ followingCount NOTIFY changed)
    Q_PROPERTY(QVariantList friends READ friends NOTIFY changed)
    Q_PROPERTY(int friendsCount READ friendsCount NOTIFY changed)
    Q_PROPERTY(QVariantList sharedGroups READ sharedGroups NOTIFY changed)
    Q_PROPERTY(int sharedGroupCount READ sharedGroupCount NOTIFY changed)
    Q_PROPERTY(bool following READ following NOTIFY changed)
    Q_PROPERTY(bool friendSharing READ friendSharing NOTIFY changed)
    // Presence.Kind and the last activity, for the indicator.
    Q_PROPERTY(int presenceKind READ presenceKind NOTIFY changed)
    Q_PROPERTY(QDateTime presenceLastActive READ presenceLastActive NOTIFY changed)
    Q_PROPERTY(QString presenceLabel READ presenceLabel NOTIFY changed)
    // The viewed id's server, else the default homeserver host.
    Q_PROPERTY(QString matrixServer READ matrixServer NOTIFY changed)
    // The public web front end's address of this wall.
    Q_PROPERTY(QString profileLink READ profileLink NOTIFY changed)
    // The about tab's detail rows and those of the wide posts tab's card.
    Q_PROPERTY(QVariantList aboutRows READ aboutRows NOTIFY changed)
    Q_PROPERTY(QVariantList aboutCardRows READ aboutCardRows NOTIFY changed)
    Q_PROPERTY(QString aboutOverview READ aboutOverview NOTIFY changed)
    Q_PROPERTY(QString overviewParagraph READ overviewParagraph NOTIFY changed)

public:
    explicit SocialProfileController(QObject* parent = nullptr);
    SocialProfileController(platform::ProviderContainer& providers, QObject* parent = nullptr);
    ~SocialProfileController() override;

    QString userId() const { return userId_; }
    void setUserId(const QString& userId);
    bool isMe() const;
    QString currentUserId() const;
    QString viewedUserId() const;
    QString displayName() const;
    QString avatarUrl() const;
    QString coverUrl() const;
    QString coverKind() const;
    QString coverSource() const;
    QString bio() const;
    QString workStatus() const;
    QString localCoverUrl() const { return localCover_; }
    QString localBio() const { return localBio_; }
    QString localWorkStatus() const { return localWorkStatus_; }
    QVariantMap contactInfo() const;
    QVariantMap identity() const;
    int wallPostCount() const { return int(wallPosts_.size()); }
    QStringList wallPostIds() const;
    QStringList recentPostTexts() const;
    QVariantList wallMedia() const;
    bool feedLoading() const;
    int likesTotal() const;
    int followersCount() const;
    int followingCount() const;
    QVariantList friends() const;
    int friendsCount() const;
    QVariantList sharedGroups() const;
    int sharedGroupCount() const { return int(sharedGroups().size()); }
    bool following() const;
    bool friendSharing() const;
    int presenceKind() const;
    QDateTime presenceLastActive() const;
    QString presenceLabel() const;
    QString matrixServer() const;
    QString profileLink() const;
    QVariantList aboutRows() const;
    QVariantList aboutCardRows() const;
    QString aboutOverview() const;
    QString overviewParagraph() const;

    Q_INVOKABLE void setLocalBio(const QString& text);
    Q_INVOKABLE void setLocalWorkStatus(const QString& text);
    // Empty clears it.
    Q_INVOKABLE void setLocalCoverUrl(const QString& text);
    // Loads the profile texts and contact fields; profileDataLoaded when applied.
    Q_INVOKABLE void loadProfileData();
    // Syncs the viewed user's wall into the feed, then loads the profile data.
    Q_INVOKABLE void refreshWall();
    // The wide posts tab was let go: its cards' memory goes back to the system
    // once the engine has collected them, which a wall of hundreds of posts
    // otherwise keeps resident for the tab shown next.
    Q_INVOKABLE void releasePostCards();
    // What the viewer loads for a picture a peer named (the avatar): an mxc
    // reference as its download address at the homeserver, the homeserver's
    // own media address as it is, nothing for anything else.
    Q_INVOKABLE QString viewerSource(const QString& entry) const;
    // Puts the profile link on the clipboard and says so on the view's snack bar host.
    Q_INVOKABLE void copyProfileLink(QQuickItem* view) const;

    // The fixed id the wall works on without a session.
    static QString placeholderUserId();

Q_SIGNALS:
    void userIdChanged();
    void changed();
    // Only when the wall's posts changed: lists of cards are not rebuilt for less.
    void postsChanged();
    void profileDataLoaded();

private:
    QCoro::Task<void> load(int generation);
    QCoro::Task<void> fetchProfile(int generation);
    QCoro::Task<void> bringWallIn(int generation);
    QCoro::Task<void> refresh(int generation);
    void requestGroupMembers();
    void apply(const WallProfileTexts& texts);
    void followFeed();
    void followPresence();
    void start();
    // The own id's server: where a bare localpart lives.
    QString ownServer() const;
    // A local path is drawn only for the own wall's device entries.
    QString pictureSource(const QString& entry, bool ownEntry) const;
    WallAboutFacts aboutFacts() const;
    WallCoverSource cover() const;
    // Whose legacy keys the wall reads: the signed-in id (empty without a
    // session) on the own wall, else the id as given.
    QString legacyKeyUser() const;

    platform::ProviderContainer& providers_;
    QString userId_;
    bool started_ = false;
    // Bumped on every new user id; work of an older one is dropped.
    int generation_ = 0;
    QString localCover_;
    QString localBio_;
    QString localWorkStatus_;
    ContactMap contactInfo_;
    std::optional<core::MatrixProfile> profile_;
    std::vector<core::PostDto> wallPosts_;
    std::optional<core::PresencePresentation> presence_;
    // Read from the rooms once per change.
    mutable std::optional<QVariantList> friends_;
    mutable std::optional<QVariantList> sharedGroups_;
    platform::Subscription feedSubscription_;
    platform::Subscription revisionSubscription_;
    platform::Subscription presenceSubscription_;
    int lastRevision_ = 0;
};

} // namespace tessaly::features::profile
