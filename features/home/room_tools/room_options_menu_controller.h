#pragma once

#include "room_options_operations.h"

#include "core/rooms/list/room_info.h"

#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <chrono>
#include <optional>

namespace tessaly::features::home {

// The options of one room as the menu opened them: the entries built from
// the room as it was then, their actions and what those report.
class RoomOptionsMenuController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hasRoom READ hasRoom NOTIFY roomChanged)
    Q_PROPERTY(QString roomId READ roomId NOTIFY roomChanged)
    Q_PROPERTY(QString title READ title NOTIFY roomChanged)
    Q_PROPERTY(QString avatarUrl READ avatarUrl NOTIFY roomChanged)
    Q_PROPERTY(bool isDirect READ isDirect NOTIFY roomChanged)
    Q_PROPERTY(bool peerActive READ peerActive NOTIFY roomChanged)
    Q_PROPERTY(QString peerUserId READ peerUserId NOTIFY roomChanged)
    Q_PROPERTY(QString previewText READ previewText NOTIFY roomChanged)
    Q_PROPERTY(QDateTime lastMessageTime READ lastMessageTime NOTIFY roomChanged)
    // Each entry: key, label, icon, accent, labelColor ("" for the theme's), setApart.
    Q_PROPERTY(QVariantList entries READ entries NOTIFY roomChanged)
    // The leave or delete dialog: title, body, confirm, cancel, icon.
    Q_PROPERTY(QVariantMap leaveDialog READ leaveDialog NOTIFY roomChanged)

public:
    static constexpr std::chrono::milliseconds kFeedback{2000};
    static constexpr std::chrono::milliseconds kFailureFeedback{4000};
    static constexpr qreal kMenuWidth = 268;
    static constexpr qreal kMenuHeight = 300;
    static constexpr qreal kMargin = 8;

    explicit RoomOptionsMenuController(QObject* parent = nullptr);

    // Before opening.
    void setOperations(RoomOptionsOperations operations) { ops_ = std::move(operations); }

    // Takes the room as it is now; false when there is no such room.
    Q_INVOKABLE bool open(const QString& roomId);
    void openFor(const core::RoomInfo& room);

    bool hasRoom() const { return room_.has_value(); }
    QString roomId() const { return room_ ? room_->roomId : QString(); }
    QString title() const { return title_; }
    QString avatarUrl() const { return room_ ? room_->avatarUrl.value_or(QString()) : QString(); }
    bool isDirect() const { return room_ && room_->isDirectChat; }
    bool peerActive() const { return !room_ || !room_->isPeerUnavailable(); }
    QString peerUserId() const { return room_ ? room_->directPeerUserId.value_or(QString()) : QString(); }
    QString previewText() const;
    QDateTime lastMessageTime() const { return room_ ? room_->lastMessageTime.value_or(QDateTime()) : QDateTime(); }
    QVariantList entries() const { return entries_; }
    QVariantMap leaveDialog() const;

    // Where the menu card goes for a pointer at (x, y) in an overlay of
    // width by height; none while the overlay has no size.
    static std::optional<QPointF> menuPosition(QPointF pointer, QSizeF overlay);
    Q_INVOKABLE QVariant placeMenu(qreal x, qreal y, qreal width, qreal height) const;

    // Runs an entry's action; the menu is asked to close first.
    Q_INVOKABLE void activate(const QString& key);
    // The confirmed leave or delete.
    Q_INVOKABLE void leave();

Q_SIGNALS:
    void roomChanged();
    void closeRequested();
    void openSettingsRequested();
    void leaveOrDeleteRequested();
    void peerProfileRequested(const QString& userId, const QString& displayName, const QString& avatarUrl,
                              const QString& roomId);
    void groupWallRequested(const QString& groupId, const QString& groupName, const QString& avatarUrl);
    void userWallRequested(const QString& userId);
    void feedback(const QString& text, int durationMs);

private:
    bool hasNoUnreadState() const;
    void buildEntries();
    void say(const QString& text, std::chrono::milliseconds duration = kFeedback);
    QString quoted() const;
    std::optional<QString> peerId() const;

    void raiseChatHead();
    QCoro::Task<void> markRead();
    QCoro::Task<void> markUnread();
    QCoro::Task<void> toggleFavourite();
    QCoro::Task<void> moveToTop();
    QCoro::Task<void> toggleNotifications();
    QCoro::Task<void> leaveRoom();
    // Reports an unknown room and answers false; true when the room is known.
    bool roomKnown();

    RoomOptionsOperations ops_;
    std::optional<core::RoomInfo> room_;
    QString title_;
    bool muted_ = false;
    QVariantList entries_;
};

} // namespace tessaly::features::home
