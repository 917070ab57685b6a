/*
 * Publishes one user's AI configuration: construction starts the load, whose result replaces the
 * default value, and updates are shown first and saved afterwards.
 */
#include "core/ai/ai_config_notifier.h"

#include "core/ai/ai_config_service.h"
#include "core/services/guarded_zone.h"

#include <QPointer>

namespace tessaly::core {

AIConfigNotifier::AIConfigNotifier(std::optional<QString> userId, AIConfigService& service, QObject* parent)
    : platform::ObservableValue<AIConfig>(AIConfig(), parent), userId_(std::move(userId)), service_(service)
{
    spawn(init());
}

AIConfigNotifier::AIConfigNotifier(std::optional<QString> userId, QObject* parent)
    : AIConfigNotifier(std::move(userId), AIConfigService::instance(), parent)
{
}

QCoro::Task<void> AIConfigNotifier::init()
{
    // The notifier may be destroyed while the load is pending, so no member is touched after the
    // await until this is checked.
    const QPointer<AIConfigNotifier> self(this);
    const AIConfig config = co_await service_.loadConfig(userId_);
    if (!self)
        co_return;
    if (!disposed_)
        set(config);
    // Runs after dispose() too, which holds back just the value.
    isLoaded_ = true;
    Q_EMIT loaded();
}

QCoro::Task<void> AIConfigNotifier::updateConfig(AIConfig config)
{
    set(config);
    co_await service_.saveConfig(std::move(config), userId_);
}

} // namespace tessaly::core
