#pragma once

#include "core/rooms/timeline/timeline_message.h"

#include <QCoroTask>
#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace tessaly::plugins {
class SharePlugin;
class TextToSpeechPlugin;
} // namespace tessaly::plugins

namespace tessaly::core {
class MatrixRoomService;
}

namespace tessaly::features::chat {

// What a user does to one message of the room on screen, from its menus:
// each operation reports its outcome on the view's snack bar or toast, and
// only once it happened. Every continuation after a wait drops its message
// when the view is gone.
class MessageActionsController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString roomId READ roomId WRITE setRoomId NOTIFY roomIdChanged)
    // Where the snack bars and toasts show; null drops them.
    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY viewChanged)
    // The screen shows the personal cloud room itself.
    Q_PROPERTY(bool selfChat READ selfChat WRITE setSelfChat NOTIFY selfChatChanged)
    // The read-receipts sheet's message; its readers follow new receipts.
    Q_PROPERTY(QString receiptsEventId READ receiptsEventId WRITE setReceiptsEventId NOTIFY receiptsChanged)
    Q_PROPERTY(QVariantList readers READ readers NOTIFY receiptsChanged)

public:
    static constexpr int kMenuRepeatMs = 400;

    struct Inputs {
        plugins::SharePlugin* share = nullptr;
        plugins::TextToSpeechPlugin* speech = nullptr;
    };
    // The host's plug-ins, handed over once at start-up.
    static void setInputs(Inputs inputs);

    explicit MessageActionsController(QObject* parent = nullptr);
    ~MessageActionsController() override;

    QString roomId() const { return roomId_; }
    void setRoomId(const QString& roomId);
    QQuickItem* view() const { return view_; }
    void setView(QQuickItem* view);
    bool selfChat() const { return selfChat_; }
    void setSelfChat(bool selfChat);
    QString receiptsEventId() const { return receiptsEventId_; }
    void setReceiptsEventId(const QString& eventId);
    QVariantList readers() const;

    // The message as the menus read it, with its flags; empty for an unknown one.
    Q_INVOKABLE QVariantMap menuFor(const QString& eventId) const;
    // False for a second desktop menu within 400 ms of the last accepted one.
    Q_INVOKABLE bool acceptContextMenuRequest();
    // x, y and maxHeight of the desktop menu in an overlay of that size.
    Q_INVOKABLE QVariantMap placeContextMenu(double x, double y, double width, double height, int entries) const;
    Q_INVOKABLE QStringList reactions(const QString& surface) const;
    // False after telling the user, for a pending upload.
    Q_INVOKABLE bool allowed(const QString& eventId);

    Q_INVOKABLE void copy(const QString& eventId);
    Q_INVOKABLE void recall(const QString& eventId);
    Q_INVOKABLE void deleteForMe(const QString& eventId);
    Q_INVOKABLE void report(const QString& eventId);
    Q_INVOKABLE void share(const QString& eventId);
    Q_INVOKABLE void copyLink(const QString& eventId);
    Q_INVOKABLE void download(const QString& eventId);
    Q_INVOKABLE void toggleStar(const QString& eventId);
    Q_INVOKABLE void togglePin(const QString& eventId);

    Q_INVOKABLE void saveToCloud(const QString& eventId);
    // Maps of roomId, name, avatarUrl: the rooms a message may go on to, now.
    Q_INVOKABLE QVariantList forwardRooms() const;
    // Those of the rooms whose names hold the query, accents and case ignored.
    Q_INVOKABLE QVariantList matchingRooms(const QVariantList& rooms, const QString& query) const;
    Q_INVOKABLE void forward(const QString& eventId, const QString& targetRoomId, const QString& targetName);
    // Maps of choice and label, from now.
    Q_INVOKABLE QVariantList reminderRows() const;
    Q_INVOKABLE void remindIn(const QString& eventId, int choice);
    // The custom row's date and time; a moment not ahead is refused.
    Q_INVOKABLE void remindAt(const QString& eventId, const QDateTime& at);

    // Event id, sender, time, type and raw body.
    Q_INVOKABLE QVariantMap eventDetails(const QString& eventId) const;
    // "" when there is nothing to select.
    Q_INVOKABLE QString selectableText(const QString& eventId) const;
    // The sent-at text of the receipts sheet.
    Q_INVOKABLE QString sentAtText(const QString& eventId) const;
    // Copies and tells the user on a snack bar, or a toast when asToast.
    Q_INVOKABLE void copyText(const QString& text, const QString& notice, bool asToast);
    Q_INVOKABLE void speak(const QString& eventId);
    Q_INVOKABLE void stopSpeaking();
    Q_INVOKABLE void saveTemplate(const QString& eventId);

    // For tests: the clock of the menu guard.
    void setMenuClock(std::function<qint64()> nowMs) { nowMs_ = std::move(nowMs); }

Q_SIGNALS:
    void roomIdChanged();
    void viewChanged();
    void selfChatChanged();
    void receiptsChanged();
    // The screen stops showing the message at once.
    void hiddenForMe(const QString& eventId);
    // The view shows it as a toast (VeskaToast).
    void toastRequested(const QString& text);
    // Every outcome told to the user, on a snack bar or a toast.
    void told(const QString& text, bool error);
    // "Xem Cloud" of the saved snack bar.
    void cloudRoomRequested(const QString& roomId);

private:
    std::optional<core::TimelineMessage> message(const QString& eventId) const;
    core::MatrixRoomService* rooms() const;
    void snack(const QString& text, int durationMs = 4000, bool error = false);
    void toast(const QString& text);
    void followReceipts();
    QCoro::Task<void> runRecall(QString eventId);
    QCoro::Task<void> runReport(QString eventId);
    QCoro::Task<void> runShare(core::TimelineMessage message);
    QCoro::Task<void> runStar(core::TimelineMessage message);
    QCoro::Task<void> runPin(QString eventId);
    QCoro::Task<void> runSaveToCloud(core::TimelineMessage message);
    QCoro::Task<void> runForward(core::TimelineMessage message, QString targetRoomId, QString targetName);
    QCoro::Task<void> runReminder(core::TimelineMessage message, QDateTime at);

    QString roomId_;
    QPointer<QQuickItem> view_;
    bool selfChat_ = false;
    QString receiptsEventId_;
    QMetaObject::Connection receiptsConnection_;
    std::function<qint64()> nowMs_;
    std::optional<qint64> lastMenuAt_;
};

} // namespace tessaly::features::chat
