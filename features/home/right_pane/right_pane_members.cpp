/*
 * Keeps a room's member rows in step with two sources, the members snapshot and the client's
 * syncs. A snapshot change reloads the roster; a sync that carries room state is applied to it in
 * place, with a full reload when that does not succeed. Either way the viewer's own rights are
 * read next and the rows regrouped, in that order, since the row model receives both. Searching
 * and paging skip the reading and regroup the roster already held.
 */
#include "features/home/right_pane/right_pane_members.h"

#include "core/providers/session_providers.h"
#include "core/rooms/power_levels.h"
#include "features/home/right_pane/pane_member_list_model.h"
#include "features/home/right_pane/pane_room.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/room.h"
#include "platform/matrix/sync_changes.h"

#include <QClipboard>
#include <QGuiApplication>
#include <algorithm>

namespace tessaly::features::home {
namespace {

constexpr int kMemberPage = 20;

// The room's changes in the sync; none when it brings the room no state:
// memberships, names, avatars and levels are room state.
const platform::matrix::RoomChanges* stateChanges(const platform::matrix::SyncChanges& changes,
                                                  const std::string& roomId)
{
    const auto room = std::find_if(changes.rooms.begin(), changes.rooms.end(),
                                   [&](const platform::matrix::RoomChanges& changed) { return changed.roomId == roomId; });
    // State can also arrive inside the timeline, where a state key marks it, even an empty one. A
    // sync with only chat messages yields null and costs no regrouping.
    const bool bringsState =
        room != changes.rooms.end()
        && (!room->state.empty()
            || std::any_of(room->timeline.begin(), room->timeline.end(),
                           [](const platform::matrix::StoredEvent& event) { return event.stateKey.has_value(); }));
    // Points into the caller's changes, so it must not be kept beyond the signal handler.
    return bringsState ? &*room : nullptr;
}

} // namespace

RightPaneMembers::RightPaneMembers(platform::ProviderContainer& providers, PaneRoom& room, QObject* parent)
    : QObject(parent), providers_(providers), room_(room), rows_(new PaneMemberListModel(this)), roster_(room)
{
}

RightPaneMembers::~RightPaneMembers() = default;

void RightPaneMembers::follow()
{
    // The old room's listeners go first; otherwise following again would leave both rooms, or the
    // same one twice, driving the list.
    subscriptions_.clear();
    disconnect(synced_);
    if (!room_.roomId().isEmpty()) {
        subscriptions_.push_back(
            providers_.listen(core::roomMembersSnapshotProvider(room_.roomId()), [this](auto&) { refresh(); }));
        if (platform::matrix::MatrixClient* client = room_.client())
            synced_ = connect(client, &platform::matrix::MatrixClient::synced, this,
                              [this, roomId = room_.roomId().toStdString()](const platform::matrix::SyncChanges& changes) {
                                  // The room id was captured by value when following began, so the
                                  // filter does not depend on the room shown later.
                                  const platform::matrix::RoomChanges* room = stateChanges(changes, roomId);
                                  if (!room)
                                      return;
                                  if (!roster_.apply(*room))
                                      return refresh();
                                  // The same state may have changed the user's own level or
                                  // membership, so the rights are read again even when the roster
                                  // took the change.
                                  readViewer();
                                  regroup();
                              });
    }
    // Runs for an empty room id too, which reloads the roster without a snapshot and clears the
    // former room's rows.
    refresh();
}

// Emits nothing and leaves the rows alone; they change with the next refresh or regroup, such as
// the one follow() ends with.
void RightPaneMembers::resetForRoom()
{
    query_.clear();
    limit_ = kMemberPage;
}

void RightPaneMembers::search(const QString& text)
{
    query_ = text.trimmed().toLower();
    limit_ = kMemberPage;
    regroup();
}

void RightPaneMembers::showMore()
{
    // With 45 joined matches, the limit goes from 20 to 40 and the hidden count from 25 to 5.
    limit_ += kMemberPage;
    regroup();
}

void RightPaneMembers::copyId(const QString& userId) const
{
    QGuiApplication::clipboard()->setText(userId);
}

QString RightPaneMembers::nameOf(const QString& userId) const
{
    // Without a live room the name is passed on empty, leaving paneMemberName only the id to work
    // with.
    const auto live = room_.room();
    return paneMemberName(live ? QString::fromStdString(live->memberDisplayName(userId.toStdString())) : QString(),
                          userId);
}

void RightPaneMembers::refresh()
{
    const std::optional<core::RoomMembersSnapshot> snapshot =
        room_.roomId().isEmpty() ? std::nullopt : providers_.read(core::roomMembersSnapshotProvider(room_.roomId())).value();
    roster_.reload(snapshot);
    complete_ = snapshot && snapshot->isComplete;
    showsSearch_ = snapshot && snapshot->members.size() > 3;
    readViewer();
    regroup();
}

void RightPaneMembers::readViewer()
{
    // Starts from defaults, so rights from an earlier room do not linger when there is no live
    // room.
    viewer_ = PaneViewer();
    viewer_.userId = room_.ownUserId();
    if (const std::optional<platform::matrix::Room> live = room_.room()) {
        viewer_.joined = live->membership() == "join";
        viewer_.powerLevel = room_.levelOf(viewer_.userId, *live);
        viewer_.kickLevel = core::membershipActionLevel(*live, "kick");
        viewer_.banLevel = core::membershipActionLevel(*live, "ban");
        viewer_.mayChangeLevels = core::maySendState(*live, viewer_.userId, "m.room.power_levels");
    }
}

void RightPaneMembers::regroup()
{
    const std::vector<PaneMember>& members = roster_.members();
    const PaneMemberGroups groups = groupPaneMembers(members, query_, viewer_.userId, limit_);
    // Asked of the whole roster rather than the rows, so it also covers matches beyond the page
    // limit.
    anyMember_ = std::any_of(members.begin(), members.end(),
                             [&](const PaneMember& member) { return paneMemberMatches(member, query_); });
    hidden_ = groups.joinedMatches - int(groups.joined.size());
    invitedCount_ = int(groups.invited.size());
    bannedCount_ = int(groups.banned.size());
    rows_->setRows(paneMemberRows(groups), viewer_);
    // Emitted after the counts and rows are set, so handlers read one consistent state.
    Q_EMIT rowsChanged();
}

QString RightPaneMembers::emptyText() const
{
    // With nobody matching, the query tells an empty room from a search without result.
    if (anyMember_)
        return {};
    return query_.isEmpty() ? QStringLiteral("Chưa có thành viên nào") : QStringLiteral("Không tìm thấy thành viên phù hợp");
}

} // namespace tessaly::features::home
