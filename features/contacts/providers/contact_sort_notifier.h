#pragma once

#include "features/contacts/models/contact_sort_mode.h"
#include "features/contacts/repositories/contact_sort_preference_store.h"
#include "platform/state/computed.h"
#include "platform/state/observable.h"

#include <QCoroTask>
#include <QPointer>
#include <memory>
#include <optional>

namespace tessaly::core {
class SharedCompletion;
}

namespace tessaly::features::contacts {

// One tab's sort mode: the default, then the stored mode once loaded unless
// the user chose first, then every accepted choice at once. Choices are
// stored one write at a time; those made while a write runs only replace
// the next one, so the last choice is the one kept.
class ContactSortNotifier : public platform::ObservableValue<ContactSortMode> {
public:
    ContactSortNotifier(ContactsTab tab, std::shared_ptr<ContactSortPreferenceStore> store);
    ~ContactSortNotifier() override;

    ContactsTab tab() const { return tab_; }
    // Raises what the store raised; the tab keeps its mode then.
    QCoro::Task<void> load();
    // Completes once the choice is stored, at once for a mode the tab does
    // not offer; raises a failed write (the choice stays adopted).
    QCoro::Task<void> set(ContactSortMode mode);

private:
    static QCoro::Task<void> adoptStored(QPointer<ContactSortNotifier> self,
                                         std::shared_ptr<ContactSortPreferenceStore> store, ContactsTab tab,
                                         int changes);
    static QCoro::Task<void> persistPendingModes(QPointer<ContactSortNotifier> self,
                                                 std::shared_ptr<ContactSortPreferenceStore> store, ContactsTab tab,
                                                 std::shared_ptr<core::SharedCompletion> done);
    QCoro::Task<void> flushWrites();

    ContactsTab tab_;
    std::shared_ptr<ContactSortPreferenceStore> store_;
    int changes_ = 0;
    std::optional<ContactSortMode> pending_;
    std::shared_ptr<core::SharedCompletion> flush_;
};

// Where the sort modes are stored; tests put their own storage in its place.
extern const platform::Provider<platform::Computed<std::shared_ptr<ContactSortStorage>>> contactSortStorageProvider;

// One holder per tab, kept for the process; building it starts its load.
platform::Provider<ContactSortNotifier> contactSortModeProvider(ContactsTab tab);

} // namespace tessaly::features::contacts
