#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::chat {

// What the bubbles of one room screen start on a tap: reaction toggles,
// key requests, file downloads, send retries and identity acknowledgements. Each reports through
// feedback; none outlives the screen.
class ChatBubbleActions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString roomId READ roomId WRITE setRoomId NOTIFY roomIdChanged)

public:
    static constexpr int kKeyWaitMs = 12000;

    explicit ChatBubbleActions(QObject* parent = nullptr);

    QString roomId() const { return roomId_; }
    void setRoomId(const QString& roomId);

    // Adds the user's reaction with that key, or takes it back. While one
    // toggle of a message and key runs, another of the same does nothing,
    // so a double tap never sends two.
    Q_INVOKABLE void toggleReaction(const QString& eventId, const QString& key);
    Q_INVOKABLE bool isTogglingReaction(const QString& eventId, const QString& key) const;
    // Asks the backup and our other devices for an undecryptable message's
    // key, and hints after a while when none came.
    Q_INVOKABLE void requestKey(const QString& eventId);
    // Saves an attachment into Downloads; context finds the snack bar host.
    Q_INVOKABLE void downloadFile(const QString& eventId, const QString& fileName, const QString& mediaUrl,
                                  QObject* context);
    // Opens a location's map or web address; nothing but http(s) leaves the app.
    Q_INVOKABLE void openLink(const QUrl& link);
    // The user saw that this user's identity changed; our keys reach their devices again.
    Q_INVOKABLE void acknowledgeIdentityChange(const QString& userId);
    // Sends a failed message again; retryFinished answers.
    Q_INVOKABLE void retrySend(const QString& eventId);

Q_SIGNALS:
    void roomIdChanged();
    void feedback(const QString& text, int durationMs, bool error);
    void retryFinished(const QString& eventId, bool sent);

private:
    void keyWaitEnded();

    QString roomId_;
    QSet<QString> toggling_;
    QTimer keyWait_;
    QString keyWaitEventId_;
};

} // namespace tessaly::features::chat
