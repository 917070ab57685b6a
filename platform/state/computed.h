/*
 * Derives a value from other providers. The container calls build() with a Ref, compute_ reads or
 * watches through it, and set() emits changed() when the result differs, so a rebuild that gives
 * an equal value stops there. T therefore needs operator== and a default value to start from.
 */
#pragma once

#include "platform/state/observable.h"
#include "platform/state/provider_container.h"

#include <functional>
#include <memory>

namespace tessaly::platform {

// A plain derived value: computed from what it watches, announced only
// when it differs from the previous one (identity for pointers).
template <class T>
class Computed : public ObservableValue<T>, public Buildable {
public:
    using Compute = std::function<T(Ref&)>;

    explicit Computed(Compute compute) : compute_(std::move(compute)) {}

    void build(Ref& ref) override { this->set(compute_(ref)); }

private:
    Compute compute_;
};

template <class T>
Provider<Computed<T>> computed(QString name, std::function<T(Ref&)> compute, Lifetime lifetime = Lifetime::kept)
{
    return {std::move(name),
            [compute = std::move(compute)](ProviderContainer&) { return std::make_unique<Computed<T>>(compute); },
            lifetime};
}

template <class T>
Family<Computed<T>> computedFamily(QString name, std::function<T(Ref&, const QString&)> compute,
                                   Lifetime lifetime = Lifetime::kept)
{
    return {std::move(name),
            [compute = std::move(compute)](const QString& argument) {
                // The argument is copied into the closure because the holder builds again long
                // after this call has returned.
                return std::make_unique<Computed<T>>([compute, argument](Ref& ref) { return compute(ref, argument); });
            },
            lifetime};
}

} // namespace tessaly::platform
