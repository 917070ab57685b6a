/*
 * Runs a room's group meeting and its call history. A meeting begins when a name is made for it;
 * copying, sending and joining do nothing before that, and changing the room drops the name.
 * Sending posts the invitation through the room service and then joins the meeting. The history is
 * drawn from the followed timeline, which is given the room's id only while the history is open.
 * Slow work runs in coroutines that hold a QPointer, so an answer arriving after the controller is
 * gone touches nothing.
 */
#include "features/chat/room_header/room_calls_controller.h"

#include "features/chat/bubbles/call_history_card.h"

#include "core/matrix/organisation_settings.h"
#include "core/providers/session_providers.h"
#include "core/rooms/matrix_room_service.h"
#include "core/rooms/timeline_notifier.h"
#include "core/voip/orvex_meet_service.h"
#include "platform/matrix/matrix_client.h"
#include "platform/state/view_providers.h"
#include "shared/widgets/feedback/shown_error.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QVariantMap>

namespace tessaly::features::chat {
namespace {

using core::OrvexMeetService;

const QString kNoClient = QStringLiteral("Matrix client not initialized");

} // namespace

RoomCallsController::RoomCallsController(QObject* parent) : RoomCallsController(*platform::viewProviders(), parent) {}

// timeline_ is the last field, so it is destroyed first, and its callback goes before the fields
// that a historyChanged handler may read. host_ is worked out once here and does not follow a
// later change of the organisation's domain.
RoomCallsController::RoomCallsController(platform::ProviderContainer& providers, QObject* parent)
    : QObject(parent), providers_(providers), host_(OrvexMeetService::serverHost(core::OrganisationSettings::domain())),
      timeline_(providers, [this] { Q_EMIT historyChanged(); })
{
}

RoomCallsController::~RoomCallsController() = default;

void RoomCallsController::setRoomId(const QString& roomId)
{
    if (roomId == roomId_)
        return;
    roomId_ = roomId;
    // A meeting belongs to the room it was prepared for; keeping its name would let the next room
    // send or join it.
    meetingName_.clear();
    Q_EMIT roomIdChanged();
    Q_EMIT meetingChanged();
    timeline_.follow(historyOpen_ ? roomId_ : QString());
}

void RoomCallsController::setChatName(const QString& name)
{
    if (name == chatName_)
        return;
    chatName_ = name;
    Q_EMIT chatNameChanged();
    Q_EMIT meetingChanged();
}

QString RoomCallsController::meetingLink() const
{
    return meetingName_.isEmpty() ? QString() : OrvexMeetService::meetUrl(host_, meetingName_);
}

QString RoomCallsController::meetingText() const
{
    return QStringLiteral("Cuộc họp trực tuyến dành cho nhóm \"") + chatName_ +
           QStringLiteral("\" trên hệ thống Orvex Meet (") + host_ + QStringLiteral(").");
}

// The user's name as the room's state gives it, else the user id.
QString RoomCallsController::displayName() const
{
    core::MatrixRoomService* service = core::MatrixRoomService::existing();
    platform::matrix::MatrixClient* client = service ? service->clientOrNull() : nullptr;
    const std::string own = client ? client->userId().value_or(std::string()) : std::string();
    if (const auto room = service ? service->getRoomById(roomId_) : std::nullopt) {
        if (const std::string name = room->memberDisplayName(own); !name.empty())
            return QString::fromStdString(name);
    }
    return QString::fromStdString(own);
}

bool RoomCallsController::prepareMeeting(bool video)
{
    core::MatrixRoomService* service = core::MatrixRoomService::existing();
    if (!service || !service->clientOrNull()) {
        Q_EMIT feedback(kNoClient);
        return false;
    }
    video_ = video;
    meetingName_ = OrvexMeetService::newMeetingName();
    // Taken now, so joining later needs no client or room lookup.
    displayName_ = displayName();
    Q_EMIT meetingChanged();
    return true;
}

void RoomCallsController::copyMeetingLink()
{
    if (meetingName_.isEmpty())
        return;
    QGuiApplication::clipboard()->setText(meetingLink());
    Q_EMIT feedback(QStringLiteral("Đã sao chép liên kết cuộc họp."));
}

void RoomCallsController::joinMeeting()
{
    if (meetingName_.isEmpty())
        return;
    // Values go in as parameters because a coroutine keeps them in its own frame, while captures
    // would die with the temporary lambda at the end of this statement.
    [](QPointer<RoomCallsController> self, QString host, QString meetingName,
       QString displayName) -> QCoro::Task<void> {
        const bool opened = co_await OrvexMeetService::launchMeeting(host, meetingName, displayName);
        if (self && !opened)
            Q_EMIT self->feedback(QStringLiteral("Không mở được cuộc họp trong trình duyệt."));
    }(this, host_, meetingName_, displayName_);
}

void RoomCallsController::sendMeetingLinkAndJoin()
{
    core::MatrixRoomService* service = core::MatrixRoomService::existing();
    // sending_ refuses a second press while a send is under way, which would otherwise post the
    // invitation twice.
    if (meetingName_.isEmpty() || sending_ || !service)
        return;
    sending_ = true;
    Q_EMIT meetingChanged();
    const QString text = OrvexMeetService::formatInviteMessage(video_, host_, meetingName_, chatName_);
    [](QPointer<RoomCallsController> self, core::MatrixRoomService* rooms, QString roomId,
       QString invitation) -> QCoro::Task<void> {
        std::optional<QString> failure;
        try {
            co_await rooms->sendTextMessage(roomId, invitation);
        } catch (const std::exception&) {
            failure = widgets::shownError(std::current_exception());
        }
        if (!self || self->roomId_ != roomId)
            co_return;
        self->sending_ = false;
        Q_EMIT self->meetingChanged();
        if (failure) {
            Q_EMIT self->feedback(QStringLiteral("Không gửi được liên kết vào nhóm: ") + *failure);
            co_return;
        }
        self->joinMeeting();
    }(this, service, roomId_, text);
}

void RoomCallsController::followHistory(bool open)
{
    // setRoomId reads this flag, so a room change while the history is open moves the timeline
    // along, and with it closed no room is followed.
    historyOpen_ = open;
    historyLoadFailed_ = false;
    timeline_.follow(open ? roomId_ : QString());
    Q_EMIT historyChanged();
}

QVariantList RoomCallsController::historyRows() const
{
    QVariantList rows;
    const core::TimelineState* state = timeline_.state();
    if (!state)
        return rows;
    for (const core::TimelineMessage& message : state->messages) {
        // Ordinary messages carry no callHistory, and records naming another room are left out:
        // five messages with two calls of this room give two rows.
        if (!message.callHistory || message.callHistory->roomId != roomId_)
            continue;
        rows.append(callHistoryCardData(*message.callHistory));
    }
    return rows;
}

bool RoomCallsController::historyHasMore() const
{
    return timeline_.state() && timeline_.state()->hasMore;
}

void RoomCallsController::loadMoreHistory()
{
    // One page is requested at a time; without a timeline or a further page the call changes
    // nothing, not even the failure flag.
    if (!timeline_.notifier() || historyLoading_ || !historyHasMore())
        return;
    historyLoading_ = true;
    historyLoadFailed_ = false;
    Q_EMIT historyChanged();
    // The shared pointer keeps the notifier alive through the wait, even if the follower turns to
    // another room meanwhile.
    [](QPointer<RoomCallsController> self, std::shared_ptr<core::TimelineNotifier> notifier) -> QCoro::Task<void> {
        bool failed = false;
        try {
            co_await notifier->loadMore();
        } catch (const std::exception&) {
            failed = true;
        }
        if (!self)
            co_return;
        self->historyLoading_ = false;
        self->historyLoadFailed_ = failed;
        Q_EMIT self->historyChanged();
    }(this, timeline_.notifier());
}

int RoomCallsController::callAgainKind(const QString& rowId, bool isGroup) const
{
    const core::TimelineState* state = timeline_.state();
    if (isGroup || !state)
        return -1;
    // A match gives 1 for a video call and 0 for a voice call; an unset isVideo gives -1, so a
    // call of unknown kind is not offered again.
    for (const core::TimelineMessage& message : state->messages)
        if (message.callHistory && message.callHistory->eventId == rowId && message.callHistory->roomId == roomId_)
            return message.callHistory->isVideo ? int(*message.callHistory->isVideo) : -1;
    return -1;
}

} // namespace tessaly::features::chat
