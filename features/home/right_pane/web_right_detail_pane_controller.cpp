/*
 * Passes what the frame sets on the pane (a room, a tab, and a thread with its target and search
 * words) to the parts that show it. Setters store the value and signal; until componentComplete
 * has run they do nothing more, and afterwards they also apply the change. Room info, members and
 * administration share one PaneRoom, which watchRoom points at the current room.
 */
#include "features/home/right_pane/web_right_detail_pane_controller.h"

#include "core/providers/session_providers.h"
#include "features/chat/thread_state/provided_thread_summaries.h"
#include "features/home/right_pane/right_pane_members.h"
#include "features/home/right_pane/right_pane_room_info.h"
#include "features/home/right_pane/room_administration.h"
#include "platform/state/view_providers.h"

#include <QPointer>

namespace tessaly::features::home {
namespace {

const QString kPaneThreadsTab = QStringLiteral("threads");

// Turns the empty string, which stands for "not given", into nullopt, so the setters can compare
// and test inputs as optionals.
std::optional<QString> inputOrNone(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

} // namespace

// Uses the views' shared container, which must exist by now because it is dereferenced at once.
WebRightDetailPaneController::WebRightDetailPaneController(QObject* parent)
    : WebRightDetailPaneController(*platform::viewProviders(), parent)
{
}

WebRightDetailPaneController::WebRightDetailPaneController(platform::ProviderContainer& providers, QObject* parent)
    : QObject(parent), providers_(providers), threads_(new chat::PaneThreads(providers, this)),
      pinned_(new chat::PanePinnedTab(providers, this)), search_(new chat::PaneRoomSearch(this)),
      roomInfo_(new RightPaneRoomInfo(providers, room_, this)), members_(new RightPaneMembers(providers, room_, this)),
      admin_(new RoomAdministration(providers, room_, this))
{
    // A change made through admin_ reaches the other two parts only by this connection; they are
    // refreshed after change() has run its afterSuccess step.
    connect(admin_, &RoomAdministration::roomChanged, this, [this] {
        roomInfo_->refresh();
        members_->refresh();
    });
    connect(admin_, &RoomAdministration::roomLeft, this, &WebRightDetailPaneController::roomLeft);
}

// The list's first page loads before the given thread's replies.
void WebRightDetailPaneController::componentComplete()
{
    // From here on the setters act by themselves. Whatever they stored before is applied once
    // below, so the order in which the properties were first set does not matter.
    completed_ = true;
    threads_->setRoomId(roomId_);
    search_->setRoomId(roomId_);
    pinned_->setRoomId(roomId_);
    pinned_->componentComplete();
    threads_->setTabShown(threadsTabShown());
    applyThreadInputs(true);
    watchRoom();
}

void WebRightDetailPaneController::setRoomId(const QString& roomId)
{
    if (roomId == roomId_)
        return;
    // Read before the id is overwritten. Going from no room to A gives true, from A to B false,
    // and from an emptied pane to B true again.
    const bool first = roomId_.isEmpty();
    roomId_ = roomId;
    Q_EMIT roomIdChanged();
    if (completed_)
        applyRoomChange(first);
}

// Nothing of the old room stays; then the frame's thread, the members and
// the list's first page, in that order. The frame's slot hands the pane its
// first room once it is made: that thread is marked opened as at creation.
void WebRightDetailPaneController::applyRoomChange(bool firstRoom)
{
    threads_->setRoomId(roomId_);
    search_->setRoomId(roomId_);
    pinned_->setRoomId(roomId_);
    applyThreadInputs(firstRoom);
    members_->resetForRoom();
    // With another tab shown the list is not restarted here.
    if (threadsTabShown())
        threads_->list()->restart();
    // Comes after resetForRoom, so the members part is cleared before it follows the new room.
    watchRoom();
}

void WebRightDetailPaneController::setTab(const QString& tab)
{
    if (tab == tab_)
        return;
    tab_ = tab;
    Q_EMIT tabChanged();
    if (completed_)
        threads_->setTabShown(threadsTabShown());
}

bool WebRightDetailPaneController::threadsTabShown() const
{
    return tab_ == kPaneThreadsTab;
}

void WebRightDetailPaneController::setActiveThreadRootId(const QString& rootId)
{
    // Setting the same root again stops here, so it neither signals nor reopens the thread.
    std::optional<QString> next = inputOrNone(rootId);
    if (next == rootInput_)
        return;
    rootInput_ = std::move(next);
    Q_EMIT threadInputChanged();
    if (!completed_)
        return;
    // A thread the frame cleared closes, and the list shows again.
    if (rootInput_)
        applyThreadInputs();
    else
        threads_->back();
}

void WebRightDetailPaneController::setThreadTargetEventId(const QString& eventId)
{
    std::optional<QString> next = inputOrNone(eventId);
    if (next == targetInput_)
        return;
    targetInput_ = std::move(next);
    Q_EMIT threadInputChanged();
    // Without a root this does nothing yet, but the target is kept and goes along when a root is
    // set.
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

// Another thread resets the composer, another target keeps it.
void WebRightDetailPaneController::applyThreadInputs(bool markOpened)
{
    // A missing target or search text is passed on as an empty string.
    if (rootInput_)
        threads_->openAt(*rootInput_, targetInput_.value_or(QString()), searchInput_.value_or(QString()), markOpened);
}

void WebRightDetailPaneController::markAllThreadsRead()
{
    if (roomId_.isEmpty())
        return;
    // The room id is copied into the coroutine, so the marking stays with the room it was asked
    // for even if the pane changes rooms during the await.
    [](QPointer<WebRightDetailPaneController> self, platform::ProviderContainer* providers,
       QString roomId) -> QCoro::Task<void> {
        auto marking = chat::markAllThreadsOpenedWith(*providers, roomId);
        const std::optional<int> count = co_await std::move(marking);
        // Without a count, or once another room is shown, no signal is sent.
        if (count && self && self->roomId_ == roomId)
            Q_EMIT self->allThreadsMarkedRead(*count);
    }(this, &providers_, roomId_);
}

void WebRightDetailPaneController::watchRoom()
{
    subscriptions_.clear();
    // The shared room has to be switched before the two follow() calls, since both parts were
    // built on it.
    room_.setRoomId(roomId_);
    roomInfo_->follow();
    members_->follow();
    if (!roomId_.isEmpty())
        subscriptions_.push_back(
            providers_.listen(core::roomInfoByIdProvider(roomId_), [this](auto&) { Q_EMIT roomInfoTitleChanged(); }));
    // The title depends on the room id as well as on the provider, so it is announced for each new
    // room, including an empty one that has no listener.
    Q_EMIT roomInfoTitleChanged();
}

QString WebRightDetailPaneController::roomInfoTitle() const
{
    // Until the room's info is there, or with no room at all, the title is the one for group
    // rooms; the listener in watchRoom has it read again when the info changes.
    const std::optional<core::RoomInfo> info =
        roomId_.isEmpty() ? std::nullopt : providers_.read(core::roomInfoByIdProvider(roomId_)).value();
    return info && info->isDirectChat ? QStringLiteral("Thông tin cuộc trò chuyện")
                                      : QStringLiteral("Thông tin phòng & Thành viên");
}

} // namespace tessaly::features::home
