/*
 * Holds the state the contacts tabs share and passes user actions on to the providers. Tabs read
 * their query through queryFor() and refresh on queriesChanged, so the controller never builds
 * rows itself. It follows the known contacts and the current presence repository to keep the total
 * and online counts, and clears the selection when a profile or presence revision changes. Opening
 * a chat is asynchronous and ends in either chatOpened or failed, provided the controller still
 * exists.
 */
#include "features/contacts/screens/contacts_screen_controller.h"

#include "core/matrix/matrix_service_error.h"
#include "core/providers/session_providers.h"
#include "core/utils/room_route_path.h"
#include "features/contacts/screens/contacts_direct_tab.h"
#include "features/contacts/screens/contacts_directory_tab.h"
#include "features/contacts/screens/contacts_groups_tab.h"
#include "platform/state/view_providers.h"
#include "shared/widgets/feedback/shown_error.h"

namespace tessaly::features::contacts {

// Dereferences the view providers at once, so they must be set before this constructor runs.
ContactsScreenController::ContactsScreenController(QObject* parent)
    : ContactsScreenController(*platform::viewProviders(), parent)
{
}

ContactsScreenController::ContactsScreenController(platform::ProviderContainer& providers, QObject* parent)
    : QObject(parent), providers_(providers)
{
    // A profile of an earlier login never stays in the pane.
    profileRevision_ = providers_.listen(core::directPeerProfileRevisionProvider, [this](auto&) { clearSelection(); });
    presenceRevision_ = providers_.listen(core::matrixPresenceRevisionProvider, [this](auto&) { clearSelection(); });
    presenceRepository_ = providers_.listen(core::matrixPresenceRepositoryProvider, [this](auto&) { followPresence(); });
    knownContacts_ = providers_.listen(core::knownContactsProvider, [this](auto&) { recount(); });
    followPresence();
    // The tabs come last because their constructors already use this object: they subscribe
    // through providers() and read their queries with queryFor().
    direct_ = new ContactsDirectTab(*this);
    directory_ = new ContactsDirectoryTab(*this);
    groups_ = new ContactsGroupsTab(*this);
}

ContactsScreenController::~ContactsScreenController()
{
    // Cuts the repository's signal before the members that recount() uses are destroyed; QObject's
    // own cleanup comes later.
    QObject::disconnect(presenceChanges_);
}

void ContactsScreenController::setCurrentTab(int tab)
{
    // Tabs outside 0 to 2 are ignored, so -1 or 3 changes nothing. setSearchText() relies on this,
    // as it indexes the queries with the current tab unchecked.
    if (tab == currentTab_ || tab < 0 || tab >= kTabCount)
        return;
    currentTab_ = tab;
    Q_EMIT currentTabChanged();
    // searchText depends on the current tab but notifies through queriesChanged; without this
    // signal the field would keep showing the previous tab's query.
    Q_EMIT queriesChanged();
}

void ContactsScreenController::setTabSwitching(bool switching)
{
    if (switching == tabSwitching_)
        return;
    tabSwitching_ = switching;
    Q_EMIT tabSwitchingChanged();
}

void ContactsScreenController::setWide(bool wide)
{
    if (wide == wide_)
        return;
    wide_ = wide;
    Q_EMIT wideChanged();
}

void ContactsScreenController::setSearchText(const QString& text)
{
    // An unchanged text emits nothing, which spares the tabs a needless rebuild.
    if (queries_[currentTab_] == text)
        return;
    queries_[currentTab_] = text;
    Q_EMIT queriesChanged();
}

QString ContactsScreenController::queryFor(int tab) const
{
    return tab >= 0 && tab < kTabCount ? queries_[tab] : QString();
}

void ContactsScreenController::clearUserSearch()
{
    providers_.read(core::userSearchProvider).clear();
}

void ContactsScreenController::select(const QString& userId, const QString& displayName, const QString& avatarUrl,
                                      const QString& roomId)
{
    // All four fields are set before the single signal, so a listener never sees one person's id
    // with another's name.
    selectedUserId_ = userId;
    selectedDisplayName_ = displayName;
    selectedAvatarUrl_ = avatarUrl;
    selectedRoomId_ = roomId;
    Q_EMIT selectionChanged();
}

void ContactsScreenController::clearSelection()
{
    // Revision changes call this even with nothing selected; returning early avoids an empty
    // selectionChanged.
    if (selectedUserId_.isEmpty() && selectedDisplayName_.isEmpty() && selectedAvatarUrl_.isEmpty()
        && selectedRoomId_.isEmpty())
        return;
    select({}, {}, {}, {});
}

void ContactsScreenController::startChat(const QString& userId)
{
    core::MatrixRoomService* service = providers_.read(core::matrixRoomServiceProvider).value();
    // The coroutine gets guarded pointers as parameters because the controller or the service may
    // be destroyed while it waits. That is why self is tested again after the wait and in the
    // error path, before any signal is emitted.
    [](QPointer<ContactsScreenController> self, QPointer<core::MatrixRoomService> service,
       QString userId) -> QCoro::Task<void> {
        try {
            // Thrown inside the try block, so a missing service reaches the user through the same
            // failed signal as a failed room creation.
            if (!service)
                throw core::MatrixServiceError(QStringLiteral("Matrix client not initialized"));
            const QString roomId = co_await service->createDM(userId);
            if (self)
                Q_EMIT self->chatOpened(core::roomRoutePath(roomId));
        } catch (const std::exception&) {
            if (self)
                Q_EMIT self->failed(QStringLiteral("Lỗi: ") + widgets::shownError(std::current_exception()));
        }
    }(this, service, userId);
}

void ContactsScreenController::prefetchVisible(const QString& userId, int tab, bool inactive)
{
    if (inactive || userId.isEmpty())
        return;
    // Rows of a hidden tab, or rows passing by during a tab change, ask for nothing, which keeps
    // requests to what the user actually sees.
    if (tab != currentTab_ || tabSwitching_)
        return;
    // A cheap shape test for a Matrix user id: it must start with "@" and contain ":", so "@an" is
    // rejected.
    if (!userId.startsWith(u'@') || !userId.contains(u':'))
        return;
    if (core::MatrixPresenceRepository* repository = providers_.read(core::matrixPresenceRepositoryProvider).value())
        repository->prefetch(userId);
}

void ContactsScreenController::reloadRooms()
{
    providers_.invalidate(core::roomListStreamProvider.name);
}

void ContactsScreenController::followPresence()
{
    core::MatrixPresenceRepository* repository = providers_.read(core::matrixPresenceRepositoryProvider).value();
    // Reconnects only when the repository was replaced, cutting the old connection first so that a
    // superseded repository no longer triggers recounts.
    if (repository != repository_) {
        QObject::disconnect(presenceChanges_);
        repository_ = repository;
        if (repository)
            presenceChanges_ = connect(repository, &core::MatrixPresenceRepository::changes, this,
                                       &ContactsScreenController::recount);
    }
    // Needed on replacement too: the new repository may have other cached presence, and with none
    // the online count falls to 0.
    recount();
}

void ContactsScreenController::recount()
{
    // Counts from scratch, using cached presence only. With 5 known contacts, 3 of them cached and
    // 2 of those online, the result is 5 and 2; an uncached contact counts as not online. Without
    // contact data both are 0.
    const auto& known = providers_.read(core::knownContactsProvider).value();
    int total = 0;
    int online = 0;
    if (known.hasData()) {
        total = int(known.value->size());
        if (repository_)
            for (const core::ContactEntry& entry : *known.value) {
                const auto presence = repository_->cached(entry.userId);
                if (presence && presence->kind == core::PresenceKind::online)
                    ++online;
            }
    }
    // Many presence changes leave both totals equal, for example one contact leaving as another
    // arrives; those emit no signal.
    if (total == knownCount_ && online == onlineCount_)
        return;
    knownCount_ = total;
    onlineCount_ = online;
    Q_EMIT countsChanged();
}

} // namespace tessaly::features::contacts
