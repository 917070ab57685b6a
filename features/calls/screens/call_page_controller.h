#pragma once

#include "core/voip/veska_call_state.h"
#include "platform/state/provider_container.h"

#include <QObject>
#include <memory>

namespace tessaly::core {
class CallClock;
class CallManager;
} // namespace tessaly::core

namespace tessaly::features::calls {

// What every call page shares: the session's call manager, the page clock,
// the call state while the page is shown, and a close that happens once.
class CallPageController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool closed READ closed NOTIFY closeRequested)

public:
    CallPageController(platform::ProviderContainer& providers, QObject* parent);
    ~CallPageController() override;

    bool closed() const { return closed_; }

Q_SIGNALS:
    // The page is to go; emitted at most once.
    void closeRequested();

protected:
    // The manager of the current session, kept alive for the caller.
    std::shared_ptr<core::CallManager> manager() const;
    core::CallClock& clock() const { return *clock_; }
    void requestClose();
    // The page was replaced by the next one: nothing of it acts any more.
    void markGone() { closed_ = true; }
    // Each change of the call state while the page is shown.
    virtual void stateChanged(core::VeskaCallState state) = 0;

    platform::ProviderContainer& providers_;

private:
    std::shared_ptr<core::CallClock> clock_;
    platform::Subscription state_;
    bool closed_ = false;
};

// The state that ends the pages of a call that was answered or offered.
bool isCallOver(core::VeskaCallState state);

} // namespace tessaly::features::calls
