#include "core/providers/call_providers.h"

#include "core/voip/call_clock.h"
#include "core/voip/call_kit_service.h"
#include "core/voip/matrix_call_signal_channel.h"
#include "core/voip/webrtc_service.h"
#include "platform/matrix/matrix_client.h"

namespace tessaly::core {

using platform::Ref;

const Derived<std::shared_ptr<CallManager>> callManagerProvider = platform::computed<std::shared_ptr<CallManager>>(
    QStringLiteral("callManagerProvider"), [](Ref& ref) {
        ref.watch(matrixSessionGenerationProvider);
        platform::matrix::MatrixClient* client = ref.watch(matrixServiceProvider).value()->clientOrNull();
        // A client that holds no session cannot signal: its manager refuses every start.
        std::unique_ptr<CallSignalChannel> channel;
        if (client && client->isLogged())
            channel = std::make_unique<MatrixCallSignalChannel>(*client);
        // Readers may still hold the manager while the event loop unwinds.
        std::shared_ptr<CallManager> manager(
            new CallManager(std::move(channel), WebRTCService::instance(), CallKitService::instance(),
                            CallClock::system()),
            [](CallManager* held) { held->deleteLater(); });
        ref.onDispose([manager] { manager->dispose(); });
        return manager;
    });

const Derived<VeskaCallState> callStateProvider =
    platform::computed<VeskaCallState>(QStringLiteral("callStateProvider"), [](Ref& ref) {
        const std::shared_ptr<CallManager> manager = ref.watch(callManagerProvider).value();
        ref.invalidateOn(manager.get(), &CallManager::changed);
        return manager->callState();
    });

const Derived<bool> isInCallProvider = platform::computed<bool>(QStringLiteral("isInCallProvider"), [](Ref& ref) {
    return ref.watch(callStateProvider).value() != VeskaCallState::idle;
});

const Derived<WebRTCService*> webrtcServiceProvider = platform::computed<WebRTCService*>(
    QStringLiteral("webrtcServiceProvider"), [](Ref&) { return &WebRTCService::instance(); });

} // namespace tessaly::core
