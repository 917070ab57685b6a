#pragma once

#include <QCoroTask>
#include <QString>

namespace tessaly::core {

// Keeps what notifications need to open their room; old contexts are purged.
class NotificationContextWriter {
public:
    static constexpr qint64 kPurgeIntervalMs = 24LL * 60 * 60 * 1000;

    static NotificationContextWriter& instance();

    // At most once per 24 hours.
    QCoro::Task<void> purgeIfDue();
    // Forgets every context, for a cleared session or another active account.
    QCoro::Task<void> clearAll();
    // Forgets the context of a room the user left.
    QCoro::Task<void> removeRoom(QString roomId);
};

} // namespace tessaly::core
