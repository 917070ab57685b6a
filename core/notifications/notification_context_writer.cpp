#include "core/notifications/notification_context_writer.h"

#include "core/notifications/notification_context_store.h"
#include "core/services/app_log_service.h"
#include "platform/storage/preferences_store.h"

#include <QDateTime>

namespace tessaly::core {
namespace {

const QString kLastPurgeKey = QStringLiteral("veska_notification_context_last_purge_ms");

QString signatureOf(const NotificationRoomContext& context)
{
    return context.displayName + QChar(0) + context.avatarMxc.value_or(QString()) + QChar(0)
           + (context.isDirect ? QStringLiteral("true") : QStringLiteral("false"));
}

} // namespace

NotificationContextWriter::NotificationContextWriter(NotificationContextStore& store, std::function<qint64()> nowMs)
    : store_(store), nowMs_(std::move(nowMs))
{
    debounce_.setSingleShot(true);
    debounce_.setInterval(kDebounceMs);
    connect(&debounce_, &QTimer::timeout, this, [this] {
        firstRequest_.invalidate();
        flush();
    });
}

NotificationContextWriter& NotificationContextWriter::instance()
{
    static NotificationContextWriter writer(NotificationContextStore::instance(),
                                            [] { return QDateTime::currentMSecsSinceEpoch(); });
    return writer;
}

void NotificationContextWriter::scheduleWrite(std::vector<NotificationContextRoom> rooms)
{
    unwritten_ = std::move(rooms);
    if (!firstRequest_.isValid())
        firstRequest_.start();
    if (firstRequest_.elapsed() < kMaxDelayMs) {
        debounce_.start();
        return;
    }
    debounce_.stop();
    firstRequest_.invalidate();
    flush();
}

void NotificationContextWriter::flush()
{
    if (!unwritten_)
        return;
    const std::vector<NotificationContextRoom> rooms = std::move(*unwritten_);
    unwritten_.reset();
    firstRequest_.invalidate();
    const qint64 now = nowMs_();
    std::vector<NotificationRoomContext> changed;
    for (const NotificationContextRoom& room : rooms) {
        if (room.isSpace || room.displayName.trimmed().isEmpty())
            continue;
        NotificationRoomContext context{room.roomId, room.displayName, room.avatarMxc, room.isDirect, now};
        const QString signature = signatureOf(context);
        if (written_.value(room.roomId) == signature)
            continue;
        written_.insert(room.roomId, signature);
        changed.push_back(std::move(context));
    }
    if (changed.empty()) {
        Q_EMIT flushed(0);
        return;
    }
    QElapsedTimer took;
    took.start();
    store_.upsertAll(changed);
    if (const qint64 ms = took.elapsed(); ms >= 120)
        AppLogService::warn(QStringLiteral("Ghi cache ngữ cảnh chậm ") + QString::number(ms) + QStringLiteral("ms cho ")
                                + QString::number(changed.size()) + QStringLiteral(" phòng"),
                            QStringLiteral("PERF"));
    Q_EMIT flushed(static_cast<int>(changed.size()));
}

QCoro::Task<void> NotificationContextWriter::purgeIfDue()
{
    auto& prefs = platform::PreferencesStore::instance();
    const qint64 now = nowMs_();
    // A purge time up to a day ahead (a clock set back a little) waits until a
    // day after it; one further ahead would hold purging off for longer than
    // the interval, so it counts as due.
    if (const std::optional<qint64> last = prefs.getInt(kLastPurgeKey);
        last && *last > now - kPurgeIntervalMs && *last <= now + kPurgeIntervalMs)
        co_return;
    store_.purgeExpired(now);
    prefs.setInt(kLastPurgeKey, now);
    prefs.sync();
}

QCoro::Task<void> NotificationContextWriter::clearAll()
{
    debounce_.stop();
    unwritten_.reset();
    firstRequest_.invalidate();
    written_.clear();
    store_.clearAll();
    co_return;
}

QCoro::Task<void> NotificationContextWriter::removeRoom(QString roomId)
{
    written_.clear();
    store_.deleteRoom(roomId);
    co_return;
}

} // namespace tessaly::core
