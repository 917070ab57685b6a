/*
 * Turns a room's member data into rows for QML and carries out the choices from a row's menu.
 * Setting the room and completing the component lead to subscribe, which ties snapshot, load
 * state, presentation and sync changes to rowsChanged. That signal drops the cached rows, and the
 * next reader rebuilds them from the current snapshot, the room's state and the viewer's rights. A
 * partial snapshot starts a full load, whose result or failure arrives through the same signal.
 * Network work runs in coroutines that hold the controller through a QPointer and test it after
 * waiting.
 */
#include "features/chat/room_header/room_member_section_controller.h"

#include "core/providers/session_providers.h"
#include "core/rooms/matrix_room_service.h"
#include "core/rooms/power_levels.h"
#include "core/utils/display_name_sanitizer.h"
#include "core/utils/room_route_path.h"
#include "features/chat/room_header/room_member_entries.h"
#include "features/chat/room_header/room_member_rules.h"
#include "platform/matrix/matrix_api.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_store.h"
#include "platform/state/view_providers.h"
#include "shared/widgets/feedback/shown_error.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QVariantMap>
#include <algorithm>

namespace tessaly::features::chat {
namespace {

QString roleKindName(MemberRole role)
{
    switch (role) {
    case MemberRole::owner:
        return QStringLiteral("owner");
    case MemberRole::deputy:
        return QStringLiteral("deputy");
    case MemberRole::invited:
        return QStringLiteral("invited");
    case MemberRole::banned:
        return QStringLiteral("banned");
    case MemberRole::member:
        break;
    }
    return QStringLiteral("member");
}

} // namespace

RoomMemberSectionController::RoomMemberSectionController(QObject* parent)
    : RoomMemberSectionController(*platform::viewProviders(), parent)
{
}

// The line model is a member and also has this object as its QObject parent. Members are destroyed
// before the QObject base deletes its children, so the model has left the child list by then and
// is not deleted twice.
RoomMemberSectionController::RoomMemberSectionController(platform::ProviderContainer& providers, QObject* parent)
    : QObject(parent), providers_(providers), lines_(this)
{
    // Connected before any view, so the views read the new rows.
    connect(this, &RoomMemberSectionController::rowsChanged, this, [this] {
        // The cache must go before updateLines, which reads through rows() and would otherwise
        // hand the old rows to the model.
        rows_.reset();
        updateLines();
    });
}

RoomMemberSectionController::~RoomMemberSectionController() = default;

void RoomMemberSectionController::setRoomId(const QString& roomId)
{
    if (roomId == roomId_)
        return;
    roomId_ = roomId;
    // The loaded snapshot and the failure mark belong to one room. Clearing the flag below lets
    // the new room start its own automatic load.
    loaded_.reset();
    loadFailed_ = false;
    autoLoadStarted_ = false;
    Q_EMIT roomIdChanged();
    // QML may set the property before the component is complete. The id is then only stored, and
    // componentComplete subscribes.
    if (completed_)
        subscribe();
}

void RoomMemberSectionController::componentComplete()
{
    completed_ = true;
    subscribe();
}

void RoomMemberSectionController::subscribe()
{
    subscriptions_.clear();
    if (roomId_.isEmpty())
        return;
    // The new value is ignored on purpose: whichever source changed, the rows are rebuilt from
    // fresh reads.
    auto changed = [this](auto&) { Q_EMIT rowsChanged(); };
    subscriptions_.push_back(providers_.listen(core::roomMembersSnapshotProvider(roomId_), changed));
    subscriptions_.push_back(providers_.listen(core::autoMemberLoadStateProvider(roomId_), changed));
    subscriptions_.push_back(providers_.listen(core::roomPresentationProvider(roomId_), changed));
    // Membership changes reach the room's state with each sync.
    disconnect(synced_);
    // Without a service or client there is no sync to follow, and the rows then change only
    // through the listeners above and the controller's own loads.
    if (core::MatrixRoomService* service = core::MatrixRoomService::existing(); service && service->clientOrNull())
        synced_ = connect(service->clientOrNull(), &platform::matrix::MatrixClient::synced, this,
                          &RoomMemberSectionController::rowsChanged);
    // Kept as the last resort of currentSnapshot, for when the store no longer has a snapshot and
    // no load of its own has finished.
    initial_ = providers_.read(core::roomMembersSnapshotProvider(roomId_)).value();
    Q_EMIT rowsChanged();
    // After the first frame, once: the full list when the one held is not complete.
    QTimer::singleShot(0, this, [this] {
        // Two subscribe calls before the event loop runs queue two timers. The first one to fire
        // sets the flag and the second does nothing.
        if (autoLoadStarted_)
            return;
        autoLoadStarted_ = true;
        const std::optional<core::RoomMembersSnapshot> held = currentSnapshot();
        if (!held || !held->isComplete)
            loadFullMembers();
    });
}

// The store's snapshot unless the section's own full load is newer, so that
// membership changes published after that load still show.
std::optional<core::RoomMembersSnapshot> RoomMemberSectionController::currentSnapshot() const
{
    const std::optional<core::RoomMembersSnapshot> published =
        roomId_.isEmpty() ? std::nullopt : providers_.read(core::roomMembersSnapshotProvider(roomId_)).value();
    // A complete published snapshot wins whatever its age. A partial one from 10:00 loses to an
    // own load from 10:05, while a partial one from 10:06 wins again. With equal times the own
    // load is used.
    if (published && (published->isComplete || !loaded_ || published->fetchedAt > loaded_->fetchedAt))
        return published;
    if (loaded_)
        return loaded_;
    return initial_;
}

void RoomMemberSectionController::loadFullMembers()
{
    // Only a complete result blocks another load. After a failure or a partial result the call may
    // be repeated.
    if (loading_ || (loaded_ && loaded_->isComplete))
        return;
    loading_ = true;
    loadFailed_ = false;
    Q_EMIT rowsChanged();
    const core::FullMembersLoader loader = providers_.read(core::ensureFullRoomMembersProvider).value();
    // The coroutine takes everything as parameters because those are copied into its frame.
    // Captures would live in the temporary lambda object, which is gone once this statement ends,
    // while the coroutine may still be waiting.
    [](QPointer<RoomMemberSectionController> self, core::FullMembersLoader load, QString roomId) -> QCoro::Task<void> {
        std::optional<core::RoomMembersSnapshot> result;
        try {
            // A loader without sessions is not called. The result stays empty and counts as a
            // failure below, just as an exception does.
            if (load.sessions)
                result = co_await load(roomId);
        } catch (const std::exception&) {
            result.reset();
        }
        // During the wait the controller may have been destroyed or given another room, so the
        // members of one room are not stored under another.
        if (!self || self->roomId_ != roomId)
            co_return;
        self->loading_ = false;
        if (result)
            self->loaded_ = std::move(result);
        else
            self->loadFailed_ = true;
        Q_EMIT self->rowsChanged();
    }(this, loader, roomId_);
}

QString RoomMemberSectionController::loadState() const
{
    // The order of the tests sets the priority: a complete snapshot hides both states, and loading
    // hides failed. A retry after a failed automatic load therefore reads as loading.
    const std::optional<core::RoomMembersSnapshot> snapshot = currentSnapshot();
    if (snapshot && snapshot->isComplete)
        return {};
    const std::optional<core::AutoMemberLoadState> automatic =
        roomId_.isEmpty() ? std::nullopt : providers_.read(core::autoMemberLoadStateProvider(roomId_)).value();
    if (loading_ || automatic == core::AutoMemberLoadState::loading)
        return QStringLiteral("loading");
    if (loadFailed_ || automatic == core::AutoMemberLoadState::failed)
        return QStringLiteral("failed");
    return {};
}

QString RoomMemberSectionController::loadText() const
{
    const QString state = loadState();
    if (state.isEmpty())
        return {};
    const core::RoomPresentation presentation = providers_.read(core::roomPresentationProvider(roomId_)).value();
    // Joined members loaded against the room's total: 12 of 340 gives "12/340", and an unknown
    // total gives "12/?".
    const QString counts = QString::number(presentation.loadedJoinedCount) + u'/' +
                           (presentation.memberCount ? QString::number(*presentation.memberCount) : QStringLiteral("?"));
    if (state == QStringLiteral("loading"))
        return QStringLiteral("Đang tải danh sách thành viên (") + counts + QStringLiteral(")…");
    return QStringLiteral("Chưa tải đủ thành viên (") + counts + QStringLiteral(").");
}

QString RoomMemberSectionController::memberName(const QString& userId) const
{
    core::MatrixRoomService* service = core::MatrixRoomService::existing();
    if (const auto room = service ? service->getRoomById(roomId_) : std::nullopt) {
        const QString name = QString::fromStdString(room->memberDisplayName(userId.toStdString()));
        // A name the sanitizer rejects is treated like a missing room: the row falls back to a
        // label made from the user id.
        if (!core::DisplayNameSanitizer::isRawOrInvalid(name))
            return name;
    }
    return core::DisplayNameSanitizer::cleanMatrixId(userId);
}

RoomMemberListModel* RoomMemberSectionController::lines()
{
    if (!linesShown_) {
        // Set before the call, since updateLines returns at once while the flag is false. The view
        // thus gets a filled model on first access, and later rowsChanged signals keep it current.
        linesShown_ = true;
        updateLines();
    }
    return &lines_;
}

// Only once a view shows them: the pane reads the load state alone.
void RoomMemberSectionController::updateLines()
{
    if (!linesShown_)
        return;
    const Rows& shown = rows();
    lines_.setLines(roomMemberLines(shown.joined, shown.invited, shown.banned));
}

// Builds on first use after a change, so several signals without a reader cost no rebuild here.
// The reference points into the cache and holds only until the next rowsChanged resets it.
const RoomMemberSectionController::Rows& RoomMemberSectionController::rows() const
{
    if (!rows_)
        rows_ = makeRows();
    return *rows_;
}

RoomMemberSectionController::Rows RoomMemberSectionController::makeRows() const
{
    Rows out;
    const std::optional<core::RoomMembersSnapshot> snapshot = currentSnapshot();
    // Without any snapshot the three groups stay empty, even if the client holds member events for
    // the room.
    if (!snapshot)
        return out;
    core::MatrixRoomService* service = core::MatrixRoomService::existing();
    platform::matrix::MatrixClient* client = service ? service->clientOrNull() : nullptr;
    const auto room = service ? service->getRoomById(roomId_) : std::nullopt;
    MemberViewer viewer;
    viewer.userId = client ? QString::fromStdString(client->userId().value_or(std::string())) : QString();
    if (room) {
        viewer.joined = room->membership() == "join";
        // Needs viewer.userId, which is set above; the levels read here decide which menu entries
        // each row gets.
        viewer.powerLevel = core::powerLevelOf(*room, viewer.userId);
        viewer.kickLevel = core::membershipActionLevel(*room, "kick");
        viewer.banLevel = core::membershipActionLevel(*room, "ban");
    } else {
        // Without the room nobody can be removed.
        viewer.joined = false;
    }
    // Bans come from the room's state: snapshots leave them out.
    std::vector<core::RoomMemberEntry> entries =
        room && client ? currentMemberEntries(*snapshot, *room, *client) : snapshot->members;
    for (const core::RoomMemberEntry& entry : entries) {
        QVariantList* group = entry.membership == QStringLiteral("join")     ? &out.joined
                            : entry.membership == QStringLiteral("invite") ? &out.invited
                            : entry.membership == QStringLiteral("ban")    ? &out.banned
                                                                           : nullptr;
        // Other memberships, such as leave, or an empty one from an event without the key, produce
        // no row. This is how a member whom the state shows as gone disappears although the
        // snapshot still lists them.
        if (!group)
            continue;
        // Without the room each member counts as level 0, so nobody is shown as owner or deputy.
        const MemberRowFacts facts{entry.userId, entry.membership, room ? core::powerLevelOf(*room, entry.userId) : 0};
        const MemberRole role = memberRole(facts);
        // This list hides the outer vector of the same name inside the loop body. The loop itself
        // keeps iterating over the outer one.
        QVariantList entries;
        for (const MemberMenuEntry& option : memberMenuEntries(facts, viewer))
            entries.append(QVariantMap{{QStringLiteral("value"), option.value},
                                       {QStringLiteral("label"), option.label},
                                       {QStringLiteral("divided"), option.divided}});
        const QString avatar = room && client ? memberAvatarUrl(*room, entry.userId, client->homeserver()) : QString();
        // The keys must match those of noMember in the line model, which gives headings the same
        // set. A key added here needs its blank default there.
        group->append(QVariantMap{{QStringLiteral("userId"), entry.userId},
                                  {QStringLiteral("name"), memberName(entry.userId)},
                                  {QStringLiteral("avatarUrl"), avatar},
                                  {QStringLiteral("isMe"), entry.userId == viewer.userId},
                                  {QStringLiteral("membership"), entry.membership},
                                  {QStringLiteral("roleKind"), roleKindName(role)},
                                  {QStringLiteral("roleLabel"), memberRoleLabel(role)},
                                  {QStringLiteral("chip"), memberRoleChip(facts.powerLevel)},
                                  {QStringLiteral("entries"), entries}});
    }
    return out;
}

// Showing the profile and copying the id need no client and finish here. The other values go to
// runMemberAction.
void RoomMemberSectionController::act(const QString& value, const QString& userId)
{
    if (value == QStringLiteral("view_profile")) {
        Q_EMIT profileRequested(userId);
    } else if (value == QStringLiteral("copy_id")) {
        QGuiApplication::clipboard()->setText(userId);
        Q_EMIT toast(QStringLiteral("Đã sao chép ID: ") + userId);
    } else {
        runMemberAction(value, userId);
    }
}

void RoomMemberSectionController::runMemberAction(QString value, QString userId)
{
    core::MatrixRoomService* service = core::MatrixRoomService::existing();
    platform::matrix::MatrixClient* client = service ? service->clientOrNull() : nullptr;
    if (!client)
        return;
    // Read before the request starts, as is the name, so the message shows the member as they were
    // called when the action was chosen.
    const bool known = service->getRoomById(roomId_).has_value();
    const QString name = memberName(userId);
    // The shared pointer in the frame keeps the API object alive until the request ends, even if
    // the controller goes away first.
    [](QPointer<RoomMemberSectionController> self, core::MatrixRoomService* rooms,
       std::shared_ptr<platform::matrix::MatrixApi> api, bool roomKnown, QString roomId, QString action,
       QString target, QString shown) -> QCoro::Task<void> {
        QString success;
        QString failurePrefix;
        std::optional<QString> openedRoom;
        try {
            const std::string room = roomId.toStdString();
            const std::string user = target.toStdString();
            // Comes before the test for a known room, because a direct chat needs only the
            // target's id.
            if (action == QStringLiteral("direct_chat")) {
                failurePrefix = QStringLiteral("Lỗi mở chat: ");
                openedRoom = co_await rooms->createDM(target);
            } else if (!roomKnown) {
                co_return;
            } else if (action == QStringLiteral("kick")) {
                // Set before the request, since the catch block builds its message from it. The
                // rows are not touched here: the new membership shows when the rows are next
                // rebuilt from the room's state, for instance after a sync.
                failurePrefix = QStringLiteral("Lỗi xóa thành viên: ");
                co_await api->kick(room, user);
                success = QStringLiteral("Đã xóa ") + shown + QStringLiteral(" khỏi nhóm");
            } else if (action == QStringLiteral("ban")) {
                failurePrefix = QStringLiteral("Lỗi chặn thành viên: ");
                co_await api->ban(room, user);
                success = QStringLiteral("Đã chặn ") + shown + QStringLiteral(" khỏi nhóm");
            } else if (action == QStringLiteral("unban")) {
                failurePrefix = QStringLiteral("Lỗi gỡ chặn: ");
                co_await api->unban(room, user);
                success = QStringLiteral("Đã gỡ chặn cho ") + shown;
            } else {
                co_return;
            }
        } catch (const std::exception&) {
            // If the controller is gone there is nobody to tell, and the error ends here.
            if (self)
                Q_EMIT self->toast(failurePrefix + widgets::shownError(std::current_exception()));
            co_return;
        }
        if (!self)
            co_return;
        // An opened chat is its own confirmation, so it asks for navigation and shows no message.
        // The membership actions leave openedRoom unset and report through success.
        if (openedRoom && !openedRoom->isEmpty())
            Q_EMIT self->roomOpenRequested(core::roomRoutePath(*openedRoom));
        else if (!success.isEmpty())
            Q_EMIT self->toast(success);
    }(this, service, client->api(), known, roomId_, value, userId, name);
}

} // namespace tessaly::features::chat
