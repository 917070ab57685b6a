#pragma once

#include "features/contacts/models/contact_sort_mode.h"

#include <QCoroTask>
#include <QString>
#include <memory>
#include <optional>

namespace tessaly::features::contacts {

// The device's preferences as the sort modes reach them; tests hold back
// or fail the writes.
class ContactSortStorage {
public:
    virtual ~ContactSortStorage() = default;
    // Sees what was written elsewhere since start-up.
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<void> write(QString key, QString value) = 0;
};

// The app's preferences file; raises when it cannot be read or written.
class PreferencesContactSortStorage : public ContactSortStorage {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, QString value) override;
};

// One mode per tab under "contacts_sort_<tab>", shared by every account of
// the device; a mode the tab does not offer is never stored or read back.
class ContactSortPreferenceStore {
public:
    explicit ContactSortPreferenceStore(std::shared_ptr<ContactSortStorage> storage);

    static QString keyFor(ContactsTab tab);
    // The tab's default for a missing, unknown or not offered value.
    QCoro::Task<ContactSortMode> read(ContactsTab tab);
    QCoro::Task<void> write(ContactsTab tab, ContactSortMode mode);

private:
    std::shared_ptr<ContactSortStorage> storage_;
};

} // namespace tessaly::features::contacts
