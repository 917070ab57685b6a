#include "features/home/frame/desktop_frame_controller.h"

#include "core/matrix/matrix_service.h"
#include "core/notifications/in_app_notification_service.h"
#include "core/providers/session_providers.h"
#include "core/providers/shortcut_bus_provider.h"
#include "features/home/frame/frame_geometry.h"
#include "features/home/frame/frame_rooms.h"
#include "features/home/frame/frame_shortcut_map.h"
#include "platform/state/view_providers.h"
#include "platform/storage/preferences_store.h"

#include <QCoroTask>
#include <QPointer>

#include <utility>

namespace tessaly::features::home {
namespace {

using core::WebNavSection;

const QStringList kRightTabs{QStringLiteral("roomInfo"), QStringLiteral("threads"), QStringLiteral("pinned"),
                             QStringLiteral("search")};
const QString kThreadsTab = QStringLiteral("threads");

std::optional<QString> presentOrNone(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

core::InAppNotificationService& notifications()
{
    return core::InAppNotificationService::instance();
}

// Preference writes are fire-and-forget: the store keeps what it can.
void persistRoom(const QString& roomId)
{
    platform::PreferencesStore::instance().setString(DesktopFrameController::kLastActiveRoomKey, roomId);
}

void clearPersistedRoom()
{
    platform::PreferencesStore::instance().remove(DesktopFrameController::kLastActiveRoomKey);
}

} // namespace

const QString DesktopFrameController::kLastActiveRoomKey = QStringLiteral("web_last_active_room_id");

DesktopFrameController::DesktopFrameController(QObject* parent)
    : DesktopFrameController(*platform::viewProviders(), parent)
{
}

DesktopFrameController::DesktopFrameController(platform::ProviderContainer& providers, QObject* parent)
    : QObject(parent), providers_(providers), roomListWidth_(kRoomListLimits.initial),
      rightPaneWidth_(kRightPaneLimits.initial)
{
}

DesktopFrameController::~DesktopFrameController()
{
    if (selectedRoomId_)
        notifications().clearActiveRoomId(*selectedRoomId_);
}

void DesktopFrameController::componentComplete()
{
    completed_ = true;
    userId_ = providers_.read(core::currentUserIdProvider).value();
    lastAccount_ = userId_;
    const auto initialRoom = presentOrNone(initialRoomId_);
    if (initialRoom) {
        activeSection_ = WebNavSection::allChats;
        selectedRoomId_ = initialRoom;
        notifications().setActiveRoomId(initialRoom);
        persistRoom(*initialRoom);
    } else {
        activeSection_ = providers_.read(core::webActiveSectionProvider).value();
    }
    Q_EMIT activeSectionChanged();
    Q_EMIT selectedRoomIdChanged();

    subscriptions_.push_back(providers_.listen(core::webActiveSectionProvider, [this](auto& holder) {
        if (holder.value() != activeSection_)
            setActiveSection(holder.value());
    }));
    subscriptions_.push_back(providers_.listen(core::roomListProvider, [this](auto&) { onRoomListChanged(); }));
    subscriptions_.push_back(providers_.listen(core::currentUserIdProvider, [this](auto&) { onUserChanged(); }));

    // After the first frame, as the frame's own callers expect it settled.
    QMetaObject::invokeMethod(
        this,
        [this, initialRoom] {
            if (initialRoom) {
                providers_.read(core::webActiveSectionProvider).set(WebNavSection::allChats);
                providers_.read(core::webSelectedRoomProvider).set(initialRoom);
            }
            if (chatSectionActive() && !selectedRoomId_)
                restoreLastActiveRoomOrFirst();
        },
        Qt::QueuedConnection);
}

void DesktopFrameController::setInitialRoomId(const QString& roomId)
{
    if (roomId == initialRoomId_)
        return;
    const QString previous = initialRoomId_;
    initialRoomId_ = roomId;
    Q_EMIT initialRoomIdChanged();
    // A new route for the frame already shown.
    if (completed_ && !roomId.isEmpty() && roomId != previous && roomId != selectedRoomId()) {
        selectRoom(roomId);
        setActiveSection(WebNavSection::allChats);
    }
}

void DesktopFrameController::setActiveSection(WebNavSection section)
{
    providers_.read(core::webActiveSectionProvider).set(section);
    if (section == activeSection_)
        return;
    activeSection_ = section;
    Q_EMIT activeSectionChanged();
}

void DesktopFrameController::changeSection(const QString& section)
{
    if (const auto named = core::webNavSectionFromName(section))
        setActiveSection(*named);
}

void DesktopFrameController::setSelectedSettingsTab(const QString& tab)
{
    if (tab == selectedSettingsTab_)
        return;
    selectedSettingsTab_ = tab;
    Q_EMIT selectedSettingsTabChanged();
}

QString DesktopFrameController::currentUserId() const
{
    return userId_.value_or(QString());
}

void DesktopFrameController::setSelectedRoom(std::optional<QString> roomId)
{
    if (roomId == selectedRoomId_)
        return;
    selectedRoomId_ = std::move(roomId);
    Q_EMIT selectedRoomIdChanged();
}

void DesktopFrameController::setRightPane(std::optional<QString> tab, std::optional<QString> threadRootId,
                                          std::optional<QString> focusEventId, std::optional<QString> searchQuery)
{
    if (tab == rightTab_ && threadRootId == activeThreadRootId_ && focusEventId == threadFocusEventId_ &&
        searchQuery == threadSearchQuery_)
        return;
    rightTab_ = std::move(tab);
    activeThreadRootId_ = std::move(threadRootId);
    threadFocusEventId_ = std::move(focusEventId);
    threadSearchQuery_ = std::move(searchQuery);
    Q_EMIT rightPaneChanged();
}

void DesktopFrameController::selectRoom(const QString& roomId)
{
    if (roomId.isEmpty())
        return;
    providers_.read(core::webSelectedRoomProvider).set(roomId);
    notifications().setActiveRoomId(roomId);
    persistRoom(roomId);
    if (roomId != selectedRoomId())
        setRightPane(rightTab_, std::nullopt, std::nullopt, std::nullopt);
    setSelectedRoom(roomId);
}

void DesktopFrameController::deselectRoom()
{
    clearPersistedRoom();
    if (selectedRoomId_)
        notifications().clearActiveRoomId(*selectedRoomId_);
    setRightPane(std::nullopt, std::nullopt, threadFocusEventId_, threadSearchQuery_);
    setSelectedRoom(std::nullopt);
    providers_.read(core::webSelectedRoomProvider).set(std::nullopt);
}

void DesktopFrameController::selectSpace(const QString& spaceId)
{
    auto next = presentOrNone(spaceId);
    if (next == selectedSpaceId_)
        return;
    selectedSpaceId_ = std::move(next);
    Q_EMIT selectedSpaceIdChanged();
}

QStringList DesktopFrameController::orderedRoomsForActiveSection() const
{
    return orderedRoomsForSection(providers_.read(core::roomListProvider).value(), activeSection_);
}

void DesktopFrameController::restoreLastActiveRoomOrFirst()
{
    if (selectedRoomId_)
        return;
    const auto& store = platform::PreferencesStore::instance();
    // An unreadable store counts as nothing stored: the first room is taken.
    const auto stored = store.wasRead() ? store.getString(kLastActiveRoomKey) : std::nullopt;
    if (const auto room = restoredRoom(orderedRoomsForActiveSection(), stored))
        selectRoom(*room);
}

void DesktopFrameController::cycleRoom(bool forward)
{
    const auto target = cycledRoom(orderedRoomsForActiveSection(), selectedRoomId_, forward);
    if (!target)
        return;
    if (!chatSectionActive())
        setActiveSection(WebNavSection::allChats);
    selectRoom(*target);
}

void DesktopFrameController::toggleRightTab(const QString& tab)
{
    if (!kRightTabs.contains(tab))
        return;
    if (rightTab_ == tab) {
        setRightPane(std::nullopt, std::nullopt, threadFocusEventId_, threadSearchQuery_);
        return;
    }
    if (tab == kThreadsTab)
        setRightPane(tab, activeThreadRootId_, threadFocusEventId_, threadSearchQuery_);
    else
        setRightPane(tab, std::nullopt, threadFocusEventId_, threadSearchQuery_);
}

// The toggle keys do nothing while no room is shown.
void DesktopFrameController::toggleRightTabOfSelectedRoom(const QString& tab)
{
    if (selectedRoomId_)
        toggleRightTab(tab);
}

void DesktopFrameController::changeRightTab(const QString& tab)
{
    if (kRightTabs.contains(tab))
        setRightPane(tab, activeThreadRootId_, threadFocusEventId_, threadSearchQuery_);
}

void DesktopFrameController::closeRightPane()
{
    setRightPane(std::nullopt, std::nullopt, threadFocusEventId_, threadSearchQuery_);
}

void DesktopFrameController::openThread(const QString& threadRootId, const QString& focusEventId,
                                        const QString& searchQuery)
{
    if (threadRootId.isEmpty())
        return;
    setRightPane(kThreadsTab, threadRootId, presentOrNone(focusEventId), presentOrNone(searchQuery));
}

void DesktopFrameController::toggleThreadList()
{
    setRightPane(rightTab_, std::nullopt, threadFocusEventId_, threadSearchQuery_);
    toggleRightTab(kThreadsTab);
}

void DesktopFrameController::openThreadForRoom(const QString& roomId, const QString& threadRootId)
{
    if (roomId == selectedRoomId())
        openThread(threadRootId);
}

void DesktopFrameController::openSearchHitInThread(const QString& roomId, const QString& threadRootId,
                                                   const QString& eventId, const QString& searchQuery)
{
    selectRoom(roomId);
    openThread(threadRootId, eventId, searchQuery);
}

void DesktopFrameController::setRoomListWidth(double width)
{
    if (qFuzzyCompare(width, roomListWidth_))
        return;
    roomListWidth_ = width;
    Q_EMIT roomListWidthChanged();
}

void DesktopFrameController::setRightPaneWidth(double width)
{
    if (qFuzzyCompare(width, rightPaneWidth_))
        return;
    rightPaneWidth_ = width;
    Q_EMIT rightPaneWidthChanged();
}

void DesktopFrameController::dragRoomListDivider(double horizontalDistance)
{
    setRoomListWidth(draggedRoomListWidth(roomListWidth_, horizontalDistance));
}

void DesktopFrameController::resetRoomListWidth()
{
    setRoomListWidth(kRoomListLimits.initial);
}

void DesktopFrameController::dragRightPaneDivider(double horizontalDistance)
{
    setRightPaneWidth(draggedRightPaneWidth(rightPaneWidth_, horizontalDistance));
}

void DesktopFrameController::resetRightPaneWidth()
{
    setRightPaneWidth(kRightPaneLimits.initial);
}

void DesktopFrameController::setSettingsSearchText(const QString& text)
{
    const QString query = text.trimmed().toLower();
    if (query == settingsQuery_)
        return;
    settingsQuery_ = query;
    Q_EMIT settingsQueryChanged();
}

void DesktopFrameController::dispatchChatShortcut(int action)
{
    providers_.read(core::chatShortcutBusProvider)
        .dispatch(static_cast<core::ChatShortcutAction>(action), selectedRoomId_);
}

void DesktopFrameController::handleShortcut(int intent)
{
    using Intent = FrameShortcutIntent;
    using Action = core::ChatShortcutAction;
    switch (static_cast<Intent>(intent)) {
    case Intent::focusSearch:
        return dispatchChatShortcut(int(Action::focusRoomSearch));
    case Intent::focusComposer:
        return dispatchChatShortcut(int(Action::focusComposer));
    case Intent::nextRoom:
        return cycleRoom(true);
    case Intent::previousRoom:
        return cycleRoom(false);
    case Intent::newChat:
        Q_EMIT newChatRequested();
        return;
    case Intent::toggleRoomInfo:
        return toggleRightTabOfSelectedRoom(QStringLiteral("roomInfo"));
    case Intent::toggleThreads:
        return toggleRightTabOfSelectedRoom(kThreadsTab);
    case Intent::togglePinned:
        return toggleRightTabOfSelectedRoom(QStringLiteral("pinned"));
    case Intent::openSettings:
        return setActiveSection(WebNavSection::settings);
    case Intent::uploadFile:
        return dispatchChatShortcut(int(Action::uploadFile));
    case Intent::startVoiceMessage:
        return dispatchChatShortcut(int(Action::startVoiceMessage));
    case Intent::snipWithApp:
        return dispatchChatShortcut(int(Action::snipWithApp));
    case Intent::snipWithoutApp:
        return dispatchChatShortcut(int(Action::snipWithoutApp));
    case Intent::showShortcutsHelp:
        Q_EMIT shortcutsHelpRequested();
        return;
    }
}

void DesktopFrameController::onRoomListChanged()
{
    if (!selectedRoomId_ && chatSectionActive() && !providers_.read(core::roomListProvider).value().empty())
        restoreLastActiveRoomOrFirst();
}

void DesktopFrameController::onUserChanged()
{
    const auto next = providers_.read(core::currentUserIdProvider).value();
    if (next == userId_)
        return;
    userId_ = next;
    Q_EMIT currentUserIdChanged();
    // Only another account than the last one; signing out, or in again as the same one, keeps the selection.
    if (!next)
        return;
    const auto last = std::exchange(lastAccount_, next);
    if (!last || last == next)
        return;
    clearPersistedRoom();
    if (selectedRoomId_)
        notifications().clearActiveRoomId(*selectedRoomId_);
    selectSpace({});
    setRightPane(std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    setSelectedRoom(std::nullopt);
    providers_.read(core::webSelectedRoomProvider).set(std::nullopt);
    restoreSoon();
}

void DesktopFrameController::restoreSoon()
{
    QMetaObject::invokeMethod(this, &DesktopFrameController::restoreLastActiveRoomOrFirst, Qt::QueuedConnection);
}

void DesktopFrameController::logout()
{
    [](QPointer<DesktopFrameController> self) -> QCoro::Task<void> {
        try {
            co_await core::MatrixService::instance().logout();
        } catch (...) {
            // The session is logged out either way; the router's redirect takes over.
            co_return;
        }
        if (self)
            Q_EMIT self->logoutFinished();
    }(this);
}

} // namespace tessaly::features::home
