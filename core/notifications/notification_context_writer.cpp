#include "core/notifications/notification_context_writer.h"

#include "platform/storage/preferences_store.h"

#include <QDateTime>

namespace tessaly::core {
namespace {
const QString kLastPurgeKey = QStringLiteral("veska_notification_context_last_purge_ms");
}

NotificationContextWriter& NotificationContextWriter::instance()
{
    static NotificationContextWriter writer;
    return writer;
}

QCoro::Task<void> NotificationContextWriter::purgeIfDue()
{
    auto& prefs = platform::PreferencesStore::instance();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const qint64 last = prefs.getInt(kLastPurgeKey).value_or(0);
    // A purge time in the future (clock set back) must not block purging.
    if (last <= now && now - last < kPurgeIntervalMs)
        co_return;
    // No context rows are kept yet; the notification pipeline adds its store.
    prefs.setInt(kLastPurgeKey, now);
    prefs.sync();
}

QCoro::Task<void> NotificationContextWriter::clearAll()
{
    co_return;
}

QCoro::Task<void> NotificationContextWriter::removeRoom(QString)
{
    co_return;
}

} // namespace tessaly::core
