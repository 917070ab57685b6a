#pragma once

#include "features/home/right_pane/pane_pinned_tab.h"
#include "features/home/right_pane/pane_room_search.h"
#include "features/home/right_pane/pane_threads.h"
#include "features/home/right_pane/pane_room.h"
#include "platform/state/provider_container.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

namespace tessaly::features::home {

class RightPaneMembers;
class RightPaneRoomInfo;
class RoomAdministration;

// The right detail pane beside the frame's room: the frame's inputs (room,
// tab, the thread it wants open with its target event and search words) and
// what the tabs share. Each tab's concern is a constant sub-object; the shell
// applies the room and thread changes to them in a fixed order and tells
// them when the pane goes away. The pane never changes its tab itself: it
// asks the frame (tabChangeRequested, closeRequested, roomLeft).
class WebRightDetailPaneController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString roomId READ roomId WRITE setRoomId NOTIFY roomIdChanged)
    // "threads", "roomInfo", "pinned" or "search".
    Q_PROPERTY(QString tab READ tab WRITE setTab NOTIFY tabChanged)
    Q_PROPERTY(QString activeThreadRootId READ activeThreadRootId WRITE setActiveThreadRootId NOTIFY threadInputChanged)
    Q_PROPERTY(QString threadTargetEventId READ threadTargetEventId WRITE setThreadTargetEventId NOTIFY
                   threadInputChanged)
    Q_PROPERTY(QString threadSearchText READ threadSearchText WRITE setThreadSearchText NOTIFY threadInputChanged)
    // The room info tab's title: a direct chat's or a room's.
    Q_PROPERTY(QString roomInfoTitle READ roomInfoTitle NOTIFY roomInfoTitleChanged)
    // The tab concerns, made once with the pane. The threads tab's list,
    // open thread and reply composer are parts of `threads`: the shell hands
    // it the room, whether its tab shows and a thread the frame gives; it
    // registers the thread it shows as the pane's.
    Q_PROPERTY(tessaly::features::chat::PaneThreads* threads READ threads CONSTANT)
    Q_PROPERTY(tessaly::features::chat::PanePinnedTab* pinned READ pinned CONSTANT)
    Q_PROPERTY(tessaly::features::chat::PaneRoomSearch* search READ search CONSTANT)
    Q_PROPERTY(tessaly::features::home::RightPaneRoomInfo* roomInfo READ roomInfo CONSTANT)
    Q_PROPERTY(tessaly::features::home::RightPaneMembers* members READ members CONSTANT)
    Q_PROPERTY(tessaly::features::home::RoomAdministration* admin READ admin CONSTANT)

public:
    explicit WebRightDetailPaneController(QObject* parent = nullptr);
    WebRightDetailPaneController(platform::ProviderContainer& providers, QObject* parent = nullptr);

    QString roomId() const { return roomId_; }
    void setRoomId(const QString& roomId);
    QString tab() const { return tab_; }
    void setTab(const QString& tab);
    QString activeThreadRootId() const { return rootInput_.value_or(QString()); }
    void setActiveThreadRootId(const QString& rootId);
    QString threadTargetEventId() const { return targetInput_.value_or(QString()); }
    void setThreadTargetEventId(const QString& eventId);
    QString threadSearchText() const { return searchInput_.value_or(QString()); }
    void setThreadSearchText(const QString& text);
    QString roomInfoTitle() const;
    chat::PaneThreads* threads() const { return threads_; }
    chat::PanePinnedTab* pinned() const { return pinned_; }
    chat::PaneRoomSearch* search() const { return search_; }
    RightPaneRoomInfo* roomInfo() const { return roomInfo_; }
    RightPaneMembers* members() const { return members_; }
    RoomAdministration* admin() const { return admin_; }

    void classBegin() override {}
    void componentComplete() override;

    // The threads header's double tick; allThreadsMarkedRead tells the count once the marks are made.
    Q_INVOKABLE void markAllThreadsRead();

Q_SIGNALS:
    void roomIdChanged();
    void tabChanged();
    void threadInputChanged();
    void roomInfoTitleChanged();
    // Asks the frame to show another tab.
    void tabChangeRequested(const QString& tab);
    void closeRequested();
    // The user left or deleted the room: the frame deselects it.
    void roomLeft();
    void allThreadsMarkedRead(int count);

private:
    void applyRoomChange(bool firstRoom);
    void applyThreadInputs(bool markOpened = false);
    bool threadsTabShown() const;
    void watchRoom();

    platform::ProviderContainer& providers_;
    std::vector<platform::Subscription> subscriptions_;
    bool completed_ = false;
    QString roomId_;
    QString tab_;
    std::optional<QString> rootInput_;
    std::optional<QString> targetInput_;
    std::optional<QString> searchInput_;

    // Read by the room info tab, its members and its administration alike.
    PaneRoom room_;
    chat::PaneThreads* const threads_;
    chat::PanePinnedTab* const pinned_;
    chat::PaneRoomSearch* const search_;
    RightPaneRoomInfo* const roomInfo_;
    RightPaneMembers* const members_;
    RoomAdministration* const admin_;
};

} // namespace tessaly::features::home
