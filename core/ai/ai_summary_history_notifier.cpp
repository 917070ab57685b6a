/*
 * Mirrors one user's stored summaries into an observable value. The constructor subscribes to the
 * service's change signal and starts a first load; each later signal for the same user starts
 * another, and reload publishes the result. Removing and clearing only go to the service, whose
 * signal then brings the new state back.
 */
#include "core/ai/ai_summary_history_notifier.h"

#include "core/ai/ai_summary_history_service.h"
#include "core/services/guarded_zone.h"

#include <QPointer>

namespace tessaly::core {

AISummaryHistoryNotifier::AISummaryHistoryNotifier(std::optional<QString> userId, AISummaryHistoryService& service,
                                                   QObject* parent)
    : platform::ObservableValue<std::optional<QList<AISummaryRecord>>>(std::nullopt, parent),
      userId_(std::move(userId)),
      service_(service)
{
    // Returning before the connection is made also means the handler below can dereference userId_
    // unchecked.
    if (!userId_) {
        set(QList<AISummaryRecord>());
        return;
    }
    subscription_ = connect(&service_, &AISummaryHistoryService::changes, this, [this](const QString& changed) {
        if (changed == *userId_)
            spawn(reload());
    });
    spawn(reload());
}

AISummaryHistoryNotifier::AISummaryHistoryNotifier(std::optional<QString> userId, QObject* parent)
    : AISummaryHistoryNotifier(std::move(userId), AISummaryHistoryService::instance(), parent)
{
}

QCoro::Task<void> AISummaryHistoryNotifier::reload()
{
    if (!userId_)
        co_return;
    // The notifier may be destroyed while the load is suspended, so the guarded pointer is tested
    // before disposed_ or any other member is touched.
    const QPointer<AISummaryHistoryNotifier> self(this);
    QList<AISummaryRecord> records = co_await service_.load(*userId_);
    if (self && !disposed_)
        set(std::move(records));
}

QCoro::Task<void> AISummaryHistoryNotifier::remove(QString recordId)
{
    if (userId_)
        co_await service_.remove(*userId_, std::move(recordId));
}

QCoro::Task<void> AISummaryHistoryNotifier::clear()
{
    if (userId_)
        co_await service_.clear(*userId_);
}

void AISummaryHistoryNotifier::dispose()
{
    disconnect(subscription_);
    disposed_ = true;
}

} // namespace tessaly::core
