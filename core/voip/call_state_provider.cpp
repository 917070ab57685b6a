/*
 * Defines the shared call state, which starts out idle, and a flag computed by watching it, so
 * that writers set the state alone and the flag follows.
 */
#include "core/voip/call_state_provider.h"

namespace tessaly::core {

const platform::Provider<platform::ObservableValue<VeskaCallState>> callStateProvider{
    QStringLiteral("callStateProvider"), [](platform::ProviderContainer&) {
        return std::make_unique<platform::ObservableValue<VeskaCallState>>(VeskaCallState::idle);
    }};

const platform::Provider<platform::Computed<bool>> isInCallProvider =
    platform::computed<bool>(QStringLiteral("isInCallProvider"), [](platform::Ref& ref) {
        return ref.watch(callStateProvider).value() != VeskaCallState::idle;
    });

} // namespace tessaly::core
