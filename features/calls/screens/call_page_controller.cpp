/*
 * Ties a page to the call state: changes reach stateChanged until closed_ is set by requestClose
 * or markGone. The clock is fetched once at construction, while the manager is read anew at each
 * use.
 */
#include "call_page_controller.h"

#include "call_page_clock.h"
#include "core/providers/call_providers.h"

namespace tessaly::features::calls {

using core::VeskaCallState;

CallPageController::CallPageController(platform::ProviderContainer& providers, QObject* parent)
    : QObject(parent), providers_(providers), clock_(providers.read(callPageClockProvider).value())
{
    state_ = providers_.listen(core::callStateProvider, [this](auto& state) {
        if (!closed_)
            stateChanged(state.value());
    });
}

CallPageController::~CallPageController() = default;

std::shared_ptr<core::CallManager> CallPageController::manager() const
{
    return providers_.read(core::callManagerProvider).value();
}

void CallPageController::requestClose()
{
    if (closed_)
        return;
    // Set before the signal, so a handler that reads closed or asks to close again finds it done.
    closed_ = true;
    Q_EMIT closeRequested();
}

bool isCallOver(VeskaCallState state)
{
    return state == VeskaCallState::ended || state == VeskaCallState::rejected || state == VeskaCallState::idle;
}

} // namespace tessaly::features::calls
