#pragma once

#include "core/providers/shortcut_bus_provider.h"
#include "features/home/room_list/room_list_entries.h"
#include "platform/state/provider_container.h"

#include <QAbstractListModel>
#include <QCoroTask>
#include <QDateTime>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <vector>

namespace tessaly::core {
class L10n;
}

namespace tessaly::features::home {

// The rows of a room list, shared by the desktop pane and the narrow list:
// the session's rooms in the user's order, searched, filtered and split into
// their sections. The quick filter lives here, per list, and is never stored.
class RoomListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    // The narrow list: its sliding room list with placeholders and its rules.
    Q_PROPERTY(bool mobile READ mobile WRITE setMobile NOTIFY mobileChanged)
    // The rail section by name ("allChats", "directMessages", ...); a change
    // drops the chosen filter for the section's own.
    Q_PROPERTY(QString section READ section WRITE setSection NOTIFY sectionChanged)
    Q_PROPERTY(QString selectedSpaceId READ selectedSpaceId WRITE setSelectedSpaceId NOTIFY selectedSpaceIdChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchChanged)
    // The text trimmed and lower-cased.
    Q_PROPERTY(QString searchWords READ searchWords NOTIFY searchChanged)
    Q_PROPERTY(QString currentFilter READ currentFilter WRITE setCurrentFilter NOTIFY currentFilterChanged)
    Q_PROPERTY(QString languageCode READ languageCode WRITE setLanguageCode NOTIFY languageCodeChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY listChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY listChanged)
    // Any room at all before searching and filtering.
    Q_PROPERTY(bool hasRooms READ hasRooms NOTIFY listChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY listChanged)
    Q_PROPERTY(int unreadCount READ unreadCount NOTIFY listChanged)
    Q_PROPERTY(int inviteCount READ inviteCount NOTIFY listChanged)
    Q_PROPERTY(QString title READ title NOTIFY listChanged)
    Q_PROPERTY(QVariantMap texts READ texts NOTIFY languageCodeChanged)
    // The narrow list's create sheet: icon, title, subtitle and route of each entry.
    Q_PROPERTY(QVariantList createOptions READ createOptions NOTIFY languageCodeChanged)

public:
    enum Role {
        KindRole = Qt::UserRole + 1,
        KeyRole,
        RoomIdRole,
        TitleRole,
        AvatarUrlRole,
        HeaderTextRole,
        InvitationHeaderRole,
        IsDirectRole,
        IsEncryptedRole,
        IsInviteRole,
        IsJoinedRole,
        IsFavouriteRole,
        IsMutedRole,
        IsUnreadRole,
        UnreadCountRole,
        CountTextRole,
        HighlightCountRole,
        MentionTextRole,
        ShowDotRole,
        PreviewTextRole,
        // The previewed message came unencrypted into an encrypted room.
        PreviewNotEncryptedRole,
        SenderPrefixRole,
        TimeTextRole,
        PeerAvailabilityRole,
        PeerUnavailableRole,
        RoleChipRole,
        PlaceholderCountRole,
    };

    explicit RoomListModel(QObject* parent = nullptr);
    // On the given container instead of the app's.
    RoomListModel(platform::ProviderContainer& providers, QObject* parent);
    ~RoomListModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    bool mobile() const { return mobile_; }
    void setMobile(bool mobile);
    QString section() const;
    void setSection(const QString& section);
    QString selectedSpaceId() const { return selectedSpaceId_; }
    void setSelectedSpaceId(const QString& spaceId);
    QString searchText() const { return searchText_; }
    void setSearchText(const QString& text);
    QString searchWords() const { return query_.searchWords; }
    QString currentFilter() const;
    void setCurrentFilter(const QString& filter);
    QString languageCode() const;
    void setLanguageCode(const QString& code);
    bool loading() const { return loading_; }
    QString errorText() const { return errorText_; }
    bool hasRooms() const { return hasRooms_; }
    QString emptyText() const;
    int unreadCount() const { return counts_.unreadCount; }
    int inviteCount() const { return counts_.inviteCount; }
    QString title() const;
    QVariantMap texts() const;
    QVariantList createOptions() const;
    const std::vector<RoomListEntry>& entries() const { return entries_; }

    // A row's click: marks a joined room read without waiting (when the room
    // service exists), then announces the room.
    Q_INVOKABLE void activate(const QString& roomId);
    // Every room read and every thread opened; the snack bar follows while
    // the list lives.
    Q_INVOKABLE void markAllAsRead();
    // The narrow list's next sliding page, unless one loads or none is left.
    Q_INVOKABLE void loadNextPage();
    // From now on the room search shortcut asks for the search field.
    Q_INVOKABLE void listenForShortcuts();
    // The view will draw the list's first state: what a new sign-in can do
    // without waits for it, not only for the first sync.
    Q_INVOKABLE void awaitFirstDraw();
    // The view drew the list's first state: what waited goes on.
    Q_INVOKABLE void firstStateDrawn();
    // Asks the chat of the room to scroll to the event, on the next turn.
    Q_INVOKABLE void requestJumpToEvent(const QString& roomId, const QString& eventId, const QString& threadRootId);
    // A row's time text; "" for an invalid time.
    Q_INVOKABLE QString formatTime(const QDateTime& time) const;

Q_SIGNALS:
    void mobileChanged();
    void sectionChanged();
    void selectedSpaceIdChanged();
    void searchChanged();
    void currentFilterChanged();
    void languageCodeChanged();
    void listChanged();
    void roomActivated(const QString& roomId);
    void snackBarRequested(const QString& text, int durationMs);
    // How many rooms the server marked read.
    void markAllAsReadFinished(int count);
    void searchFocusRequested();

private:
    static QCoro::Task<void> runMarkAllAsRead(QPointer<RoomListModel> self);
    void follow();
    void rebuild();
    void setEntries(std::vector<RoomListEntry> next);
    // Moves, removes and inserts rows until they stand as in next; false
    // where keys repeat, and nothing changed then.
    bool reshapeTo(const std::vector<RoomListEntry>& next);
    const core::L10n& l10n() const;

    platform::ProviderContainer* providers_;
    std::vector<platform::Subscription> subscriptions_;
    bool mobile_ = false;
    core::WebNavSection section_ = core::WebNavSection::allChats;
    QString selectedSpaceId_;
    QString searchText_;
    RoomListQuery query_;
    std::unique_ptr<core::L10n> l10n_;
    bool loading_ = true;
    QString errorText_;
    bool hasRooms_ = false;
    QuickRoomFilterCounts counts_;
    std::vector<RoomListEntry> entries_;
    core::ChatShortcutSubscription shortcuts_;
};

} // namespace tessaly::features::home
