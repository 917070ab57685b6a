/*
 * Builds the directory tab's rows from the known contacts, the sort mode, the tab's query and the
 * homeserver search. A change in any of these followed sources ends in one full rebuild, which
 * replaces the whole list and emits rowsChanged. Filtering goes through a memo whose result
 * instance also identifies the online-first stream, so the two must be used together. Server
 * searches are started here, but their outcome comes back through the search holder's changed
 * signal, not from the started coroutine.
 */
#include "features/contacts/screens/contacts_directory_tab.h"

#include "core/providers/session_providers.h"
#include "features/contacts/models/contact_list_order.h"
#include "features/contacts/providers/contact_list_provider.h"
#include "features/contacts/providers/contact_sort_notifier.h"
#include "features/contacts/providers/matrix_directory_search_notifier.h"
#include "features/contacts/screens/contacts_directory_search_rows.h"
#include "features/contacts/screens/contacts_list_rows.h"
#include "features/contacts/screens/contacts_screen_controller.h"

namespace tessaly::features::contacts {
namespace {

using namespace Qt::StringLiterals;

// Index of this tab's query in the screen controller; it has to agree with the controller's tab
// numbering.
constexpr int kContactsTab = 1;

} // namespace

ContactsDirectoryTab::ContactsDirectoryTab(ContactsScreenController& screen) : QObject(&screen), screen_(screen)
{
    known_ = screen_.providers().listen(core::knownContactsProvider, [this](auto&) { rebuild(); });
    rooms_ = screen_.providers().listen(core::roomListStreamProvider, [this](auto&) { rebuild(); });
    mode_ = screen_.providers().listen(contactSortModeProvider(ContactsTab::contacts), [this](auto&) { rebuild(); });
    searchHolder_ = screen_.providers().listen(matrixDirectorySearchProvider, [this](auto&) { followSearch(); });
    connect(&screen_, &ContactsScreenController::queriesChanged, this, &ContactsDirectoryTab::rebuild);
    // Runs last because it both attaches to the current search holder and does the first rebuild,
    // so the rows exist when the constructor returns.
    followSearch();
}

ContactsDirectoryTab::~ContactsDirectoryTab()
{
    // The holder is shared and may outlive this tab. QObject would drop the connection only after
    // this class's members are gone, so it is cut here while they still exist.
    QObject::disconnect(searchChanges_);
}

// A new session brings a new holder, whose state starts empty.
void ContactsDirectoryTab::followSearch()
{
    std::shared_ptr<MatrixDirectorySearchNotifier> search = screen_.providers().read(matrixDirectorySearchProvider).value();
    // An unchanged holder keeps its connection. For a new one the old connection is cut first,
    // otherwise changes of the earlier session's search would still rebuild this tab.
    if (search != search_) {
        QObject::disconnect(searchChanges_);
        search_ = std::move(search);
        if (search_)
            searchChanges_ = connect(search_.get(), &platform::Observable::changed, this, &ContactsDirectoryTab::rebuild);
    }
    rebuild();
}

void ContactsDirectoryTab::searchServer()
{
    // The holder and the query are parameters, not captures: parameters are copied into the
    // coroutine and survive its suspension, while the temporary lambda and its captures would be
    // gone. The search therefore stays alive even if the tab or the session's holder goes away
    // meanwhile.
    if (search_)
        [](std::shared_ptr<MatrixDirectorySearchNotifier> search, QString query) -> QCoro::Task<void> {
            co_await search->search(query);
        }(search_, screen_.queryFor(kContactsTab));
}

void ContactsDirectoryTab::retryServer()
{
    // Passes the holder as a parameter for the same lifetime reason as searchServer().
    if (search_)
        [](std::shared_ptr<MatrixDirectorySearchNotifier> search) -> QCoro::Task<void> {
            co_await search->retry();
        }(search_);
}

// Used for known and suggested people alike, so both kinds carry the same fields. A missing avatar
// becomes an empty string.
QVariantMap ContactsDirectoryTab::personRow(QStringView kind, const core::ContactEntry& entry)
{
    return row(kind, {{u"userId"_s, entry.userId},
                      {u"displayName"_s, entry.displayName},
                      {u"avatarUrl"_s, entry.avatarUrl.value_or(QString())},
                      {u"inactive"_s, entry.isInactive}});
}

void ContactsDirectoryTab::reload()
{
    // Does not touch the rows itself; they change when a followed provider next notifies.
    screen_.providers().invalidate(core::companyDirectoryProvider.name);
}

void ContactsDirectoryTab::rebuild()
{
    const auto& known = screen_.providers().read(core::knownContactsProvider).value();
    status_ = asyncStatus(known);
    items_.clear();
    contactCount_ = 0;
    if (known.hasData()) {
        // The count is taken after filtering: with 3 of 10 contacts matching, the title reads
        // "Danh bạ (3)", and the search rows get 3 shown and 10 known.
        const QList<core::ContactEntry> entries = ordered(*known.value);
        contactCount_ = int(entries.size());
        items_ << row(u"header", {{u"title"_s, u"Danh bạ ("_s + QString::number(contactCount_) + u')'}});
        for (const core::ContactEntry& entry : entries)
            items_ << personRow(u"known", entry);
        items_ << directorySearchRows(screen_.queryFor(kContactsTab).trimmed(), entries.size(), known.value->size(),
                                      search_ ? search_->value() : MatrixDirectorySearchState());
    }
    Q_EMIT rowsChanged();
}

QList<core::ContactEntry> ContactsDirectoryTab::ordered(const QList<core::ContactEntry>& known)
{
    // The memo returns the same pointer while contacts and query are equal. The follower compares
    // pointers, so a fresh copy on each rebuild would restart the stream, drop its latest value
    // and never settle.
    const auto filtered = memo_.get(known, screen_.queryFor(kContactsTab), filterContacts);
    const ContactSortMode mode = screen_.providers().read(contactSortModeProvider(ContactsTab::contacts)).value();
    PresenceSnapshot snapshot;
    // Holds presence only for filtered contacts that have a cached value; the others are simply
    // absent from the snapshot.
    if (core::MatrixPresenceRepository* presence = screen_.providers().read(core::matrixPresenceRepositoryProvider).value())
        for (const core::ContactEntry& entry : *filtered)
            if (const auto cached = presence->cached(entry.userId))
                snapshot.insert(entry.userId, *cached);
    if (mode == ContactSortMode::onlineFirst) {
        onlineFirst_.follow(screen_.providers(), filtered, debouncedOnlineFirstContactsProvider, [this] { rebuild(); });
        // The stream's first value comes a turn later: our own sort until then.
        return onlineFirst_.latest() ? *onlineFirst_.latest() : sortContacts(*filtered, mode, snapshot);
    }
    // A null list ends the subscription and forgets its value, so a late online-first result
    // cannot trigger a rebuild in another mode.
    onlineFirst_.follow(screen_.providers(), nullptr, debouncedOnlineFirstContactsProvider, [this] { rebuild(); });
    // These rooms serve the sorting, not the display, so they are not narrowed by the tab's query.
    // Until the room list has data the sort runs with none.
    std::vector<core::RoomInfo> direct;
    const auto& rooms = screen_.providers().read(core::roomListStreamProvider).value();
    if (rooms.hasData())
        direct = filterDirectRooms(*rooms.value, QString());
    return sortContacts(*filtered, mode, snapshot, direct);
}


} // namespace tessaly::features::contacts
