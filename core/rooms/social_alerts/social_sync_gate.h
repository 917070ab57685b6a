#pragma once

#include "core/rooms/social_alerts/remembered_keys.h"
#include "platform/matrix/sync_changes.h"

#include <QDateTime>
#include <QString>
#include <vector>

namespace tessaly::core {

// The timeline events of a sync that may alert: none of the first sync that
// carries joined rooms, none of the user's own, none sent 45 s or more before
// the service started, and each event once.
class SocialSyncGate {
public:
    explicit SocialSyncGate(QDateTime serviceStartedAt) : limitMs_(serviceStartedAt.toMSecsSinceEpoch() - 45'000) {}

    struct Candidate {
        QString roomId;
        platform::matrix::StoredEvent event;
    };
    std::vector<Candidate> admit(const platform::matrix::SyncChanges& changes, const QString& ownUserId);
    // The next account's first sync is absorbed again; the start time stays.
    void reset();

private:
    qint64 limitMs_;
    bool initialSyncHandled_ = false;
    RememberedKeys seen_{2000};
};

} // namespace tessaly::core
