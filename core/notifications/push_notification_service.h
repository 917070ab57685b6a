#pragma once

#include "core/notifications/notification_payload.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSize>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace tessaly::plugins {
class FirebaseCorePlugin;
}
namespace tessaly::platform::matrix {
class MatrixClient;
}

namespace tessaly::core {

enum class PushServiceState { uninitialized, initializing, ready, error };
enum class MatrixPusherRegistrationState { idle, waitingForClient, waitingForToken, registering, registered, failed };

class NotificationSession;
class SystemNotificationService;
struct SystemNotificationResponse;

// One card the rest of the system decided on.
struct EventNotificationRequest {
    QString body;
    QString title;
    QString eventId;
    QString roomId;
    // Replaces the card of that id (the media refresh).
    std::optional<int> id;
    QString roomName;
    QString senderId;
    QString senderName;
    std::optional<QString> senderAvatarMxc;
    std::optional<QDateTime> receivedAt;
    // The account the card belongs to.
    QString targetUserId;
    // An encoded navigation payload.
    QString payload;
    QString route;
    bool isSocialNotification = false;
    QString socialPostId;
    QString socialCommentId;
    QString socialKind;
    // Replaces a summary or an earlier card: no sound.
    bool isPromoted = false;
    // The same card again with its picture.
    bool isMediaRefresh = false;
};

// The notification pipeline's main-context service: push registration, the
// desktop cards of room events, their withdrawal, and what the user does
// with a card (taps and actions).
class PushNotificationService : public QObject {
    Q_OBJECT
public:
    static constexpr int kDedupSeconds = 15;
    static constexpr int kEventsPerRoom = 50;
    static constexpr int kIndexedRooms = 30;

    PushNotificationService();
    ~PushNotificationService() override;
    static PushNotificationService& instance();

    void setMessagingPlugin(plugins::FirebaseCorePlugin* plugin) { messaging_ = plugin; }
    // The session, rooms and router the cards act on; none drops actions.
    // Also what the cards' pictures are fetched through.
    void setSession(NotificationSession* session);
    // Where the cards go; the desktop's notification server by default.
    void setSystemNotifications(std::unique_ptr<SystemNotificationService> system);

    // Single-flight: callers during a start wait for that one.
    QCoro::Task<void> initialize();
    QCoro::Task<bool> requestPermission();
    QCoro::Task<bool> areNotificationsEnabled();
    QCoro::Task<std::optional<QString>> getToken();
    QCoro::Task<void> cancelBackgroundSummaryOnResume();

    // The homeserver pusher for this device; needs a messaging token.
    QCoro::Task<void> registerMatrixPusher(platform::matrix::MatrixClient* clientOverride);
    QCoro::Task<void> unregisterMatrixPusher(platform::matrix::MatrixClient* client);
    // Forgets the pictures of that account's cards, or of all.
    void clearConversationHistory(const std::optional<QString>& userId);
    MatrixPusherRegistrationState pusherState() const { return pusherState_; }
    PushServiceState state() const { return state_; }

    // --- cards of room events
    // True when handed to the desktop's service.
    QCoro::Task<bool> showNotification(EventNotificationRequest request);
    // Withdraws the card of that event; without a room, the room that alerted it.
    void cancelForEvent(const QString& eventId, const std::optional<QString>& roomId = std::nullopt);
    // Withdraws every card shown for the room.
    void cancelForRoom(const QString& roomId);

    // --- taps and actions
    void handlePayloadTap(const QString& payloadText);
    void handleNotificationResponse(const SystemNotificationResponse& response);
    // Runs a navigation kept while the window could not take it.
    void checkPendingNavigation();
    const std::optional<QString>& pendingNavigationPayload() const { return pendingNavigation_; }

    // Forgets which cards were shown (the duplicate filter, the withdrawal index); for tests.
    void forgetShownForTesting()
    {
        recentShows_.clear();
        indexedRooms_.clear();
        roomEvents_.clear();
    }

    // The in-app banner's tap and the card's tap share the layout rule.
    static bool isDesktopLayout(int width, int height);
    void setWindowSizeSource(std::function<QSize()> size) { windowSize_ = std::move(size); }

Q_SIGNALS:
    void stateChanged(tessaly::core::PushServiceState state);
    void pusherStateChanged(tessaly::core::MatrixPusherRegistrationState state);
    void tapped(const tessaly::core::NotificationPayload& payload);

private:
    QCoro::Task<void> startUp();
    void setState(PushServiceState state);
    void setPusherState(MatrixPusherRegistrationState state);
    bool messagingAvailable() const;
    SystemNotificationService& system();
    // Initialises the desktop's service once; a failure leaves later cards to fail.
    void ensureSystem();

    bool isDuplicate(const QString& key, bool mediaRefresh);
    void rememberForWithdrawal(const QString& roomId, const QString& eventId);
    QCoro::Task<void> refreshWithMediaWhenReady(EventNotificationRequest request, int id);
    void withdraw(const QString& eventId, const std::optional<QString>& roomId);

    QCoro::Task<void> processTap(NotificationPayload payload);
    // A social payload without a route gets the post, comment or profile its event stands for.
    QCoro::Task<NotificationPayload> withSocialRoute(NotificationPayload payload);
    QCoro::Task<void> executeAction(std::optional<QString> actionId, QString input, NotificationPayload payload);
    // The card's answer on the social network; false for an answer it leaves to the chat's rules.
    QCoro::Task<bool> executeSocialAction(QString action, QString text, NotificationPayload payload);
    QCoro::Task<bool> actAsTarget(const QString& targetUserId, const QString& what);
    void performNavigation(const NotificationPayload& payload);
    bool socialRoom(const QString& roomId) const;

    std::unique_ptr<SystemNotificationService> system_;
    bool systemReady_ = false;
    NotificationSession* session_ = nullptr;
    plugins::FirebaseCorePlugin* messaging_ = nullptr;
    std::optional<QString> token_;
    PushServiceState state_ = PushServiceState::uninitialized;
    MatrixPusherRegistrationState pusherState_ = MatrixPusherRegistrationState::idle;
    std::function<QSize()> windowSize_;

    std::optional<QString> pendingNavigation_;
    // Dedup key -> when it was shown.
    QHash<QString, QDateTime> recentShows_;
    // Room -> the events that alerted, for withdrawal; rooms in insertion order.
    QStringList indexedRooms_;
    QHash<QString, QStringList> roomEvents_;
    QSet<QString> mediaWaits_;
};

} // namespace tessaly::core
