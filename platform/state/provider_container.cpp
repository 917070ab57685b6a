/*
 * Creates state holders on first read, keeps them by name, and builds derived ones again when
 * something they watched changes. watch() connects the watched holder's changed() to markStale(),
 * which runs build() at once or, inside a running build, asks for another pass. endBuild() undoes
 * what one build set up and gives back its listener counts. A count that reaches zero on an
 * auto-dispose entry queues a check on context_, so disposal needs a running event loop.
 */
#include "platform/state/provider_container.h"


namespace tessaly::platform {

Subscription::Subscription(ProviderContainer& container, QString name, QMetaObject::Connection connection)
    : container_(&container), alive_(container.context_.get()), name_(std::move(name)),
      connection_(std::move(connection))
{
}

Subscription::Subscription(Subscription&& other) noexcept
    : container_(std::exchange(other.container_, nullptr)), alive_(std::move(other.alive_)),
      name_(std::move(other.name_)), connection_(std::move(other.connection_))
{
}

Subscription& Subscription::operator=(Subscription&& other) noexcept
{
    if (this != &other) {
        release();
        container_ = std::exchange(other.container_, nullptr);
        alive_ = std::move(other.alive_);
        name_ = std::move(other.name_);
        connection_ = std::move(other.connection_);
    }
    return *this;
}

Subscription::~Subscription()
{
    release();
}

void Subscription::release()
{
    if (!container_)
        return;
    QObject::disconnect(connection_);
    // alive_ turns null when the container's context_ is destroyed, so a subscription that
    // outlives the container leaves container_ untouched.
    if (alive_)
        container_->removeListener(name_);
    container_ = nullptr;
}

ProviderContainer::ProviderContainer() : context_(std::make_unique<QObject>()) {}

ProviderContainer::~ProviderContainer()
{
    // Nothing builds again while the holders go.
    closing_ = true;
    // All builds end while every entry is still in the map, so clean-ups can look up other
    // holders. Disposals queued here die with context_.
    for (const auto& entry : std::as_const(entries_))
        endBuild(*entry);
    entries_.clear();
}

ProviderContainer::Entry& ProviderContainer::ensure(const QString& name, Lifetime lifetime,
                                                    const std::function<std::unique_ptr<Observable>()>& make)
{
    if (const auto it = entries_.constFind(name); it != entries_.constEnd())
        return **it;
    Entry& entry = insert(name, lifetime, make());
    // A read alone keeps nothing alive.
    if (lifetime == Lifetime::autoDispose)
        disposeLater(name);
    return entry;
}

ProviderContainer::Entry& ProviderContainer::insert(const QString& name, Lifetime lifetime,
                                                    std::unique_ptr<Observable> holder)
{
    auto entry = std::make_shared<Entry>();
    entry->name = name;
    entry->lifetime = lifetime;
    // Taken before the move below, which leaves holder null. The result is null for a plain
    // holder, which is then not built.
    entry->buildable = dynamic_cast<Buildable*>(holder.get());
    entry->holder = std::move(holder);
    // In place first: dependents of a replaced holder read this one when it goes.
    std::shared_ptr<Entry> previous = entries_.take(name);
    entries_.insert(name, entry);
    if (previous) {
        // Listeners are counted by name, so the new entry inherits them. With one dependent it
        // starts at 1; the old holder's end makes that dependent build again, which takes the
        // count to 0 and back to 1.
        entry->listeners = previous->listeners;
        endBuild(*previous);
        previous.reset();
    }
    if (entry->buildable)
        build(*entry);
    return *entry;
}

void ProviderContainer::build(Entry& entry)
{
    // Keeps the entry while its build runs, even if it is dropped meanwhile.
    const std::shared_ptr<Entry> keep = entries_.value(entry.name);
    // A change during the build sets stale and leads to another pass here instead of a nested
    // build. The loop ends with the first pass during which nothing marked the entry stale.
    do {
        entry.stale = false;
        endBuild(entry);
        entry.scope = std::make_unique<QObject>();
        entry.building = true;
        Ref ref(*this, entry);
        try {
            entry.buildable->build(ref);
        } catch (...) {
            // Left set, this flag would make markStale() wait for a pass that never comes, and
            // disposeIfUnused() would keep the entry.
            entry.building = false;
            throw;
        }
        entry.building = false;
    } while (entry.stale && !closing_);
}

void ProviderContainer::endBuild(Entry& entry)
{
    // The connections go first, so signals sent by the clean-ups cannot start a build through
    // them. The lists are emptied before use, so a nested call finds nothing to repeat. Clean-ups
    // run newest first.
    entry.scope.reset();
    auto cleanups = std::exchange(entry.cleanups, {});
    for (auto it = cleanups.rbegin(); it != cleanups.rend(); ++it)
        (*it)();
    for (const QString& name : std::exchange(entry.watched, {}))
        removeListener(name);
}

void ProviderContainer::markStale(Entry& entry)
{
    if (closing_)
        return;
    if (entry.building) {
        entry.stale = true;
        return;
    }
    build(entry);
}

void ProviderContainer::watch(Entry& dependent, const QString& name)
{
    const auto it = entries_.constFind(name);
    if (it == entries_.constEnd())
        return;
    addListener(name);
    // Recorded once per call: watching a name twice counts two listeners, and endBuild() takes
    // both back.
    dependent.watched.push_back(name);
    Observable* holder = (*it)->holder.get();
    // A plain pointer is enough, since the receiver is the entry's own scope and the connections
    // end with it.
    Entry* self = &dependent;
    // A dropped holder goes with its entry; the dependent then reads the new one.
    QObject::connect(holder, &Observable::changed, dependent.scope.get(), [this, self] { markStale(*self); });
    QObject::connect(holder, &QObject::destroyed, dependent.scope.get(), [this, self] { markStale(*self); });
}

void ProviderContainer::addListener(const QString& name)
{
    if (const auto it = entries_.constFind(name); it != entries_.constEnd())
        ++(*it)->listeners;
}

void ProviderContainer::removeListener(const QString& name)
{
    const auto it = entries_.constFind(name);
    // The count drops inside this test, for kept providers too; the later conditions only decide
    // whether disposal follows.
    if (it == entries_.constEnd() || --(*it)->listeners > 0 || (*it)->lifetime != Lifetime::autoDispose)
        return;
    // Later, so that a rebuild that watches it again keeps it.
    disposeLater(name);
}

void ProviderContainer::disposeLater(const QString& name)
{
    // Captures the name, not the entry, which may be replaced or gone by the time the call runs.
    QMetaObject::invokeMethod(context_.get(), [this, name] { disposeIfUnused(name); }, Qt::QueuedConnection);
}

void ProviderContainer::disposeIfUnused(const QString& name)
{
    const auto it = entries_.constFind(name);
    if (it == entries_.constEnd() || (*it)->listeners > 0 || (*it)->building)
        return;
    const std::shared_ptr<Entry> entry = entries_.take(name);
    endBuild(*entry);
}

void ProviderContainer::invalidate(const QString& name)
{
    const auto it = entries_.constFind(name);
    if (it == entries_.constEnd())
        return;
    if ((*it)->buildable) {
        markStale(**it);
        return;
    }
    // Out of the map first: the holder dies when this function returns, its dependents build
    // again, and their read must create a new one.
    const std::shared_ptr<Entry> entry = entries_.take(name);
    endBuild(*entry);
}

Subscription ProviderContainer::subscribe(const QString& name, Observable* holder, std::function<void()> onChange)
{
    addListener(name);
    // The holder is also the receiver, so the callback ends with it even if the subscription lives
    // on.
    return Subscription(*this, name, QObject::connect(holder, &Observable::changed, holder, std::move(onChange)));
}

std::function<void()> Ref::invalidator() const
{
    // Captures the container and entry rather than this Ref, which lasts for a single pass of
    // build().
    return [container = &container_, entry = &entry_] { container->markStale(*entry); };
}

} // namespace tessaly::platform
