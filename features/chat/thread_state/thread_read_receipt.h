#pragma once

#include <QDateTime>
#include <QString>

namespace tessaly::features::chat {

// The user's own read receipt in one thread: the event it points at and when.
struct ThreadReadReceipt {
    QString eventId;
    QDateTime timestamp;

    bool operator==(const ThreadReadReceipt&) const = default;
    // For logs.
    QString toString() const;
};

} // namespace tessaly::features::chat
