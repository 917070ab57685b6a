/*
 * Keeps an observable copy of one user's usage log by reloading it from the service whenever the
 * service announces a change for that user.
 */
#include "core/ai/ai_usage_notifier.h"

#include "core/ai/ai_usage_service.h"
#include "core/services/guarded_zone.h"

#include <QPointer>

namespace tessaly::core {

AIUsageNotifier::AIUsageNotifier(std::optional<QString> userId, AIUsageService& service, QObject* parent)
    : platform::ObservableValue<std::optional<QList<AIUsageEvent>>>(std::nullopt, parent),
      userId_(std::move(userId)),
      service_(service)
{
    if (!userId_) {
        set(QList<AIUsageEvent>());
        return;
    }
    subscription_ = connect(&service_, &AIUsageService::changes, this, [this](const QString& changed) {
        if (changed == *userId_)
            spawn(reload());
    });
    // Runs after the subscription, so a change during this first load triggers another one.
    spawn(reload());
}

AIUsageNotifier::AIUsageNotifier(std::optional<QString> userId, QObject* parent)
    : AIUsageNotifier(std::move(userId), AIUsageService::instance(), parent)
{
}

QCoro::Task<void> AIUsageNotifier::reload()
{
    if (!userId_)
        co_return;
    // The object can be deleted while the load is suspended, so this guard is tested before
    // disposed_ is read.
    const QPointer<AIUsageNotifier> self(this);
    QList<AIUsageEvent> events = co_await service_.load(*userId_);
    if (self && !disposed_)
        set(std::move(events));
}

QCoro::Task<void> AIUsageNotifier::clear()
{
    if (userId_)
        co_await service_.clear(*userId_);
}

void AIUsageNotifier::dispose()
{
    disconnect(subscription_);
    // Disconnecting can't stop a load already under way; this flag makes it drop its result.
    disposed_ = true;
}

} // namespace tessaly::core
