/*
 * Builds, for the user id it watches, the notifier behind the AI configuration state and the one
 * behind the usage state; the providers create the state objects and build() supplies their
 * notifiers.
 */
#include "core/providers/ai_providers.h"

#include "core/providers/followed_notifier.h"
#include "core/providers/session_providers.h"

namespace tessaly::core {

void AIConfigState::build(platform::Ref& ref)
{
    // notifier() dereferences this pointer, so it must not be called before build() has run.
    notifier_ = followNotifier(*this, ref, std::make_shared<AIConfigNotifier>(ref.watch(currentUserIdProvider).value()));
}

void AIUsageState::build(platform::Ref& ref)
{
    notifier_ = followNotifier(*this, ref, std::make_shared<AIUsageNotifier>(ref.watch(currentUserIdProvider).value()));
}

const platform::Provider<AIConfigState> aiConfigProvider{
    QStringLiteral("aiConfigProvider"),
    [](platform::ProviderContainer&) { return std::make_unique<AIConfigState>(); }};

const platform::Provider<AIUsageState> aiUsageProvider{
    QStringLiteral("aiUsageProvider"),
    [](platform::ProviderContainer&) { return std::make_unique<AIUsageState>(); }};

} // namespace tessaly::core
