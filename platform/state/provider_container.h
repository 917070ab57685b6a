#pragma once

#include "platform/state/observable.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace tessaly::platform {

class ProviderContainer;
class Ref;

// Kept: lives, once read, until the container ends. Auto-dispose: dropped
// once nothing listens any more, and built anew on the next read.
enum class Lifetime { kept, autoDispose };

// A named provider: how to create its state holder the first time it is read.
template <class Holder>
struct Provider {
    QString name;
    std::function<std::unique_ptr<Holder>(ProviderContainer&)> create;
    Lifetime lifetime = Lifetime::kept;
};

// One provider per argument, named after the family and the argument.
template <class Holder>
struct Family {
    QString name;
    std::function<std::unique_ptr<Holder>(const QString& argument)> create;
    Lifetime lifetime = Lifetime::kept;

    Provider<Holder> operator()(const QString& argument) const
    {
        return {name + u'(' + argument + u')',
                [make = create, argument](ProviderContainer&) { return make(argument); }, lifetime};
    }
};

// A holder whose value comes from what it reads. The container builds it on
// the first read, and again in place whenever a provider it watched changed
// or it invalidated itself.
class Buildable {
public:
    virtual ~Buildable() = default;
    virtual void build(Ref& ref) = 0;
};

// Keeps a provider alive and calls back on each of its changes; ends with
// this object.
class Subscription {
public:
    Subscription() = default;
    Subscription(Subscription&& other) noexcept;
    Subscription& operator=(Subscription&& other) noexcept;
    ~Subscription();

private:
    friend class ProviderContainer;
    Subscription(ProviderContainer& container, QString name, QMetaObject::Connection connection);
    void release();

    ProviderContainer* container_ = nullptr;
    QPointer<QObject> alive_;
    QString name_;
    QMetaObject::Connection connection_;
};

// Lazily creates and owns the state holders of the providers read from it.
// The root owns one; tests create their own, optionally with overrides.
class ProviderContainer {
public:
    ProviderContainer();
    ProviderContainer(const ProviderContainer&) = delete;
    ProviderContainer& operator=(const ProviderContainer&) = delete;
    ~ProviderContainer();

    // Reading does not keep an auto-dispose provider alive.
    template <class Holder>
    Holder& read(const Provider<Holder>& provider)
    {
        Entry& entry = ensure(provider.name, provider.lifetime, [&] { return provider.create(*this); });
        return static_cast<Holder&>(*entry.holder);
    }

    // onChange takes the holder.
    template <class Holder, class OnChange>
    [[nodiscard]] Subscription listen(const Provider<Holder>& provider, OnChange onChange)
    {
        Holder& holder = read(provider);
        return subscribe(provider.name, &holder, [&holder, onChange] { onChange(holder); });
    }

    // Uses the given holder instead of creating one; call it before the
    // provider is first read, since readers keep the holder they got.
    template <class Holder>
    void override(const Provider<Holder>& provider, std::unique_ptr<Holder> holder)
    {
        insert(provider.name, provider.lifetime, std::move(holder));
    }

    // A derived holder builds again in place, so whoever holds it keeps a
    // live holder; any other is dropped and created anew on the next read.
    void invalidate(const QString& name);

private:
    friend class Ref;
    friend class Subscription;

    struct Entry {
        QString name;
        Lifetime lifetime = Lifetime::kept;
        std::shared_ptr<Observable> holder;
        Buildable* buildable = nullptr;
        int listeners = 0;
        bool building = false;
        bool stale = false;
        // Receiver of this build's connections and deliveries: deleting it ends them.
        std::unique_ptr<QObject> scope;
        std::vector<QString> watched;
        std::vector<std::function<void()>> cleanups;
    };

    Entry& ensure(const QString& name, Lifetime lifetime, const std::function<std::unique_ptr<Observable>()>& make);
    Entry& insert(const QString& name, Lifetime lifetime, std::unique_ptr<Observable> holder);
    void build(Entry& entry);
    void endBuild(Entry& entry);
    void markStale(Entry& entry);
    void watch(Entry& dependent, const QString& name);
    void addListener(const QString& name);
    void removeListener(const QString& name);
    void disposeLater(const QString& name);
    void disposeIfUnused(const QString& name);
    Subscription subscribe(const QString& name, Observable* holder, std::function<void()> onChange);

    QHash<QString, std::shared_ptr<Entry>> entries_;
    // Context of deferred disposals; they end with the container.
    std::unique_ptr<QObject> context_;
    bool closing_ = false;
};

// What a derived holder builds with: the providers it watches, its
// clean-ups and its self-invalidation, all for the current build only.
class Ref {
public:
    Ref(ProviderContainer& container, ProviderContainer::Entry& entry) : container_(container), entry_(entry) {}

    // Reads the provider and builds this holder again on each of its changes.
    template <class Holder>
    Holder& watch(const Provider<Holder>& provider)
    {
        Holder& holder = container_.read(provider);
        container_.watch(entry_, provider.name);
        return holder;
    }

    template <class Holder>
    Holder& read(const Provider<Holder>& provider)
    {
        return container_.read(provider);
    }

    // Builds again on every emission of the signal.
    template <class Sender, class Signal>
    void invalidateOn(const Sender* sender, Signal signal)
    {
        QObject::connect(sender, signal, scope(), invalidator());
    }

    // Builds again on the emissions whose arguments the filter accepts.
    template <class Sender, class Signal, class Filter>
    void invalidateOn(const Sender* sender, Signal signal, Filter filter)
    {
        QObject::connect(sender, signal, scope(), [filter, invalidate = invalidator()](const auto&... arguments) {
            if (filter(arguments...))
                invalidate();
        });
    }

    // Marks this holder stale; safe to call for as long as scope() lives.
    std::function<void()> invalidator() const;
    // Runs when this build is replaced or the holder is disposed.
    void onDispose(std::function<void()> cleanup) { entry_.cleanups.push_back(std::move(cleanup)); }
    // Ends with this build: a receiver for connections and queued calls.
    QObject* scope() const { return entry_.scope.get(); }

private:
    ProviderContainer& container_;
    ProviderContainer::Entry& entry_;
};

} // namespace tessaly::platform
