#pragma once

#include "core/rooms/alerts/message_alert_sources.h"
#include "core/rooms/alerts/remembered_keys.h"
#include "platform/matrix/sync_changes.h"

#include <QCoroTask>
#include <QDateTime>
#include <functional>

namespace tessaly::core {

// Decides from every sync which new invitations and messages alert the user,
// and raises the banner and the desktop notification of each. The first sync
// of an account, own events and events sent 45 s or more before the service
// started never alert, and no event alerts twice while it is remembered.
// Events of the social network are handed to the social alerts.
class MessageAlerts {
public:
    using Clock = std::function<QDateTime()>;
    // Ids of events (and "invite_" keys) remembered at most.
    static constexpr qsizetype kSeenBound = 2000;

    explicit MessageAlerts(Clock clock = &QDateTime::currentDateTime) : startedAt_(clock()) {}

    // Never throws; an event that fails ends only its own alert.
    QCoro::Task<void> handleSync(MessageAlertSources& sources, platform::matrix::SyncChanges changes);
    // The next account's first sync is absorbed again; the start time stays.
    void reset();

private:
    void absorbFirstSync(MessageAlertSources& sources, const platform::matrix::SyncChanges& changes);
    QCoro::Task<void> alertInvitation(MessageAlertSources& sources, QString ownUserId, QString roomId);
    // syncTimeline: the sync's events of the room, which outlive the call.
    QCoro::Task<void> handleEvent(MessageAlertSources& sources, QString ownUserId, QString roomId,
                                  platform::matrix::StoredEvent event,
                                  const std::vector<platform::matrix::StoredEvent>& syncTimeline);
    void alertMemberJoin(MessageAlertSources& sources, const QString& roomId, const AlertRoom& room,
                         const platform::matrix::StoredEvent& event,
                         const std::vector<platform::matrix::StoredEvent>& syncTimeline);
    QCoro::Task<void> alertMessage(MessageAlertSources& sources, QString ownUserId, QString roomId,
                                   std::optional<AlertRoom> room, platform::matrix::StoredEvent event,
                                   std::optional<platform::matrix::StoredEvent> looked);

    const QDateTime startedAt_;
    bool initialSyncHandled_ = false;
    RememberedKeys seen_{kSeenBound};
};

} // namespace tessaly::core
