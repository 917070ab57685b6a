/*
 * Packs the app's view providers into one AiViewConfig, whose functions look the configuration up
 * at each call instead of keeping a copy.
 */
#include "features/ai/providers/ai_view_config.h"

#include "core/providers/ai_providers.h"
#include "features/ai/providers/ai_session_providers.h"
#include "platform/state/view_providers.h"

#include <qcorosignal.h>

namespace tessaly::features::ai {

AiViewConfig AiViewConfig::fromViewProviders(const char* user)
{
    platform::ProviderContainer* providers = platform::viewProviders();
    // qFatal ends the program, so the pointer is valid from here on.
    if (!providers)
        qFatal("%s: the app installs its view providers before views are built", user);
    auto& state = providers->read(core::aiConfigProvider);
    return AiViewConfig{
        .config = [providers] { return providers->read(core::aiConfigProvider).value(); },
        .loaded = [providers]() -> QCoro::Task<void> {
            core::AIConfigNotifier& notifier = providers->read(core::aiConfigProvider).notifier();
            // The signal is awaited only if loading is still under way; one emitted earlier would
            // not be seen by a later wait.
            if (!notifier.isLoaded())
                co_await qCoro(&notifier, &core::AIConfigNotifier::loaded);
        },
        .client = providers->read(directAiClientProvider).value(),
        .configState = &state,
    };
}

} // namespace tessaly::features::ai
