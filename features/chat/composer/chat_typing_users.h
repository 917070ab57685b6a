#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace tessaly::platform::matrix {
class MatrixClient;
}

namespace tessaly::features::chat {

// Who else is typing in the room shown, as the line above the composer
// words it; empty when nobody is or the user hid typing notifications.
class ChatTypingUsers : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString roomId READ roomId WRITE setRoomId NOTIFY roomIdChanged)
    Q_PROPERTY(QString typingText READ typingText NOTIFY typingTextChanged)
public:
    explicit ChatTypingUsers(QObject* parent = nullptr);

    const QString& roomId() const { return roomId_; }
    void setRoomId(const QString& roomId);
    const QString& typingText() const { return typingText_; }

Q_SIGNALS:
    void roomIdChanged();
    void typingTextChanged();

private:
    void refreshUsers();
    void refreshText();

    QString roomId_;
    QPointer<platform::matrix::MatrixClient> client_;
    QStringList names_;
    QString typingText_;
};

} // namespace tessaly::features::chat
