#include "features/home/right_pane/right_pane_members.h"

#include "core/providers/session_providers.h"
#include "core/rooms/power_levels.h"
#include "core/utils/display_name_sanitizer.h"
#include "features/chat/room_header/room_member_entries.h"
#include "features/home/right_pane/member_list_rules.h"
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
const QString kUnknownMember = QStringLiteral("@unknown:unknown");

// Memberships, names, avatars and levels are room state: a sync that brings
// the room none changes no line.
bool bringsState(const platform::matrix::SyncChanges& changes, const std::string& roomId)
{
    const auto room = std::find_if(changes.rooms.begin(), changes.rooms.end(),
                                   [&](const platform::matrix::RoomChanges& changed) { return changed.roomId == roomId; });
    return room != changes.rooms.end()
        && (!room->state.empty()
            || std::any_of(room->timeline.begin(), room->timeline.end(),
                           [](const platform::matrix::StoredEvent& event) { return event.stateKey.has_value(); }));
}

} // namespace

RightPaneMembers::RightPaneMembers(platform::ProviderContainer& providers, PaneRoom& room, QObject* parent)
    : QObject(parent), providers_(providers), room_(room), rows_(new PaneMemberListModel(this))
{
}

RightPaneMembers::~RightPaneMembers() = default;

void RightPaneMembers::follow()
{
    subscriptions_.clear();
    disconnect(synced_);
    if (!room_.roomId().isEmpty()) {
        subscriptions_.push_back(
            providers_.listen(core::roomMembersSnapshotProvider(room_.roomId()), [this](auto&) { refresh(); }));
        if (platform::matrix::MatrixClient* client = room_.client())
            synced_ = connect(client, &platform::matrix::MatrixClient::synced, this,
                              [this, roomId = room_.roomId().toStdString()](const platform::matrix::SyncChanges& changes) {
                                  if (bringsState(changes, roomId))
                                      refresh();
                              });
    }
    refresh();
}

void RightPaneMembers::resetForRoom()
{
    query_.clear();
    limit_ = kMemberPage;
}

void RightPaneMembers::search(const QString& text)
{
    query_ = text.trimmed().toLower();
    limit_ = kMemberPage;
    refresh();
}

void RightPaneMembers::showMore()
{
    limit_ += kMemberPage;
    refresh();
}

void RightPaneMembers::copyId(const QString& userId) const
{
    QGuiApplication::clipboard()->setText(userId);
}

QString RightPaneMembers::nameOf(const QString& userId) const
{
    if (const auto live = room_.room()) {
        const QString name = QString::fromStdString(live->memberDisplayName(userId.toStdString()));
        if (!core::DisplayNameSanitizer::isRawOrInvalid(name))
            return name;
    }
    return core::DisplayNameSanitizer::cleanMatrixId(userId);
}

void RightPaneMembers::refresh()
{
    const std::optional<core::RoomMembersSnapshot> snapshot =
        room_.roomId().isEmpty() ? std::nullopt : providers_.read(core::roomMembersSnapshotProvider(room_.roomId())).value();
    const std::optional<platform::matrix::Room> live = room_.room();
    platform::matrix::MatrixClient* client = room_.client();

    PaneViewer viewer;
    viewer.userId = room_.ownUserId();
    if (live) {
        viewer.joined = live->membership() == "join";
        viewer.powerLevel = room_.levelOf(viewer.userId);
        viewer.kickLevel = core::membershipActionLevel(*live, "kick");
        viewer.banLevel = core::membershipActionLevel(*live, "ban");
        viewer.mayChangeLevels = core::maySendState(*live, viewer.userId, "m.room.power_levels");
    }
    std::vector<core::RoomMemberEntry> entries;
    if (snapshot)
        entries = live && client ? chat::currentMemberEntries(*snapshot, *live, *client) : snapshot->members;
    std::vector<PaneMember> members;
    members.reserve(entries.size());
    const QUrl homeserver = client ? client->homeserver() : QUrl();
    for (const core::RoomMemberEntry& entry : entries) {
        const QString userId = entry.userId.isEmpty() ? kUnknownMember : entry.userId;
        members.push_back({userId, nameOf(userId), entry.membership, room_.levelOf(userId),
                           live ? chat::memberAvatarUrl(*live, userId, homeserver) : QString()});
    }
    const PaneMemberGroups groups = groupPaneMembers(members, query_, viewer.userId, limit_);
    complete_ = snapshot && snapshot->isComplete;
    showsSearch_ = snapshot && snapshot->members.size() > 3;
    anyMember_ = std::any_of(members.begin(), members.end(),
                             [&](const PaneMember& member) { return paneMemberMatches(member, query_); });
    hidden_ = groups.joinedMatches - int(groups.joined.size());
    invitedCount_ = int(groups.invited.size());
    bannedCount_ = int(groups.banned.size());
    rows_->setRows(paneMemberRows(groups), viewer);
    Q_EMIT rowsChanged();
}

QString RightPaneMembers::emptyText() const
{
    if (anyMember_)
        return {};
    return query_.isEmpty() ? QStringLiteral("Chưa có thành viên nào") : QStringLiteral("Không tìm thấy thành viên phù hợp");
}

} // namespace tessaly::features::home
