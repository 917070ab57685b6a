#pragma once

#include "core/rooms/timeline/timeline_message.h"
#include "features/chat/message_actions/menu_repeat_guard.h"
#include "features/chat/message_actions/message_operations.h"
#include "features/chat/message_actions/message_reading.h"
#include "features/chat/message_actions/message_receipts.h"
#include "features/chat/message_actions/message_reminders.h"
#include "features/chat/message_actions/message_sharing.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

namespace tessaly::plugins {
class SharePlugin;
} // namespace tessaly::plugins

namespace tessaly::core {
class MatrixRoomService;
}

namespace tessaly::features::chat {

// What a user does to one message of the room on screen, from its menus:
// the menus' flags and placement here, the rest in one constant part per
// concern: the operations on the message in its room, its sharing and
// forwarding, reminders, its text and details, and its readers. Each
// operation reports its outcome on the view's snack bar or toast, and only
// once it happened. Every continuation after a wait drops its message when
// the view is gone.
class MessageActionsController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString roomId READ roomId WRITE setRoomId NOTIFY roomIdChanged)
    // Where the snack bars and toasts show; null drops them.
    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY viewChanged)
    // The screen shows the personal cloud room itself.
    Q_PROPERTY(bool selfChat READ selfChat WRITE setSelfChat NOTIFY selfChatChanged)
    Q_PROPERTY(tessaly::features::chat::MessageOperations* operations READ operations CONSTANT)
    Q_PROPERTY(tessaly::features::chat::MessageSharing* sharing READ sharing CONSTANT)
    Q_PROPERTY(tessaly::features::chat::MessageReminders* reminders READ reminders CONSTANT)
    Q_PROPERTY(tessaly::features::chat::MessageReading* reading READ reading CONSTANT)
    Q_PROPERTY(tessaly::features::chat::MessageReceipts* receipts READ receipts CONSTANT)

public:

    struct Inputs {
        plugins::SharePlugin* share = nullptr;
    };
    // The host's plug-ins, handed over once at start-up.
    static void setInputs(Inputs inputs);
    static const Inputs& inputs();

    explicit MessageActionsController(QObject* parent = nullptr);
    ~MessageActionsController() override;

    QString roomId() const { return roomId_; }
    void setRoomId(const QString& roomId);
    QQuickItem* view() const { return view_; }
    void setView(QQuickItem* view);
    bool selfChat() const { return selfChat_; }
    void setSelfChat(bool selfChat);
    MessageOperations* operations() { return &operations_; }
    MessageSharing* sharing() { return &sharing_; }
    MessageReminders* reminders() { return &reminders_; }
    MessageReading* reading() { return &reading_; }
    MessageReceipts* receipts() { return &receipts_; }

    // The message as the menus read it, with its flags; empty for an unknown one.
    Q_INVOKABLE QVariantMap menuFor(const QString& eventId) const;
    // False for a second desktop menu within 400 ms of the last accepted one.
    Q_INVOKABLE bool acceptContextMenuRequest();
    // x, y and maxHeight of the desktop menu in an overlay of that size.
    Q_INVOKABLE QVariantMap placeContextMenu(double x, double y, double width, double height, int entries) const;
    Q_INVOKABLE QStringList reactions(const QString& surface) const;
    // False after telling the user, for a pending upload.
    Q_INVOKABLE bool allowed(const QString& eventId);

    // For tests: the clock of the menu guard.
    void setMenuClock(std::function<qint64()> nowMs) { menuGuard_.setClock(std::move(nowMs)); }

    // For the parts: the room's message, and the outcomes told to the user.
    std::optional<core::TimelineMessage> message(const QString& eventId) const;
    core::MatrixRoomService* rooms() const;
    static QString ownUserId();
    void snack(const QString& text, int durationMs = 4000, bool error = false);
    // A snack bar with one action, on the background given (the usual one when invalid).
    void snackWithAction(const QString& text, const QString& actionLabel, std::function<void()> action,
                         QColor background = {});
    void toast(const QString& text);

Q_SIGNALS:
    void roomIdChanged();
    void viewChanged();
    void selfChatChanged();
    // The view shows it as a toast (VeskaToast).
    void toastRequested(const QString& text);
    // Every outcome told to the user, on a snack bar or a toast.
    void told(const QString& text, bool error);

private:
    QString roomId_;
    QPointer<QQuickItem> view_;
    bool selfChat_ = false;
    MenuRepeatGuard menuGuard_;
    MessageOperations operations_{*this};
    MessageSharing sharing_{*this};
    MessageReminders reminders_{*this};
    MessageReading reading_{*this};
    MessageReceipts receipts_{*this};
};

} // namespace tessaly::features::chat
