#pragma once

#include "core/ai/ai_config_notifier.h"
#include "core/ai/ai_usage_notifier.h"
#include "platform/state/observable.h"
#include "platform/state/provider_container.h"

#include <memory>

namespace tessaly::core {

// The signed-in user's AI configuration; a new notifier for every user id,
// so no account ever sees the configuration of the one before.
class AIConfigState : public platform::ObservableValue<AIConfig>, public platform::Buildable {
public:
    void build(platform::Ref& ref) override;
    // The current user's; updates go through it.
    AIConfigNotifier& notifier() const { return *notifier_; }

private:
    std::shared_ptr<AIConfigNotifier> notifier_;
};

// The signed-in user's usage events; none while they load.
class AIUsageState : public platform::ObservableValue<std::optional<QList<AIUsageEvent>>>, public platform::Buildable {
public:
    void build(platform::Ref& ref) override;
    AIUsageNotifier& notifier() const { return *notifier_; }

private:
    std::shared_ptr<AIUsageNotifier> notifier_;
};

extern const platform::Provider<AIConfigState> aiConfigProvider;
extern const platform::Provider<AIUsageState> aiUsageProvider;

} // namespace tessaly::core
