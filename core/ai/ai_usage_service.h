#pragma once

#include "core/ai/ai_usage_event.h"
#include "core/utils/async_mutex.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QStringList>
#include <functional>

namespace tessaly::core {

// Each user's log of AI requests on this device, in the preferences store,
// at most 90 days and 5,000 events. Every write of every user runs on one
// chain, so two requests that end together never lose an event.
class AIUsageService : public QObject {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    static constexpr int kMaxEvents = 5000;
    static constexpr qint64 kMaxAgeSeconds = 90LL * 24 * 60 * 60;

    explicit AIUsageService(Clock clock = &QDateTime::currentDateTime, QObject* parent = nullptr);

    static AIUsageService& instance();
    // "veska_ai_usage_v1_" and the AI user key of the id.
    static QString storageKeyFor(const QString& userId);

    // Queued at once; callers need not await it, and it never fails.
    QCoro::Task<void> record(QString userId, AIUsageEvent event);
    // After every write queued before it; empty when nothing can be read.
    QCoro::Task<QList<AIUsageEvent>> load(QString userId);
    // Queued; a failed removal reaches the caller.
    QCoro::Task<void> clear(QString userId);

Q_SIGNALS:
    // The user id whose log was just written or removed; delivered from the
    // event loop.
    void changes(const QString& userId);

private:
    // A user's log as read: its events and each one's stored text.
    struct StoredLog {
        QList<AIUsageEvent> events;
        QStringList entries;
    };

    StoredLog readStored(const QString& userId);
    StoredLog parseStored(const QString& text) const;
    void announce(const QString& userId);

    Clock clock_;
    AsyncMutex writeChain_;
    // The last log read or written and its text, so that recording into an
    // unchanged log neither parses nor rewrites every event again.
    QString cachedUser_;
    QString cachedText_;
    StoredLog cachedLog_;
};

} // namespace tessaly::core
