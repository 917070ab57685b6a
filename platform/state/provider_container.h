#pragma once

#include "platform/state/observable.h"

#include <QHash>
#include <QString>
#include <functional>
#include <memory>

namespace tessaly::platform {

class ProviderContainer;

// A named provider: how to create its state holder the first time it is read.
template <class Holder>
struct Provider {
    QString name;
    std::function<std::unique_ptr<Holder>(ProviderContainer&)> create;
};

// Lazily creates and owns the state holders of the providers read from it.
// The root owns one; tests create their own, optionally with overrides.
class ProviderContainer {
public:
    ProviderContainer() = default;
    ProviderContainer(const ProviderContainer&) = delete;
    ProviderContainer& operator=(const ProviderContainer&) = delete;

    template <class Holder>
    Holder& read(const Provider<Holder>& provider)
    {
        auto it = holders_.find(provider.name);
        if (it == holders_.end())
            it = holders_.insert(provider.name, std::shared_ptr<Observable>(provider.create(*this)));
        return static_cast<Holder&>(*it.value());
    }

    // Uses the given holder instead of creating one; call it before the
    // provider is first read, since readers keep the holder they got.
    template <class Holder>
    void override(const Provider<Holder>& provider, std::unique_ptr<Holder> holder)
    {
        holders_.insert(provider.name, std::shared_ptr<Observable>(std::move(holder)));
    }

    // Drops the holder; the next read creates it anew.
    void invalidate(const QString& name) { holders_.remove(name); }

private:
    QHash<QString, std::shared_ptr<Observable>> holders_;
};

} // namespace tessaly::platform
