#pragma once

#include "core/notifications/notification_room_context.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <optional>
#include <vector>

namespace tessaly::core {

class NotificationContextStore;

// One room of a published room list, as the context cache reads it.
struct NotificationContextRoom {
    QString roomId;
    QString displayName;
    std::optional<QString> avatarMxc;
    bool isDirect = false;
    bool isSpace = false;
};

// Mirrors the published room lists into the context cache: a burst is
// written 500 ms after its last list, at the latest 3 s after it began, and
// only rooms whose name, avatar or direct flag changed are written.
class NotificationContextWriter : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kPurgeIntervalMs = 24LL * 60 * 60 * 1000;
    static constexpr int kDebounceMs = 500;
    static constexpr qint64 kMaxDelayMs = 3'000;

    // nowMs: the wall clock, in milliseconds since the epoch.
    NotificationContextWriter(NotificationContextStore& store, std::function<qint64()> nowMs);
    static NotificationContextWriter& instance();

    void scheduleWrite(std::vector<NotificationContextRoom> rooms);
    // At most once per 24 hours.
    QCoro::Task<void> purgeIfDue();
    // Forgets every context, for a cleared session or another active account.
    QCoro::Task<void> clearAll();
    // Forgets the context of a room the user left.
    QCoro::Task<void> removeRoom(QString roomId);

Q_SIGNALS:
    // After each flush of a kept list, with the number of rooms written.
    void flushed(int written);

private:
    void flush();

    NotificationContextStore& store_;
    std::function<qint64()> nowMs_;
    QTimer debounce_;
    std::optional<std::vector<NotificationContextRoom>> unwritten_;
    QElapsedTimer firstRequest_;
    // Room id -> signature of the context last written.
    QHash<QString, QString> written_;
};

} // namespace tessaly::core
