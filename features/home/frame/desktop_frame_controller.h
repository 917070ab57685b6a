#pragma once

#include "core/providers/web_frame_providers.h"
#include "platform/state/provider_container.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace tessaly::features::home {

// The state of the desktop frame: the active section, the selected room and
// space, the right pane's tab and thread, the column widths and the settings
// dashboard's entry and search. Ids read "" for none.
class DesktopFrameController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString initialRoomId READ initialRoomId WRITE setInitialRoomId NOTIFY initialRoomIdChanged)
    Q_PROPERTY(QString activeSection READ activeSection NOTIFY activeSectionChanged)
    Q_PROPERTY(bool chatSectionActive READ chatSectionActive NOTIFY activeSectionChanged)
    Q_PROPERTY(QString selectedSettingsTab READ selectedSettingsTab WRITE setSelectedSettingsTab NOTIFY
                   selectedSettingsTabChanged)
    Q_PROPERTY(QString selectedRoomId READ selectedRoomId NOTIFY selectedRoomIdChanged)
    Q_PROPERTY(QString selectedSpaceId READ selectedSpaceId NOTIFY selectedSpaceIdChanged)
    Q_PROPERTY(QString rightTab READ rightTab NOTIFY rightPaneChanged)
    Q_PROPERTY(QString activeThreadRootId READ activeThreadRootId NOTIFY rightPaneChanged)
    Q_PROPERTY(QString threadFocusEventId READ threadFocusEventId NOTIFY rightPaneChanged)
    Q_PROPERTY(QString threadSearchQuery READ threadSearchQuery NOTIFY rightPaneChanged)
    Q_PROPERTY(double roomListWidth READ roomListWidth NOTIFY roomListWidthChanged)
    Q_PROPERTY(double rightPaneWidth READ rightPaneWidth NOTIFY rightPaneWidthChanged)
    Q_PROPERTY(QString settingsQuery READ settingsQuery NOTIFY settingsQueryChanged)
    Q_PROPERTY(QString currentUserId READ currentUserId NOTIFY currentUserIdChanged)

public:
    static const QString kLastActiveRoomKey;

    explicit DesktopFrameController(QObject* parent = nullptr);
    DesktopFrameController(platform::ProviderContainer& providers, QObject* parent = nullptr);
    ~DesktopFrameController() override;

    QString initialRoomId() const { return initialRoomId_; }
    void setInitialRoomId(const QString& roomId);
    QString activeSection() const { return core::webNavSectionName(activeSection_); }
    bool chatSectionActive() const { return core::isChatSection(activeSection_); }
    QString selectedSettingsTab() const { return selectedSettingsTab_; }
    void setSelectedSettingsTab(const QString& tab);
    QString selectedRoomId() const { return selectedRoomId_.value_or(QString()); }
    QString selectedSpaceId() const { return selectedSpaceId_.value_or(QString()); }
    QString rightTab() const { return rightTab_.value_or(QString()); }
    QString activeThreadRootId() const { return activeThreadRootId_.value_or(QString()); }
    QString threadFocusEventId() const { return threadFocusEventId_.value_or(QString()); }
    QString threadSearchQuery() const { return threadSearchQuery_.value_or(QString()); }
    double roomListWidth() const { return roomListWidth_; }
    double rightPaneWidth() const { return rightPaneWidth_; }
    QString settingsQuery() const { return settingsQuery_; }
    QString currentUserId() const;

    // The rail's section callback; an unknown name changes nothing.
    Q_INVOKABLE void changeSection(const QString& section);
    // The select routine.
    Q_INVOKABLE void selectRoom(const QString& roomId);
    // Used when the open room is closed or left.
    Q_INVOKABLE void deselectRoom();
    // "" for none.
    Q_INVOKABLE void selectSpace(const QString& spaceId);
    Q_INVOKABLE QStringList orderedRoomsForActiveSection() const;
    Q_INVOKABLE void restoreLastActiveRoomOrFirst();
    Q_INVOKABLE void cycleRoom(bool forward);

    Q_INVOKABLE void toggleRightTab(const QString& tab);
    // The pane switched tabs itself; the open thread stays.
    Q_INVOKABLE void changeRightTab(const QString& tab);
    Q_INVOKABLE void closeRightPane();
    Q_INVOKABLE void openThread(const QString& threadRootId, const QString& focusEventId = {},
                                const QString& searchQuery = {});
    // The chat room screen's thread-list callback: forgets the open thread.
    Q_INVOKABLE void toggleThreadList();
    // A thread the screen of that room opened; ignored once another room is shown.
    Q_INVOKABLE void openThreadForRoom(const QString& roomId, const QString& threadRootId);
    // A search hit inside a thread of a room.
    Q_INVOKABLE void openSearchHitInThread(const QString& roomId, const QString& threadRootId,
                                           const QString& eventId, const QString& searchQuery);

    Q_INVOKABLE void dragRoomListDivider(double horizontalDistance);
    Q_INVOKABLE void resetRoomListWidth();
    Q_INVOKABLE void dragRightPaneDivider(double horizontalDistance);
    Q_INVOKABLE void resetRightPaneWidth();

    // The settings search field's text, kept lower-cased and trimmed.
    Q_INVOKABLE void setSettingsSearchText(const QString& text);

    // A FrameShortcutIntent caught by the frame's key bindings.
    Q_INVOKABLE void handleShortcut(int intent);
    // Waits for the logout; logoutFinished follows unless it failed or the frame went away.
    Q_INVOKABLE void logout();

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void initialRoomIdChanged();
    void activeSectionChanged();
    void selectedSettingsTabChanged();
    void selectedRoomIdChanged();
    void selectedSpaceIdChanged();
    void rightPaneChanged();
    void roomListWidthChanged();
    void rightPaneWidthChanged();
    void settingsQueryChanged();
    void currentUserIdChanged();
    // Asks the view to push the contacts screen.
    void newChatRequested();
    void shortcutsHelpRequested();
    void logoutFinished();

private:
    void setActiveSection(core::WebNavSection section);
    void setSelectedRoom(std::optional<QString> roomId);
    void setRightPane(std::optional<QString> tab, std::optional<QString> threadRootId,
                      std::optional<QString> focusEventId, std::optional<QString> searchQuery);
    void setRoomListWidth(double width);
    void setRightPaneWidth(double width);
    void dispatchChatShortcut(int action);
    void toggleRightTabOfSelectedRoom(const QString& tab);
    void onRoomListChanged();
    void onUserChanged();
    void restoreSoon();

    platform::ProviderContainer& providers_;
    std::vector<platform::Subscription> subscriptions_;
    bool completed_ = false;

    QString initialRoomId_;
    core::WebNavSection activeSection_ = core::WebNavSection::allChats;
    QString selectedSettingsTab_ = QStringLiteral("profile");
    std::optional<QString> selectedRoomId_;
    std::optional<QString> selectedSpaceId_;
    std::optional<QString> rightTab_;
    std::optional<QString> activeThreadRootId_;
    std::optional<QString> threadFocusEventId_;
    std::optional<QString> threadSearchQuery_;
    double roomListWidth_;
    double rightPaneWidth_;
    QString settingsQuery_;
    std::optional<QString> userId_;
    // The last signed-in account: adding one passes through no account at all.
    std::optional<QString> lastAccount_;
};

} // namespace tessaly::features::home
