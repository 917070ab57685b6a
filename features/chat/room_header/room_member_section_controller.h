#pragma once

#include "core/rooms/people/room_members_snapshot_store.h"
#include "features/chat/room_header/room_member_list_model.h"
#include "platform/state/provider_container.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

namespace tessaly::features::chat {

// The group's members in the room information sheet: joined, invited and
// banned rows with their roles and the options the user may take on each;
// the full member list is loaded once when the snapshot is not complete.
class RoomMemberSectionController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString roomId READ roomId WRITE setRoomId NOTIFY roomIdChanged)
    // Rows: userId, name, avatarUrl, isMe, membership, roleKind, roleLabel,
    // chip, entries (value, label, divided).
    Q_PROPERTY(QVariantList joinedRows READ joinedRows NOTIFY rowsChanged)
    Q_PROPERTY(QVariantList invitedRows READ invitedRows NOTIFY rowsChanged)
    Q_PROPERTY(QVariantList bannedRows READ bannedRows NOTIFY rowsChanged)
    // The three groups as one list's lines, kept up to date from its first read.
    Q_PROPERTY(tessaly::features::chat::RoomMemberListModel* rows READ lines CONSTANT)
    // "loading", "failed" or "".
    Q_PROPERTY(QString loadState READ loadState NOTIFY rowsChanged)
    Q_PROPERTY(QString loadText READ loadText NOTIFY rowsChanged)

public:
    explicit RoomMemberSectionController(QObject* parent = nullptr);
    RoomMemberSectionController(platform::ProviderContainer& providers, QObject* parent = nullptr);
    ~RoomMemberSectionController() override;

    QString roomId() const { return roomId_; }
    void setRoomId(const QString& roomId);
    QVariantList joinedRows() const { return rows().joined; }
    QVariantList invitedRows() const { return rows().invited; }
    QVariantList bannedRows() const { return rows().banned; }
    RoomMemberListModel* lines();
    QString loadState() const;
    QString loadText() const;

    // Runs once at a time, and not at all after a complete load.
    Q_INVOKABLE void loadFullMembers();
    // An option of a member's menu. kick, ban and unban come after the
    // view's confirmation.
    Q_INVOKABLE void act(const QString& value, const QString& userId);
    Q_INVOKABLE QString memberName(const QString& userId) const;

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void roomIdChanged();
    void rowsChanged();
    void toast(const QString& text);
    void profileRequested(const QString& userId);
    // A direct room with the member, by its route.
    void roomOpenRequested(const QString& location);

private:
    void subscribe();
    std::optional<core::RoomMembersSnapshot> currentSnapshot() const;
    struct Rows {
        QVariantList joined;
        QVariantList invited;
        QVariantList banned;
    };
    // Made at the first read after a change: every binding of the sheet reads them.
    const Rows& rows() const;
    Rows makeRows() const;
    void runMemberAction(QString value, QString userId);
    void updateLines();

    platform::ProviderContainer& providers_;
    std::vector<platform::Subscription> subscriptions_;
    QMetaObject::Connection synced_;
    bool completed_ = false;
    QString roomId_;
    std::optional<core::RoomMembersSnapshot> initial_;
    std::optional<core::RoomMembersSnapshot> loaded_;
    bool loading_ = false;
    bool loadFailed_ = false;
    bool autoLoadStarted_ = false;
    mutable std::optional<Rows> rows_;
    RoomMemberListModel lines_;
    bool linesShown_ = false;
};

} // namespace tessaly::features::chat
