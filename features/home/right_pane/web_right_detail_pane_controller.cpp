#include "features/home/right_pane/web_right_detail_pane_controller.h"

#include "core/providers/session_providers.h"
#include "core/services/app_log_service.h"
#include "features/chat/models/provided_thread_summaries.h"
#include "features/chat/models/thread_read_marking.h"
#include "features/chat/models/thread_reply_notice.h"
#include "features/home/right_pane/right_pane_members.h"
#include "features/home/right_pane/right_pane_room_info.h"
#include "features/home/right_pane/right_pane_threads.h"
#include "features/home/right_pane/room_administration.h"
#include "platform/state/view_providers.h"

#include <QPointer>
#include <QTimer>

namespace tessaly::features::home {
namespace {

const QString kPaneThreadsTab = QStringLiteral("threads");

std::optional<QString> inputOrNone(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

} // namespace

WebRightDetailPaneController::WebRightDetailPaneController(QObject* parent)
    : WebRightDetailPaneController(*platform::viewProviders(), parent)
{
}

WebRightDetailPaneController::WebRightDetailPaneController(platform::ProviderContainer& providers, QObject* parent)
    : QObject(parent), providers_(providers), threads_(new RightPaneThreads(providers, this)),
      roomInfo_(new RightPaneRoomInfo(providers, room_, this)), members_(new RightPaneMembers(providers, room_, this)),
      admin_(new RoomAdministration(providers, room_, this))
{
    connect(admin_, &RoomAdministration::roomChanged, this, [this] {
        roomInfo_->refresh();
        members_->refresh();
    });
    connect(admin_, &RoomAdministration::roomLeft, this, &WebRightDetailPaneController::roomLeft);
    // Back to the list, or a thread opened from the list.
    connect(threads_, &RightPaneThreads::activeThreadChanged, this, &WebRightDetailPaneController::registerPaneThread);
}

WebRightDetailPaneController::~WebRightDetailPaneController()
{
    if (completed_)
        chat::OpenThreadRegistry::setPaneThread(roomId_, std::nullopt);
}

void WebRightDetailPaneController::componentComplete()
{
    completed_ = true;
    threads_->adopt(roomId_, rootInput_, targetInput_, searchInput_);
    watchRoom();
    if (rootInput_)
        markGivenThreadOpenedAfterFirstFrame();
}

void WebRightDetailPaneController::setRoomId(const QString& roomId)
{
    if (roomId == roomId_)
        return;
    const QString old = roomId_;
    roomId_ = roomId;
    Q_EMIT roomIdChanged();
    if (completed_)
        applyRoomChange(old);
}

void WebRightDetailPaneController::applyRoomChange(const QString& oldRoomId)
{
    chat::OpenThreadRegistry::setPaneThread(oldRoomId, std::nullopt);
    threads_->forgetRoom();
    members_->resetForRoom();
    if (rootInput_)
        threads_->adopt(roomId_, rootInput_, targetInput_, searchInput_);
    watchRoom();
}

void WebRightDetailPaneController::setTab(const QString& tab)
{
    if (tab == tab_)
        return;
    tab_ = tab;
    Q_EMIT tabChanged();
    registerPaneThread();
}

void WebRightDetailPaneController::setActiveThreadRootId(const QString& rootId)
{
    std::optional<QString> next = inputOrNone(rootId);
    if (next == rootInput_)
        return;
    rootInput_ = std::move(next);
    Q_EMIT threadInputChanged();
    if (completed_)
        applyThreadInputs();
}

void WebRightDetailPaneController::setThreadTargetEventId(const QString& eventId)
{
    std::optional<QString> next = inputOrNone(eventId);
    if (next == targetInput_)
        return;
    targetInput_ = std::move(next);
    Q_EMIT threadInputChanged();
    if (completed_)
        applyThreadInputs();
}

void WebRightDetailPaneController::setThreadSearchText(const QString& text)
{
    std::optional<QString> next = inputOrNone(text);
    if (next == searchInput_)
        return;
    searchInput_ = std::move(next);
    Q_EMIT threadInputChanged();
    if (completed_)
        applyThreadInputs();
}

// A thread the frame cleared stays on show until the user goes back to the list.
void WebRightDetailPaneController::applyThreadInputs()
{
    if (rootInput_)
        threads_->adopt(roomId_, rootInput_, targetInput_, searchInput_);
}

void WebRightDetailPaneController::registerPaneThread()
{
    if (!completed_)
        return;
    chat::OpenThreadRegistry::setPaneThread(
        roomId_, tab_ == kPaneThreadsTab ? inputOrNone(threads_->activeRootId()) : std::nullopt);
}

void WebRightDetailPaneController::markGivenThreadOpenedAfterFirstFrame()
{
    const QString root = *rootInput_;
    QTimer::singleShot(0, this, [this, root] {
        if (threads_->activeRootId() != root)
            return;
        [](platform::ProviderContainer* providers, QString roomId, QString rootId) -> QCoro::Task<void> {
            try {
                chat::ProvidedThreadSummaries summaries(*providers);
                co_await core::markThreadOpened({providers, &summaries}, roomId, rootId);
            } catch (const std::exception& error) {
                core::AppLogService::warn(QStringLiteral("Marking the pane's thread opened failed: ")
                                              + QString::fromUtf8(error.what()),
                                          QStringLiteral("THREADS"));
            }
        }(&providers_, roomId_, root);
    });
}

void WebRightDetailPaneController::watchRoom()
{
    subscriptions_.clear();
    room_.setRoomId(roomId_);
    threads_->watchRoom(roomId_);
    roomInfo_->follow();
    members_->follow();
    if (!roomId_.isEmpty())
        subscriptions_.push_back(
            providers_.listen(core::roomInfoByIdProvider(roomId_), [this](auto&) { Q_EMIT roomInfoTitleChanged(); }));
    Q_EMIT roomInfoTitleChanged();
}

QString WebRightDetailPaneController::roomInfoTitle() const
{
    const std::optional<core::RoomInfo> info =
        roomId_.isEmpty() ? std::nullopt : providers_.read(core::roomInfoByIdProvider(roomId_)).value();
    return info && info->isDirectChat ? QStringLiteral("Thông tin cuộc trò chuyện")
                                      : QStringLiteral("Thông tin phòng & Thành viên");
}

} // namespace tessaly::features::home
