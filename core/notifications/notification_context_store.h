#pragma once

#include "core/notifications/notification_room_context.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tessaly::platform {
class SqliteDatabase;
}

namespace tessaly::core {

// "veska_notification_context.db": the rooms' names and avatars for
// notifications raised without the Matrix client. No operation throws.
class NotificationContextStore {
public:
    explicit NotificationContextStore(std::function<QString()> documentsFolder);
    ~NotificationContextStore();
    static NotificationContextStore& instance();

    void upsertAll(const std::vector<NotificationRoomContext>& contexts);
    std::optional<NotificationRoomContext> readFresh(const QString& roomId, qint64 nowMs);
    void deleteRoom(const QString& roomId);
    void clearAll();
    // The number of rows older than 30 days that were deleted.
    int purgeExpired(qint64 nowMs);

private:
    platform::SqliteDatabase* open();

    std::function<QString()> documentsFolder_;
    std::unique_ptr<platform::SqliteDatabase> db_;
};

} // namespace tessaly::core
