/*
 * Condenses a room's list record, presentation and live state into one set of facts that the info
 * tab's properties read. Following a room subscribes to those sources, and each change rebuilds
 * the whole set, then signals only if something differs. Role label, tone and administration flag
 * are derived from the stored facts on demand. Copying the link and marking as read act on the
 * room itself and report through their own signals.
 */
#include "features/home/right_pane/right_pane_room_info.h"

#include "core/providers/session_providers.h"
#include "core/rooms/list/direct_chats.h"
#include "core/rooms/power_levels.h"
#include "features/chat/room_header/room_avatar_url.h"
#include "features/chat/thread_state/room_read_request.h"
#include "features/home/right_pane/member_list_rules.h"
#include "features/home/right_pane/pane_room.h"
#include "features/home/right_pane/room_web_link.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/room.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>

namespace tessaly::features::home {
namespace {

// How long the feedback stays, in milliseconds; a failure is shown twice as long as a success.
constexpr int kMarkedReadMs = 2000;
constexpr int kMarkReadFailedMs = 4000;

// The url of the room's m.room.avatar; none when it is missing or empty.
std::optional<QString> roomAvatar(const platform::matrix::Room& room)
{
    const auto state = room.state("m.room.avatar");
    if (!state || !state->content.is_object())
        return std::nullopt;
    const auto url = state->content.find("url");
    // The type is checked before get<std::string>(), which throws on a value that is not a string.
    // Room state comes from other clients, so its shape is not given.
    if (url == state->content.end() || !url->is_string() || url->get<std::string>().empty())
        return std::nullopt;
    return QString::fromStdString(url->get<std::string>());
}

} // namespace

RightPaneRoomInfo::RightPaneRoomInfo(platform::ProviderContainer& providers, PaneRoom& room, QObject* parent)
    : QObject(parent), providers_(providers), room_(room)
{
}

RightPaneRoomInfo::~RightPaneRoomInfo() = default;

void RightPaneRoomInfo::follow()
{
    // Dropped before the new room is followed, so its predecessor's changes no longer trigger
    // reads and repeated calls do not stack connections.
    subscriptions_.clear();
    disconnect(synced_);
    const QString roomId = room_.roomId();
    if (!roomId.isEmpty()) {
        auto changed = [this](auto&) { refresh(); };
        subscriptions_.push_back(providers_.listen(core::roomInfoByIdProvider(roomId), changed));
        subscriptions_.push_back(providers_.listen(core::roomPresentationProvider(roomId), changed));
        // Power levels, name, topic and encryption reach the room's state with each sync.
        if (platform::matrix::MatrixClient* client = room_.client())
            synced_ = connect(client, &platform::matrix::MatrixClient::synced, this, &RightPaneRoomInfo::refresh);
    }
    // With no room this read yields default facts, which blanks the tab.
    refresh();
}

void RightPaneRoomInfo::refresh()
{
    // Every sync of the client ends up here, whichever room it concerns, so comparing the facts
    // spares the view needless updates. A new field in Facts joins the comparison through its
    // defaulted operator.
    Facts next = read();
    if (next == facts_)
        return;
    facts_ = std::move(next);
    Q_EMIT changed();
}

RightPaneRoomInfo::Facts RightPaneRoomInfo::read() const
{
    Facts facts;
    const std::optional<platform::matrix::Room> live = room_.room();
    // Without a live room the defaults stand: not known, no rights, level 0.
    if (!live)
        return facts;
    const QString roomId = room_.roomId();
    const QString me = room_.ownUserId();
    const std::optional<core::RoomInfo> record = providers_.read(core::roomInfoByIdProvider(roomId)).value();
    const core::RoomPresentation presentation = providers_.read(core::roomPresentationProvider(roomId)).value();
    platform::matrix::MatrixClient* client = room_.client();
    const QUrl homeserver = client ? client->homeserver() : QUrl();

    facts.known = true;
    // The list record decides when there is one; otherwise the room's own state is examined.
    facts.isDirect = record ? record->isDirectChat : core::isDirectChatRoom(*live, {}, me);
    facts.title = presentation.title;
    facts.topic = QString::fromStdString(live->topic());
    // The record's avatar takes precedence over the room state's, and the homeserver is needed to
    // turn either into a loadable address.
    facts.avatarUrl =
        chat::homeserverAvatarUrl(record && record->avatarUrl ? record->avatarUrl : roomAvatar(*live), homeserver);
    if (facts.isDirect)
        facts.peerUserId = record && record->directPeerUserId
                               ? *record->directPeerUserId
                               : core::getOtherUserIdInRoom(*live, me).value_or(QString());
    facts.ownPowerLevel = room_.levelOf(me);
    // Gates every right below: a direct chat, or a room the user has not joined, offers no changes
    // whatever the power levels say.
    const bool group = !facts.isDirect && live->membership() == "join";
    facts.canEditName = group && core::maySendState(*live, me, "m.room.name");
    facts.canEditTopic = group && core::maySendState(*live, me, "m.room.topic");
    facts.canEditAvatar = group && core::maySendState(*live, me, "m.room.avatar");
    facts.canChangeRoles = group && core::maySendState(*live, me, "m.room.power_levels");
    // Inviting has its own threshold in the power levels, so it is compared directly instead of
    // through maySendState. Equality is enough: level 50 may invite where 50 is required.
    facts.canInvite = group && facts.ownPowerLevel >= core::membershipActionLevel(*live, "invite");
    // The presence of the state event is what counts; its content is not looked at.
    facts.isEncrypted = live->state("m.room.encryption").has_value();
    facts.joinedCountText =
        presentation.memberCount ? QString::number(*presentation.memberCount) : QStringLiteral("?");
    facts.settingsAvailable = record.has_value();
    return facts;
}

bool RightPaneRoomInfo::isAdmin() const
{
    return facts_.ownPowerLevel >= kLeaderLevel;
}

bool RightPaneRoomInfo::isModerator() const
{
    return facts_.ownPowerLevel >= kDeputyLevel;
}

QString RightPaneRoomInfo::roleLabel() const
{
    if (facts_.isDirect)
        return QStringLiteral("💬 Trò chuyện 1-1");
    // Leader is tested before deputy because a leader's level can pass both thresholds. A direct
    // chat comes first, where roles mean nothing to the user.
    if (isAdmin())
        return QStringLiteral("👑 Bạn là Trưởng nhóm");
    if (isModerator())
        return QStringLiteral("⭐ Bạn là Phó nhóm");
    return QStringLiteral("Thành viên");
}

// Keeps the same order of tests as roleLabel(), so the colour matches the text; change both
// together.
QString RightPaneRoomInfo::roleTone() const
{
    if (facts_.isDirect)
        return QStringLiteral("green");
    if (isAdmin())
        return QStringLiteral("amber");
    if (isModerator())
        return QStringLiteral("blue");
    return QStringLiteral("grey");
}

bool RightPaneRoomInfo::showsAdministration() const
{
    // The right to invite is left out, so a member who may only invite does not see the
    // administration part.
    return facts_.canEditName || facts_.canEditTopic || facts_.canEditAvatar || facts_.canChangeRoles;
}

void RightPaneRoomInfo::copyLink()
{
    if (room_.roomId().isEmpty())
        return;
    QGuiApplication::clipboard()->setText(roomWebLink(room_.roomId()));
    Q_EMIT linkCopied();
}

void RightPaneRoomInfo::markRead()
{
    const std::optional<platform::matrix::Room> live = room_.room();
    if (!live)
        return;
    // The operations, id and name are passed by value because the coroutine may outlive this
    // object; the QPointer tells it whether that happened.
    [](QPointer<RightPaneRoomInfo> self, RoomOptionsOperations ops, QString roomId, QString name) -> QCoro::Task<void> {
        const chat::RoomReadAnswer answer = co_await chat::askRoomRead(ops.markRead, roomId, name);
        // An answer that arrives after the pane moved to another room is dropped, as its feedback
        // would seem to concern the room now shown.
        if (self && self->room_.roomId() == roomId)
            Q_EMIT self->feedback(answer.text, answer.marked ? kMarkedReadMs : kMarkReadFailedMs, !answer.marked);
    }(this, ops_, room_.roomId(), QString::fromStdString(live->displayName()));
}

} // namespace tessaly::features::home
