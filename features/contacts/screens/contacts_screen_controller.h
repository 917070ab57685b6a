#pragma once

#include "platform/state/provider_container.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <array>

namespace tessaly::core {
class MatrixPresenceRepository;
}

namespace tessaly::features::contacts {

class ContactsDirectTab;
class ContactsDirectoryTab;
class ContactsGroupsTab;

// The contacts screen's frame: the tab shown, one query per tab, the wide
// layout's selection and its counts, opening chats and the presence
// prefetch of rows on screen. The three tabs are its sub-objects.
class ContactsScreenController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // 0 direct, 1 company directory, 2 groups.
    Q_PROPERTY(int currentTab READ currentTab WRITE setCurrentTab NOTIFY currentTabChanged)
    // The tab pages are moving between two tabs.
    Q_PROPERTY(bool tabSwitching READ tabSwitching WRITE setTabSwitching NOTIFY tabSwitchingChanged)
    // The query of the tab shown.
    Q_PROPERTY(QString searchText READ searchText NOTIFY queriesChanged)
    Q_PROPERTY(bool wide READ wide WRITE setWide NOTIFY wideChanged)
    Q_PROPERTY(QString selectedUserId READ selectedUserId NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedDisplayName READ selectedDisplayName NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedAvatarUrl READ selectedAvatarUrl NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedRoomId READ selectedRoomId NOTIFY selectionChanged)
    Q_PROPERTY(int knownContactCount READ knownContactCount NOTIFY countsChanged)
    Q_PROPERTY(int onlineContactCount READ onlineContactCount NOTIFY countsChanged)
    Q_PROPERTY(tessaly::features::contacts::ContactsDirectTab* direct READ direct CONSTANT)
    Q_PROPERTY(tessaly::features::contacts::ContactsDirectoryTab* directory READ directory CONSTANT)
    Q_PROPERTY(tessaly::features::contacts::ContactsGroupsTab* groups READ groups CONSTANT)

public:
    static constexpr int kTabCount = 3;

    explicit ContactsScreenController(QObject* parent = nullptr);
    ContactsScreenController(platform::ProviderContainer& providers, QObject* parent = nullptr);
    ~ContactsScreenController() override;

    platform::ProviderContainer& providers() const { return providers_; }

    int currentTab() const { return currentTab_; }
    void setCurrentTab(int tab);
    bool tabSwitching() const { return tabSwitching_; }
    void setTabSwitching(bool switching);
    QString searchText() const { return queryFor(currentTab_); }
    bool wide() const { return wide_; }
    void setWide(bool wide);
    QString selectedUserId() const { return selectedUserId_; }
    QString selectedDisplayName() const { return selectedDisplayName_; }
    QString selectedAvatarUrl() const { return selectedAvatarUrl_; }
    QString selectedRoomId() const { return selectedRoomId_; }
    int knownContactCount() const { return knownCount_; }
    int onlineContactCount() const { return onlineCount_; }
    ContactsDirectTab* direct() const { return direct_; }
    ContactsDirectoryTab* directory() const { return directory_; }
    ContactsGroupsTab* groups() const { return groups_; }

    // The text of the search field, stored as the query of the tab shown.
    Q_INVOKABLE void setSearchText(const QString& text);
    // The empty text for a tab out of range.
    Q_INVOKABLE QString queryFor(int tab) const;
    // Empties the people data's user search, as the field's clear button does.
    Q_INVOKABLE void clearUserSearch();
    // The person the wide layout's profile pane shows.
    Q_INVOKABLE void select(const QString& userId, const QString& displayName, const QString& avatarUrl,
                            const QString& roomId);
    Q_INVOKABLE void clearSelection();
    // The one-to-one room with the user; chatOpened with its path, or failed.
    Q_INVOKABLE void startChat(const QString& userId);
    // A row of that tab came on screen.
    Q_INVOKABLE void prefetchVisible(const QString& userId, int tab, bool inactive);
    // Loads the room list again.
    Q_INVOKABLE void reloadRooms();

Q_SIGNALS:
    void currentTabChanged();
    void tabSwitchingChanged();
    void queriesChanged();
    void wideChanged();
    void selectionChanged();
    void countsChanged();
    void chatOpened(const QString& path);
    void failed(const QString& message);

private:
    void followPresence();
    void recount();

    platform::ProviderContainer& providers_;
    int currentTab_ = 0;
    bool tabSwitching_ = false;
    std::array<QString, kTabCount> queries_;
    bool wide_ = false;
    QString selectedUserId_;
    QString selectedDisplayName_;
    QString selectedAvatarUrl_;
    QString selectedRoomId_;
    int knownCount_ = 0;
    int onlineCount_ = 0;
    QPointer<core::MatrixPresenceRepository> repository_;
    QMetaObject::Connection presenceChanges_;
    platform::Subscription profileRevision_;
    platform::Subscription presenceRevision_;
    platform::Subscription presenceRepository_;
    platform::Subscription knownContacts_;
    ContactsDirectTab* direct_ = nullptr;
    ContactsDirectoryTab* directory_ = nullptr;
    ContactsGroupsTab* groups_ = nullptr;
};

} // namespace tessaly::features::contacts
