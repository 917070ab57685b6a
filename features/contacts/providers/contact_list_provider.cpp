/*
 * Streams a contact or direct-room list with online users first and sorts it again once presence
 * changes settle. A provider built by perInstance() fetches the repository and the scheduler and
 * calls the matching debounced function, which collects the user ids to follow and a sorting
 * closure for followPresence(). From there a DebouncedPresence takes one snapshot at once and
 * another whenever its wait runs out, and each snapshot passes through the closure to the sink.
 */
#include "features/contacts/providers/contact_list_provider.h"

#include "core/providers/session_providers.h"
#include "core/rooms/people/presence/matrix_presence_repository.h"

#include <QPointer>
#include <QSet>

namespace tessaly::features::contacts {
namespace {

using core::ContactEntry;
using core::MatrixPresenceRepository;
using core::RoomInfo;

// Follows the presence of a fixed set of users and hands on a fresh
// snapshot of them once changes have paused for the quiet period.
class DebouncedPresence : public QObject {
public:
    using Yield = std::function<void(const PresenceSnapshot&)>;

    // The scope becomes the QObject parent, so deleting the scope also ends this object and its
    // connection to the repository.
    DebouncedPresence(MatrixPresenceRepository& presence, QSet<QString> tracked,
                      std::shared_ptr<ContactListScheduler> scheduler, Yield yield, QObject* scope)
        : QObject(scope), presence_(&presence), tracked_(std::move(tracked)), scheduler_(std::move(scheduler)),
          yield_(std::move(yield))
    {
        // Yielding here gives the stream its first value without waiting for a presence change. It
        // needs the members initialised above, since cached() reads both presence_ and tracked_.
        yield_(cached());
        connect(&presence, &MatrixPresenceRepository::changes, this, [this](const QString& userId) {
            if (tracked_.contains(userId))
                postpone();
        });
    }
    // Dropping the task handle would leave its callback scheduled, so it is cancelled explicitly.
    ~DebouncedPresence() override
    {
        if (pending_)
            pending_->cancel();
    }

private:
    // Each change starts the wait anew. With the 500 ms period, changes at 0, 300 and 600 ms lead
    // to a single yield at about 1100 ms.
    void postpone()
    {
        if (pending_)
            pending_->cancel();
        pending_ = scheduler_->schedule(kOnlineFirstQuietPeriod, [self = QPointer<DebouncedPresence>(this)] {
            if (!self)
                return;
            // Cleared before the yield: if the yield led to another postpone(), a reset afterwards
            // would throw away the handle of the newly scheduled task.
            self->pending_.reset();
            self->yield_(self->cached());
        });
    }

    PresenceSnapshot cached() const
    {
        PresenceSnapshot snapshot;
        if (!presence_)
            return snapshot;
        // Users with nothing cached are left out of the snapshot instead of getting a placeholder,
        // so the sort has to cope with absent ids.
        for (const QString& userId : tracked_) {
            if (auto presentation = presence_->cached(userId))
                snapshot.insert(userId, *presentation);
        }
        return snapshot;
    }

    QPointer<MatrixPresenceRepository> presence_;
    QSet<QString> tracked_;
    std::shared_ptr<ContactListScheduler> scheduler_;
    Yield yield_;
    std::unique_ptr<ContactListScheduledTask> pending_;
};

// Without a repository the list comes once, in name order, and the stream ends.
template <class List, class Sorted>
void followPresence(MatrixPresenceRepository* presence, QSet<QString> tracked, Sorted sorted,
                    std::shared_ptr<ContactListScheduler> scheduler, QObject* scope, platform::StreamSink<List> sink)
{
    if (!presence) {
        sink.add(sorted(PresenceSnapshot()));
        return;
    }
    // Nothing keeps the pointer because the scope owns the object as its parent. The closure holds
    // its own copies of sorted and sink, which therefore outlive this call.
    new DebouncedPresence(*presence, std::move(tracked), std::move(scheduler),
                          [sorted, sink](const PresenceSnapshot& snapshot) { sink.add(sorted(snapshot)); }, scope);
}

// One member per list instance; the member holds the list, so its address
// stays taken for as long as the member lives.
template <class List, class Shared, class Start>
platform::Provider<platform::StreamValue<List>> perInstance(const QString& family, Shared list, Start start)
{
    // The list's address in hexadecimal is part of the name: a list at 0x7f10 ends it in "(7f10)".
    // The same pointer therefore leads to the same member, while an equal list at another address
    // gets its own.
    return platform::streamProvider<List>(
        family + u'(' + QString::number(quintptr(list.get()), 16) + u')',
        [list, start](platform::Ref& ref, platform::StreamSink<List> sink) {
            start(ref.watch(core::matrixPresenceRepositoryProvider).value(), list,
                  ref.watch(contactListSchedulerProvider).value(), ref.scope(), sink);
        },
        platform::Lifetime::autoDispose);
}

} // namespace

void debouncedOnlineFirstContacts(MatrixPresenceRepository* presence, SharedContacts entries,
                                  std::shared_ptr<ContactListScheduler> scheduler, QObject* scope,
                                  platform::StreamSink<QList<ContactEntry>> sink)
{
    QSet<QString> tracked;
    for (const ContactEntry& entry : *entries)
        tracked.insert(entry.userId);
    // Capturing the shared pointer keeps the list alive for later sorts. Every sort starts from
    // the original order in *entries, not from the previously emitted one.
    const auto sorted = [entries](const PresenceSnapshot& snapshot) {
        return sortContacts(*entries, ContactSortMode::onlineFirst, snapshot);
    };
    followPresence(presence, std::move(tracked), sorted, std::move(scheduler), scope, sink);
}

void debouncedOnlineFirstDirectRooms(MatrixPresenceRepository* presence, SharedDirectRooms rooms,
                                     std::shared_ptr<ContactListScheduler> scheduler, QObject* scope,
                                     platform::StreamSink<std::vector<RoomInfo>> sink)
{
    QSet<QString> tracked;
    for (const RoomInfo& room : *rooms) {
        // A room without a peer id stays in the list handed to the sort, but no presence change
        // can trigger a new order on its behalf.
        if (room.directPeerUserId)
            tracked.insert(*room.directPeerUserId);
    }
    const auto sorted = [rooms](const PresenceSnapshot& snapshot) {
        return sortDirectRooms(*rooms, ContactSortMode::onlineFirst, snapshot);
    };
    followPresence(presence, std::move(tracked), sorted, std::move(scheduler), scope, sink);
}

platform::Provider<platform::StreamValue<QList<ContactEntry>>>
debouncedOnlineFirstContactsProvider(SharedContacts entries)
{
    return perInstance<QList<ContactEntry>>(QStringLiteral("debouncedOnlineFirstContactsProvider"), std::move(entries),
                                            debouncedOnlineFirstContacts);
}

platform::Provider<platform::StreamValue<std::vector<RoomInfo>>>
debouncedOnlineFirstDirectRoomsProvider(SharedDirectRooms rooms)
{
    return perInstance<std::vector<RoomInfo>>(QStringLiteral("debouncedOnlineFirstDirectRoomsProvider"),
                                              std::move(rooms), debouncedOnlineFirstDirectRooms);
}

} // namespace tessaly::features::contacts
