/*
 * Stores each user's usage log as one JSON array in the preferences and keeps the last log read or
 * written in memory. record(), load() and clear() queue on writeChain_, so one read-modify-write
 * is never interleaved with another. A log is held as two parallel lists, the events and their
 * serialized text, which have to stay equal in length and order. Successful writes end in an
 * announcement to listeners.
 */
#include "core/ai/ai_usage_service.h"

#include "core/ai/ai_diagnostics.h"
#include "core/ai/ai_user_key.h"
#include "core/utils/debug_console.h"
#include "platform/storage/preferences_store.h"

#include <exception>
#include <stdexcept>

namespace tessaly::core {
namespace {

// A failed sync becomes an exception: record() logs it, while clear() passes it on to its caller.
void writeUsagePreferences()
{
    if (!platform::PreferencesStore::instance().sync())
        throw std::runtime_error("AI usage: preferences file not writable");
}

} // namespace

AIUsageService::AIUsageService(Clock clock, QObject* parent) : QObject(parent), clock_(std::move(clock)) {}

AIUsageService& AIUsageService::instance()
{
    static AIUsageService* service = new AIUsageService();
    return *service;
}

QString AIUsageService::storageKeyFor(const QString& userId)
{
    return QStringLiteral("veska_ai_usage_v1_") + aiUserKey(userId);
}

QCoro::Task<void> AIUsageService::record(QString userId, AIUsageEvent event)
{
    const AsyncMutex::Lock turn = co_await writeChain_.lock();
    try {
        StoredLog stored = readStored(userId);
        // Serialized first, because the next line moves the event away.
        stored.entries.append(QString::fromStdString(event.toJson().dump()));
        stored.events.append(std::move(event));
        const QDateTime cutoff = clock_().addSecs(-kMaxAgeSeconds);
        StoredLog log;
        log.events.reserve(stored.events.size());
        log.entries.reserve(stored.entries.size());
        for (qsizetype i = 0; i < stored.events.size(); ++i) {
            if (stored.events[i].at >= cutoff) {
                log.events.append(std::move(stored.events[i]));
                log.entries.append(std::move(stored.entries[i]));
            }
        }
        if (log.events.size() > kMaxEvents) {
            // Drops from the front, where the entries recorded first are: three over the limit
            // removes the first three.
            const qsizetype excess = log.events.size() - kMaxEvents;
            log.events.remove(0, excess);
            log.entries.remove(0, excess);
        }
        const QString text = u'[' + log.entries.join(u',') + u']';
        platform::PreferencesStore::instance().setString(storageKeyFor(userId), text);
        writeUsagePreferences();
        // Reached only after a successful write; the next readStored() for this user then finds
        // the same text and needs no parse.
        cachedUser_ = userId;
        cachedText_ = text;
        cachedLog_ = std::move(log);
        announce(userId);
    } catch (...) {
        debugConsole(QStringLiteral("⚠️ AIUsageService: không ghi được sự kiện: ") + aiErrorText(std::current_exception()));
    }
}

QCoro::Task<QList<AIUsageEvent>> AIUsageService::load(QString userId)
{
    {
        // Every write queued before has settled once this turn comes.
        const AsyncMutex::Lock turn = co_await writeChain_.lock();
    }
    // Nothing suspends from here on, so the lock need not be held while reading.
    co_return readStored(userId).events;
}

QCoro::Task<void> AIUsageService::clear(QString userId)
{
    const AsyncMutex::Lock turn = co_await writeChain_.lock();
    // The cached log can stay as it is, because readStored() does not use it for an empty text.
    platform::PreferencesStore::instance().remove(storageKeyFor(userId));
    writeUsagePreferences();
    announce(userId);
}

AIUsageService::StoredLog AIUsageService::readStored(const QString& userId)
{
    const QString text = platform::PreferencesStore::instance().getString(storageKeyFor(userId)).value_or(QString());
    // The text is compared too, so a log changed in the store since the last read is parsed anew.
    if (userId == cachedUser_ && text == cachedText_ && !text.isEmpty())
        return cachedLog_;
    StoredLog log = parseStored(text);
    cachedUser_ = userId;
    cachedText_ = text;
    cachedLog_ = log;
    return log;
}

AIUsageService::StoredLog AIUsageService::parseStored(const QString& text) const
{
    StoredLog log;
    if (text.isEmpty())
        return log;
    try {
        const ModelJson stored = ModelJson::parse(text.toStdString());
        if (!stored.is_array())
            return log;
        log.events.reserve(qsizetype(stored.size()));
        log.entries.reserve(qsizetype(stored.size()));
        for (const ModelJson& entry : stored) {
            if (std::optional<AIUsageEvent> event = AIUsageEvent::tryParse(entry)) {
                log.entries.append(QString::fromStdString(event->toJson().dump()));
                log.events.append(std::move(*event));
            }
        }
    } catch (...) {
        debugConsole(QStringLiteral("⚠️ AIUsageService: không đọc được nhật ký: ") + aiErrorText(std::current_exception()));
        // Drops whatever was read before the exception, so both lists are empty together.
        log = StoredLog();
    }
    return log;
}

void AIUsageService::announce(const QString& userId)
{
    // Queued, so listeners run from the event loop and not inside the caller, which still holds
    // the write lock.
    QMetaObject::invokeMethod(this, [this, userId] { Q_EMIT changes(userId); }, Qt::QueuedConnection);
}

} // namespace tessaly::core
