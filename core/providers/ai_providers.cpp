#include "core/providers/ai_providers.h"

#include "core/providers/session_providers.h"

namespace tessaly::core {
namespace {

// Builds the holder's notifier for the current user and mirrors its state.
template <class State, class Notifier>
std::shared_ptr<Notifier> followNotifier(State& state, platform::Ref& ref)
{
    auto notifier = std::make_shared<Notifier>(ref.watch(currentUserIdProvider).value());
    ref.onDispose([notifier] { notifier->dispose(); });
    QObject::connect(notifier.get(), &platform::Observable::changed, ref.scope(),
                     [&state, source = notifier.get()] { state.set(source->value()); });
    state.set(notifier->value());
    return notifier;
}

} // namespace

void AIConfigState::build(platform::Ref& ref)
{
    notifier_ = followNotifier<AIConfigState, AIConfigNotifier>(*this, ref);
}

void AIUsageState::build(platform::Ref& ref)
{
    notifier_ = followNotifier<AIUsageState, AIUsageNotifier>(*this, ref);
}

const platform::Provider<AIConfigState> aiConfigProvider{
    QStringLiteral("aiConfigProvider"),
    [](platform::ProviderContainer&) { return std::make_unique<AIConfigState>(); }};

const platform::Provider<AIUsageState> aiUsageProvider{
    QStringLiteral("aiUsageProvider"),
    [](platform::ProviderContainer&) { return std::make_unique<AIUsageState>(); }};

} // namespace tessaly::core
