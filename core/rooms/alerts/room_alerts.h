#pragma once

#include "core/rooms/alerts/message_alert_sources.h"
#include "core/rooms/alerts/message_alerts.h"
#include "core/rooms/alerts/remembered_keys.h"
#include "platform/matrix/room.h"
#include "platform/matrix/sync_changes.h"

#include <QCoroTask>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace tessaly::platform::matrix {
class MatrixClient;
}

namespace tessaly::core {

// What the alerts read of the session and the room service.
class RoomAlertSources {
public:
    virtual ~RoomAlertSources() = default;

    // None while not signed in.
    virtual platform::matrix::MatrixClient* client() = 0;
    // Throws MatrixServiceError "Matrix client not initialized" without a client.
    virtual platform::matrix::MatrixClient& requireClient() = 0;
    // Turns false once the account or its client changes after this call.
    virtual std::function<bool()> currentSessionCheck() = 0;
    // The rooms and events for the alerts of one sync, bound to the account
    // and client that the sync came from.
    virtual std::unique_ptr<MessageAlertSources> syncSources() = 0;
    virtual bool isMuted(const QString& roomId) = 0;
    virtual bool isSocialFeedRoom(const platform::matrix::Room& room) = 0;
    // The own profile's display name, trimmed; empty without one.
    virtual QString ownDisplayName() = 0;
    virtual QString mxcToHttpUrl(const std::optional<QString>& uri) = 0;
};

// The room service's alerts: the message alerts of every sync and the
// social network's alerts they hand on, each of those raised once.
class RoomAlerts {
public:
    explicit RoomAlerts(std::unique_ptr<RoomAlertSources> sources) : sources_(std::move(sources)) {}

    // Decides the alerts of the sync's new events without holding up the sync.
    void handleIncomingNotifications(const platform::matrix::SyncChanges& changes);
    // The banners leave out rooms whose push rule is do-not-notify.
    void installBannerMuteTest();
    // The stored event, else the server's, decrypted when the keys are at hand; none on any failure.
    QCoro::Task<std::optional<platform::matrix::StoredEvent>> lookupRoomEvent(QString roomId, QString eventId);
    // Started by the message alerts for the social network's events.
    // Never raises; decrypted: the readable copy of an encrypted event, when known.
    QCoro::Task<void> handleSocialEventNotification(platform::matrix::StoredEvent event, platform::matrix::Room room,
                                                    std::optional<platform::matrix::StoredEvent> decrypted);
    void reset();

private:
    QCoro::Task<void> raiseAlerts(platform::matrix::SyncChanges changes);

    std::unique_ptr<RoomAlertSources> sources_;
    MessageAlerts alerts_;
    RememberedKeys notifiedSocialKeys_{500};
};

} // namespace tessaly::core
