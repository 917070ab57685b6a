#pragma once

#include "core/rooms/sending/echo_first_send.h"
#include "core/rooms/sending/message_event_retry.h"
#include "core/rooms/sending/resend_backoff.h"
#include "core/rooms/sending/unconfirmed_sends.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <chrono>
#include <memory>

namespace tessaly::core {

// The room service's sends under way: at most one per room, until the
// server's answer, even after its caller got SEND_TIMEOUT.
struct RoomSends {
    QHash<QString, std::shared_ptr<EchoFirstSend>> inFlight;
    // Numbers the attempts in the debug lines.
    int sequence = 0;
    std::chrono::milliseconds expiry{30000};
    MessageEventRetry retries;
    // Every send until the server confirmed it, kept on the device.
    UnconfirmedSends records;
    // Rooms whose failed records are being resent by themselves.
    QSet<QString> resending;
    // Transaction ids of reactions on their way.
    QSet<QString> reacting;
    // Spaces the automatic resends of a record that keeps failing.
    ResendBackoff backoff;
    // A sync failed since the last one that came through.
    bool syncFailed = false;

    bool busy(const QString& roomId) const { return inFlight.contains(roomId); }
};

} // namespace tessaly::core
