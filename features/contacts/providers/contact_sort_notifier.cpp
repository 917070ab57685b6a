/*
 * Holds one tab's sort mode, adopts the stored one after loading and writes the user's choices
 * back one at a time. set() publishes a choice and leaves it in pending_, which
 * persistPendingModes() drains; choices made during a running write share its completion through
 * flush_. The coroutines are static and hold a QPointer and their own reference to the store, so a
 * write under way can finish after the notifier is gone.
 */
#include "features/contacts/providers/contact_sort_notifier.h"

#include "core/services/app_log_service.h"
#include "core/utils/shared_completion.h"

namespace tessaly::features::contacts {

ContactSortNotifier::ContactSortNotifier(ContactsTab tab, std::shared_ptr<ContactSortPreferenceStore> store)
    : ObservableValue(defaultSortMode(tab)), tab_(tab), store_(std::move(store))
{
}

ContactSortNotifier::~ContactSortNotifier() = default;

QCoro::Task<void> ContactSortNotifier::load()
{
    // changes_ is passed by value, as the count before the read. If it was 0 and the user then
    // chooses, it becomes 1, the two differ and the stored mode is ignored.
    return adoptStored(this, store_, tab_, changes_);
}

QCoro::Task<void> ContactSortNotifier::adoptStored(QPointer<ContactSortNotifier> self,
                                                   std::shared_ptr<ContactSortPreferenceStore> store, ContactsTab tab,
                                                   int changes)
{
    const ContactSortMode stored = co_await store->read(tab);
    // A choice made while reading wins over the stored value.
    if (self && self->changes_ == changes)
        self->ObservableValue::set(stored);
}

QCoro::Task<void> ContactSortNotifier::set(ContactSortMode mode)
{
    // A refused mode leaves changes_ alone, so a load still under way can adopt the stored mode.
    if (!offersSortMode(tab_, mode))
        return []() -> QCoro::Task<void> { co_return; }();
    ++changes_;
    ObservableValue::set(mode);
    // This replaces a choice not yet written: if A is being written when B and then C are chosen,
    // the store gets A and C.
    pending_ = mode;
    return flushWrites();
}

QCoro::Task<void> ContactSortNotifier::flushWrites()
{
    // The flush may end before it returns, clearing flush_.
    std::shared_ptr<core::SharedCompletion> running = flush_;
    if (!running) {
        // flush_ must be set before the coroutine starts, because it runs at once up to its first
        // suspension and compares flush_ with done when it ends.
        running = flush_ = std::make_shared<core::SharedCompletion>();
        persistPendingModes(this, store_, tab_, running);
    }
    return core::SharedCompletion::wait(running);
}

QCoro::Task<void> ContactSortNotifier::persistPendingModes(QPointer<ContactSortNotifier> self,
                                                           std::shared_ptr<ContactSortPreferenceStore> store,
                                                           ContactsTab tab,
                                                           std::shared_ptr<core::SharedCompletion> done)
{
    std::exception_ptr failure;
    try {
        // self is tested again after each write, as the notifier may have been destroyed during
        // the wait.
        while (self && self->pending_) {
            // Emptying pending_ before the write lets the next loop test recognise a choice made
            // meanwhile.
            const ContactSortMode mode = *std::exchange(self->pending_, std::nullopt);
            co_await store->write(tab, mode);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // Cleared before complete(), so a waiter that resumes and chooses again starts a new flush
    // instead of joining the finished one.
    if (self && self->flush_ == done)
        self->flush_.reset();
    done->complete(failure);
}

const platform::Provider<platform::Computed<std::shared_ptr<ContactSortStorage>>> contactSortStorageProvider =
    platform::computed<std::shared_ptr<ContactSortStorage>>(
        QStringLiteral("contactSortStorage"), [](platform::Ref&) -> std::shared_ptr<ContactSortStorage> {
            return std::make_shared<PreferencesContactSortStorage>();
        });

platform::Provider<ContactSortNotifier> contactSortModeProvider(ContactsTab tab)
{
    return {QStringLiteral("contactSortModeProvider(") + contactsTabName(tab) + u')',
            [tab](platform::ProviderContainer& container) {
                auto store =
                    std::make_shared<ContactSortPreferenceStore>(container.read(contactSortStorageProvider).value());
                auto notifier = std::make_unique<ContactSortNotifier>(tab, std::move(store));
                // A failed read leaves the default; nothing waits for the load.
                [](QCoro::Task<void> loading) -> QCoro::Task<void> {
                    try {
                        // The task is a coroutine parameter, not a capture, so it lives in the
                        // coroutine's frame after the temporary lambda is gone.
                        co_await std::move(loading);
                    } catch (const std::exception& error) {
                        core::AppLogService::warn(QStringLiteral("Contact sort mode not read: ") +
                                                  QString::fromUtf8(error.what()));
                    }
                }(notifier->load());
                return notifier;
            },
            platform::Lifetime::kept};
}

} // namespace tessaly::features::contacts
