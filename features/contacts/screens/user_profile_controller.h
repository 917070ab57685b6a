#pragma once

#include "core/matrix/peer_availability_status.h"
#include "core/rooms/people/presence/presence_presentation.h"
#include "platform/state/provider_container.h"

#include <QCoroTask>
#include <QDateTime>
#include <QMap>
#include <QObject>
#include <QQuickItem>
#include <QQmlParserStatus>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

namespace tessaly::platform::matrix {
class MatrixClient;
}

namespace tessaly::features::contacts {

// The state of one profile view of another user: the load with its currency
// guard, what is shown of the person, and the actions. Every action that
// waits checks afterwards that it still acts for the same load, user and
// client; a stale one ends without a trace. Navigation is the view's: the
// controller asks for it through its signals.
class UserProfileController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString userId READ userId WRITE setUserId NOTIFY inputsChanged)
    Q_PROPERTY(QString displayName READ displayName WRITE setDisplayName NOTIFY inputsChanged)
    Q_PROPERTY(QString avatarUrl READ avatarUrl WRITE setAvatarUrl NOTIFY inputsChanged)
    Q_PROPERTY(QString roomId READ roomId WRITE setRoomId NOTIFY inputsChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool metadataLoading READ metadataLoading NOTIFY changed)
    Q_PROPERTY(bool blocked READ blocked NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool inactive READ inactive NOTIFY changed)
    // Availability.Status of the account.
    Q_PROPERTY(int availability READ availability NOTIFY changed)
    Q_PROPERTY(bool isSelf READ isSelf NOTIFY changed)
    Q_PROPERTY(QString shownName READ shownName NOTIFY changed)
    Q_PROPERTY(QString shownAvatarUrl READ shownAvatarUrl NOTIFY changed)
    // Presence.Kind, and the last activity of an offline user.
    Q_PROPERTY(int presenceKind READ presenceKind NOTIFY changed)
    Q_PROPERTY(QDateTime lastActive READ lastActive NOTIFY changed)
    // The shared groups in order: roomId, title.
    Q_PROPERTY(QVariantList sharedGroups READ sharedGroups NOTIFY changed)
    // The information panel's rows and sections (ProfileInformation::toVariant).
    Q_PROPERTY(QVariantMap information READ information NOTIFY changed)
    Q_PROPERTY(QString encryptionText READ encryptionText NOTIFY changed)

public:
    explicit UserProfileController(QObject* parent = nullptr);
    UserProfileController(platform::ProviderContainer& providers, QObject* parent = nullptr);
    ~UserProfileController() override;

    QString userId() const { return userId_; }
    void setUserId(const QString& userId);
    QString displayName() const { return displayName_; }
    void setDisplayName(const QString& name);
    QString avatarUrl() const { return avatarUrl_; }
    void setAvatarUrl(const QString& url);
    QString roomId() const { return roomId_; }
    void setRoomId(const QString& roomId);

    bool loading() const { return loading_; }
    bool metadataLoading() const { return metadataLoading_; }
    bool blocked() const { return blocked_; }
    bool busy() const { return busy_; }
    bool inactive() const { return availability_ != core::PeerAvailabilityStatus::active; }
    int availability() const { return int(availability_); }
    bool isSelf() const;
    QString shownName() const;
    QString shownAvatarUrl() const;
    int presenceKind() const;
    QDateTime lastActive() const;
    QVariantList sharedGroups() const;
    QVariantMap information() const;
    QString encryptionText() const;

    Q_INVOKABLE void openDirectChat();
    Q_INVOKABLE void startCall(bool video);
    Q_INVOKABLE void toggleBlockUser();
    // Selects the group in the desktop frame and asks for its chat.
    Q_INVOKABLE void openSharedGroup(const QString& roomId);
    // Puts the user id on the clipboard and confirms it in the context's snack bar host.
    Q_INVOKABLE void copyMatrixId(QQuickItem* context) const;

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void inputsChanged();
    void changed();
    // tone as SnackBar.showTone takes it; "" is the plain look.
    void feedback(const QString& text, const QString& tone);
    void chatRequested(const QString& roomId);
    // roomId, calleeUserId, calleeName, calleeAvatarUrl, isVideo: the outgoing call page's properties.
    void callRequested(const QVariantMap& call);

private:
    struct LoadedProfile {
        QString userId;
        std::optional<QString> displayName;
        std::optional<QString> avatarUrl;
    };
    // What a load or an action captured before it waited.
    struct Owner {
        int generation = 0;
        QString userId;
        int peerRevision = 0;
        int presenceRevision = 0;
        platform::matrix::MatrixClient* client = nullptr;
    };

    Owner capture() const;
    // The load's guard: same load, user, both revisions and client.
    bool isCurrent(const Owner& owner) const;
    // An action's guard after its wait: same load, user and client.
    bool actsFor(const Owner& owner) const;
    platform::matrix::MatrixClient* safeRoomClient() const;
    void startLoad();
    void restart();
    void followPresence();
    core::PeerAvailabilityStatus availabilityInRoom() const;
    void selectInFrame(const QString& roomId);
    QCoro::Task<void> load(Owner owner);
    QCoro::Task<void> runDirectChat(Owner owner);
    QCoro::Task<void> runCall(Owner owner, QVariantMap call);
    QCoro::Task<void> runBlockToggle(QString userId, bool wasBlocked);
    void setBusy(bool busy);

    platform::ProviderContainer& providers_;
    std::vector<platform::Subscription> subscriptions_;
    platform::Subscription presenceSubscription_;
    std::optional<core::PresencePresentation> presence_;
    QString userId_;
    QString displayName_;
    QString avatarUrl_;
    QString roomId_;
    bool completed_ = false;

    std::optional<LoadedProfile> profile_;
    bool loading_ = true;
    bool metadataLoading_ = true;
    bool blocked_ = false;
    core::PeerAvailabilityStatus availability_ = core::PeerAvailabilityStatus::active;
    QMap<QString, QString> adminMetadata_;
    int loadGeneration_ = 0;
    int shownPeerRevision_ = 0;
    bool busy_ = false;
};

} // namespace tessaly::features::contacts
