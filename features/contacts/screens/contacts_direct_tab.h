#pragma once

#include "core/rooms/list/room_info.h"
#include "features/contacts/screens/contacts_filter_memo.h"
#include "platform/state/provider_container.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <vector>

namespace tessaly::core {
class DirectPeerProfileRepository;
}

namespace tessaly::features::contacts {

class ContactsScreenController;

// The direct tab: every pending invitation (not filtered), then the joined
// one-to-one conversations matching the tab's query, in the tab's order.
class ContactsDirectTab : public QObject {
    Q_OBJECT
    // "loading", "data" or "error", as the room list is.
    Q_PROPERTY(QString status READ status NOTIFY rowsChanged)
    // The list's rows, each with its "kind": header (title), empty, loading
    // and retry (text), invitesTitle and friendsTitle (title), invite
    // (roomId, title, avatarUrl, preview, isDirect, busy), conversation
    // (roomId, peerId, name, avatarUrl, inactive, availability, path), end.
    Q_PROPERTY(QVariantList items READ items NOTIFY rowsChanged)
    Q_PROPERTY(int invitationCount READ invitationCount NOTIFY rowsChanged)
    Q_PROPERTY(int conversationCount READ conversationCount NOTIFY rowsChanged)

public:
    explicit ContactsDirectTab(ContactsScreenController& screen);
    ~ContactsDirectTab() override;

    QString status() const { return status_; }
    QVariantList items() const { return items_; }
    int invitationCount() const { return invitationCount_; }
    int conversationCount() const { return conversationCount_; }

    // A row on screen asks for its peer's profile; not waited for.
    Q_INVOKABLE void requestProfile(const QString& peerId);
    // Accepts or declines; one answer per room at a time.
    Q_INVOKABLE void answerInvitation(const QString& roomId, bool accept);

Q_SIGNALS:
    void rowsChanged();
    // tone: "success" after accepting, "" after declining.
    void answered(const QString& message, const QString& tone);
    void chatOpened(const QString& path);
    void answerFailed();

private:
    void followProfiles();
    void rebuild();
    QVariantMap conversationRow(const core::RoomInfo& room) const;
    std::vector<core::RoomInfo> orderedConversations(const std::vector<core::RoomInfo>& rooms);

    ContactsScreenController& screen_;
    platform::Subscription rooms_;
    platform::Subscription profiles_;
    platform::Subscription mode_;
    FilterMemo<std::vector<core::RoomInfo>, std::vector<core::RoomInfo>> memo_;
    OnlineFirstFollower<std::vector<core::RoomInfo>> onlineFirst_;
    QPointer<core::DirectPeerProfileRepository> repository_;
    QMetaObject::Connection profileChanges_;
    QSet<QString> answering_;
    QString status_;
    QVariantList items_;
    std::vector<core::RoomInfo> invited_;
    int invitationCount_ = 0;
    int conversationCount_ = 0;
};

} // namespace tessaly::features::contacts
