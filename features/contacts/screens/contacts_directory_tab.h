#pragma once

#include "core/rooms/people/users/contact_entry.h"
#include "features/contacts/screens/contacts_filter_memo.h"
#include "platform/state/provider_container.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <optional>

namespace tessaly::features::contacts {

class ContactsScreenController;

class MatrixDirectorySearchNotifier;

// The company directory tab: the known colleagues matching the tab's
// query in the tab's order, then the homeserver's user directory.
class ContactsDirectoryTab : public QObject {
    Q_OBJECT
    // "loading", "data" or "error", as the company directory is.
    Q_PROPERTY(QString status READ status NOTIFY rowsChanged)
    // The list's rows by "kind": header (title), known and suggested
    // (userId, displayName, avatarUrl, inactive), serverRow (enabled),
    // searching, limited, noMatch and searchFailed (text).
    Q_PROPERTY(QVariantList items READ items NOTIFY rowsChanged)
    Q_PROPERTY(int contactCount READ contactCount NOTIFY rowsChanged)

public:
    explicit ContactsDirectoryTab(ContactsScreenController& screen);
    ~ContactsDirectoryTab() override;

    QString status() const { return status_; }
    QVariantList items() const { return items_; }
    int contactCount() const { return contactCount_; }

    // Builds the company directory again.
    Q_INVOKABLE void reload();
    // Searches the homeserver for the tab's query; not waited for.
    Q_INVOKABLE void searchServer();
    // Repeats the query of the last search.
    Q_INVOKABLE void retryServer();

    static QVariantMap personRow(QStringView kind, const core::ContactEntry& entry);

Q_SIGNALS:
    void rowsChanged();

private:
    void rebuild();
    void followSearch();
    QList<core::ContactEntry> ordered(const QList<core::ContactEntry>& known);

    ContactsScreenController& screen_;
    platform::Subscription known_;
    platform::Subscription rooms_;
    platform::Subscription mode_;
    platform::Subscription searchHolder_;
    std::shared_ptr<MatrixDirectorySearchNotifier> search_;
    QMetaObject::Connection searchChanges_;
    FilterMemo<QList<core::ContactEntry>, QList<core::ContactEntry>> memo_;
    OnlineFirstFollower<QList<core::ContactEntry>> onlineFirst_;
    QString status_;
    QVariantList items_;
    int contactCount_ = 0;
};

} // namespace tessaly::features::contacts
