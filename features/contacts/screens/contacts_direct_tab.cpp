/*
 * Builds the rows of the one-to-one tab from the room list: open invitations first, then the
 * filtered and sorted conversations. Changes of rooms, sort mode, search text and cached profiles
 * all end in rebuild, which makes the whole row list anew and announces it. Answering an
 * invitation marks its room as busy, runs the join or rejection in a detached coroutine, then
 * reports by signal and rebuilds. The rooms being answered are kept by id apart from the rows, so
 * the busy mark survives rebuilds in between.
 */
#include "features/contacts/screens/contacts_direct_tab.h"

#include "core/providers/session_providers.h"
#include "core/rooms/list/direct_chats.h"
#include "core/rooms/people/direct_peer_profile.h"
#include "core/rooms/people/direct_peer_profile_repository.h"
#include "core/services/app_log_service.h"
#include "core/utils/error_type_name.h"
#include "core/utils/room_route_path.h"
#include "features/contacts/models/contact_list_order.h"
#include "features/contacts/providers/contact_list_provider.h"
#include "features/contacts/providers/contact_sort_notifier.h"
#include "features/contacts/providers/invite_room_actions.h"
#include "features/contacts/screens/contacts_list_rows.h"
#include "features/contacts/screens/contacts_screen_controller.h"

namespace tessaly::features::contacts {
namespace {

using namespace Qt::StringLiterals;

constexpr int kDirectTab = 0;

QString invitationPreview(const core::RoomInfo& room)
{
    // An invitation with no message, or an empty one, falls back to a sentence that tells a chat
    // from a group.
    if (room.lastMessage && !room.lastMessage->isEmpty())
        return *room.lastMessage;
    return room.isDirectChat ? u"Đã gửi lời mời trò chuyện"_s : u"Đã mời bạn tham gia nhóm"_s;
}

QString answerText(bool accept, bool direct)
{
    if (accept)
        return direct ? QStringLiteral("Đã đồng ý kết nối trò chuyện!") : QStringLiteral("Đã tham gia nhóm!");
    return direct ? QStringLiteral("Đã từ chối lời mời kết nối") : QStringLiteral("Đã từ chối tham gia nhóm");
}

} // namespace

ContactsDirectTab::ContactsDirectTab(ContactsScreenController& screen) : QObject(&screen), screen_(screen)
{
    rooms_ = screen_.providers().listen(core::roomListStreamProvider, [this](auto&) { rebuild(); });
    profiles_ = screen_.providers().listen(core::directPeerProfileRepositoryProvider, [this](auto&) { followProfiles(); });
    mode_ = screen_.providers().listen(contactSortModeProvider(ContactsTab::direct), [this](auto&) { rebuild(); });
    connect(&screen_, &ContactsScreenController::queriesChanged, this, &ContactsDirectTab::rebuild);
    // followProfiles ends in rebuild, so the rows exist once the constructor returns.
    followProfiles();
}

ContactsDirectTab::~ContactsDirectTab()
{
    // Qt itself would cut the connection only in ~QObject, when the members rebuild uses are
    // already gone.
    QObject::disconnect(profileChanges_);
}

void ContactsDirectTab::followProfiles()
{
    core::DirectPeerProfileRepository* repository = screen_.providers().read(core::directPeerProfileRepositoryProvider).value();
    // The same repository announced again keeps its one connection; connecting twice would rebuild
    // twice for one change.
    if (repository != repository_) {
        QObject::disconnect(profileChanges_);
        repository_ = repository;
        if (repository)
            profileChanges_ = connect(repository, &core::DirectPeerProfileRepository::changed, this,
                                      &ContactsDirectTab::rebuild);
    }
    rebuild();
}

QVariantMap ContactsDirectTab::conversationRow(const core::RoomInfo& room) const
{
    std::optional<QString> peer = room.directPeerUserId;
    if (!peer) {
        // Only a room service that is already up: a row never starts one.
        core::MatrixRoomService* service = core::MatrixRoomService::existing();
        if (const auto object = service ? service->getRoomById(room.roomId) : std::nullopt)
            peer = core::getOtherUserIdInRoom(*object, screen_.providers().read(core::currentUserIdProvider).value());
    }
    // Only a cached profile is read here, nothing is requested. Its avatar wins over the room's;
    // without one the room's avatar is used.
    const std::optional<core::DirectPeerProfile> profile =
        peer && repository_ ? repository_->cached(*peer) : std::nullopt;
    const QString avatar = profile && profile->avatarUrl ? *profile->avatarUrl : room.avatarUrl.value_or(QString());
    return row(u"conversation", {{u"roomId"_s, room.roomId},
                                 {u"peerId"_s, peer.value_or(QString())},
                                 {u"name"_s, core::directPeerProfileDisplayName(profile, room.name)},
                                 {u"roomTitle"_s, room.name},
                                 {u"avatarUrl"_s, avatar},
                                 {u"roomAvatarUrl"_s, room.avatarUrl.value_or(QString())},
                                 {u"inactive"_s, room.isPeerUnavailable()},
                                 {u"availability"_s, int(room.peerAvailability)},
                                 {u"path"_s, core::roomRoutePath(room.roomId)}});
}

void ContactsDirectTab::rebuild()
{
    const auto& rooms = screen_.providers().read(core::roomListStreamProvider).value();
    status_ = asyncStatus(rooms);
    items_.clear();
    invited_.clear();
    // Data is tested first: rooms that are there are shown whatever the error state, and the error
    // row appears only when there are none to show.
    if (!rooms.hasData()) {
        invitationCount_ = conversationCount_ = 0;
        items_ << row(u"header", {{u"title"_s, u"Trò chuyện 1-1"_s}});
        items_ << (rooms.hasError() ? row(u"retry", {{u"text"_s, u"Không thể tải danh bạ"_s}})
                                    : row(u"loading", {{u"text"_s, u"Đang tải cuộc trò chuyện..."_s}}));
        Q_EMIT rowsChanged();
        return;
    }
    for (const core::RoomInfo& room : *rooms.value)
        if (room.membership == u"invite")
            invited_.push_back(room);
    // The search text narrows only the conversations; invitations stay listed whatever is typed,
    // and conversationCount_ counts what is left after the filter.
    const std::vector<core::RoomInfo> conversations = orderedConversations(*rooms.value);
    invitationCount_ = int(invited_.size());
    conversationCount_ = int(conversations.size());
    // With two invitations and three conversations the rows are header, invitesTitle, two invites,
    // gap, friendsTitle, three conversations and end: ten in all.
    items_ << row(u"header", {{u"title"_s, u"Trò chuyện 1-1 ("_s + QString::number(conversationCount_) + u')'}});
    if (invited_.empty() && conversations.empty()) {
        items_ << row(u"empty", {});
        Q_EMIT rowsChanged();
        return;
    }
    if (!invited_.empty()) {
        items_ << row(u"invitesTitle", {{u"title"_s, u"Lời mời kết nối mới ("_s + QString::number(invitationCount_) + u')'}});
        for (const core::RoomInfo& room : invited_)
            items_ << row(u"invite", {{u"roomId"_s, room.roomId},
                                      {u"title"_s, room.name},
                                      {u"avatarUrl"_s, room.avatarUrl.value_or(QString())},
                                      {u"preview"_s, invitationPreview(room)},
                                      {u"isDirect"_s, room.isDirectChat},
                                      {u"busy"_s, answering_.contains(room.roomId)}});
        items_ << row(u"gap", {});
    }
    if (!conversations.empty()) {
        items_ << row(u"friendsTitle", {{u"title"_s, u"Bạn bè & Đồng nghiệp ("_s + QString::number(conversationCount_) + u')'}});
        for (const core::RoomInfo& room : conversations)
            items_ << conversationRow(room);
    }
    items_ << row(u"end", {});
    Q_EMIT rowsChanged();
}

std::vector<core::RoomInfo> ContactsDirectTab::orderedConversations(const std::vector<core::RoomInfo>& rooms)
{
    const auto filtered = memo_.get(rooms, screen_.queryFor(kDirectTab), filterDirectRooms);
    const ContactSortMode mode = screen_.providers().read(contactSortModeProvider(ContactsTab::direct)).value();
    PresenceSnapshot snapshot;
    // Rooms without a peer id or a cached presence are left out of the snapshot; nothing is
    // fetched for them here.
    if (core::MatrixPresenceRepository* presence = screen_.providers().read(core::matrixPresenceRepositoryProvider).value())
        for (const core::RoomInfo& room : *filtered)
            if (room.directPeerUserId)
                if (const auto cached = presence->cached(*room.directPeerUserId))
                    snapshot.insert(*room.directPeerUserId, *cached);
    if (mode != ContactSortMode::onlineFirst) {
        // The modes other than online-first are sorted right here, and follow gets a null list in
        // place of the filtered one.
        onlineFirst_.follow(screen_.providers(), nullptr, debouncedOnlineFirstDirectRoomsProvider, [this] { rebuild(); });
        return sortDirectRooms(*filtered, mode, snapshot);
    }
    // Comes before latest(), which is read from what is followed. When a new order arrives, the
    // callback rebuilds and this method runs again with latest() set.
    onlineFirst_.follow(screen_.providers(), filtered, debouncedOnlineFirstDirectRoomsProvider, [this] { rebuild(); });
    // The stream's first value comes a turn later: our own sort until then.
    return onlineFirst_.latest() ? *onlineFirst_.latest() : sortDirectRooms(*filtered, ContactSortMode::onlineFirst, snapshot);
}


void ContactsDirectTab::requestProfile(const QString& peerId)
{
    const QString trimmed = peerId.trimmed();
    if (!repository_ || trimmed.isEmpty())
        return;
    // The lambda takes its values as parameters because those are copied into the coroutine frame;
    // captures would die with the temporary lambda while the coroutine is suspended. A QCoro task
    // starts at once and runs on when the returned task is dropped.
    [](QPointer<core::DirectPeerProfileRepository> repository, QString userId) -> QCoro::Task<void> {
        if (repository)
            co_await repository->requestVisible(userId);
    }(repository_, trimmed);
}

void ContactsDirectTab::answerInvitation(const QString& roomId, bool accept)
{
    // One answer per room at a time; other invitations can be answered meanwhile.
    if (answering_.contains(roomId))
        return;
    // Looked up now, because rebuild refills invited_ and the room may have left it by the time
    // the answer is through. An id that is not listed counts as a group.
    bool direct = false;
    for (const core::RoomInfo& room : invited_)
        if (room.roomId == roomId)
            direct = room.isDirectChat;
    answering_.insert(roomId);
    // Shows the row as busy before the request goes out.
    rebuild();
    // The coroutine owns a share of the actions, so they stay alive while join or reject runs,
    // even if the tab goes away.
    const std::shared_ptr<InviteRoomActions> actions = screen_.providers().read(inviteRoomActionsProvider).value();
    [](QPointer<ContactsDirectTab> self, std::shared_ptr<InviteRoomActions> actions, QString roomId, bool accept,
       bool direct) -> QCoro::Task<void> {
        bool done = false;
        try {
            if (accept)
                co_await actions->join(roomId);
            else
                co_await actions->reject(roomId);
            done = true;
        } catch (const std::exception& error) {
            core::AppLogService::warn(QStringLiteral("Invitation answer failed: ") + core::errorText(error),
                                      QStringLiteral("CONTACTS"));
        }
        // By now the answer has been given or has failed; with the tab gone, its signals, the room
        // list notice and the rebuild are left out.
        if (!self)
            co_return;
        if (done) {
            Q_EMIT self->answered(answerText(accept, direct), accept ? QStringLiteral("success") : QString());
            if (accept)
                Q_EMIT self->chatOpened(core::roomRoutePath(roomId));
        } else {
            Q_EMIT self->answerFailed();
        }
        // Has to come before the rebuild: after a failed answer the invitation may still be
        // listed, and its row must be free for another try.
        self->answering_.remove(roomId);
        // The invitation goes once the room list stops listing it; ask for it either way.
        if (core::MatrixRoomService* service = core::MatrixRoomService::existing())
            service->notifyRoomListChanged();
        self->rebuild();
    }(this, actions, roomId, accept, direct);
}

} // namespace tessaly::features::contacts
