#pragma once

#include "platform/state/observable.h"
#include "platform/state/provider_container.h"

#include <memory>
#include <type_traits>
#include <utility>

namespace tessaly::core {

// Mirrors the notifier's value into the holder for as long as this build
// lasts, and disposes the notifier when the build is replaced.
template <class State, class Notifier>
std::shared_ptr<Notifier> followNotifier(State& state, platform::Ref& ref, std::shared_ptr<Notifier> notifier)
{
    ref.onDispose([notifier] { notifier->dispose(); });
    QObject::connect(notifier.get(), &platform::Observable::changed, ref.scope(),
                     [&state, source = notifier.get()] { state.set(source->value()); });
    state.set(notifier->value());
    return notifier;
}

// A holder over a notifier made anew at every build, e.g. for each user.
template <class Notifier>
class FollowedNotifier
    : public platform::ObservableValue<std::decay_t<decltype(std::declval<const Notifier&>().value())>>,
      public platform::Buildable {
public:
    Notifier& notifier() const { return *notifier_; }

protected:
    void follow(platform::Ref& ref, std::shared_ptr<Notifier> notifier)
    {
        notifier_ = followNotifier(*this, ref, std::move(notifier));
    }

private:
    std::shared_ptr<Notifier> notifier_;
};

} // namespace tessaly::core
