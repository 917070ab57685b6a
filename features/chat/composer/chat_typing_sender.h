#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

namespace tessaly::core {
class MatrixService;
}
namespace tessaly::platform::matrix {
class MatrixClient;
}

namespace tessaly::features::chat {

// Tells the homeserver while the user types in the room shown. One owner
// binds the notifications to one room, client and login session, so a start
// meant for one of them is never sent for another; the session seen when
// this object was made is the only one it ever sends for.
class ChatTypingSender : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString roomId READ roomId WRITE setRoomId NOTIFY roomIdChanged)
public:
    // How long the server shows a start.
    static constexpr int kServerTimeoutMs = 30'000;

    explicit ChatTypingSender(QObject* parent = nullptr);
    ~ChatTypingSender() override;

    const QString& roomId() const { return roomId_; }
    // Another room lets go of the owner, which stops what it told the server.
    void setRoomId(const QString& roomId);

    // The composer text changed; nothing is told while a message is edited.
    Q_INVOKABLE void textChanged(const QString& text, bool editing);
    // A message went out: typing ends at once.
    Q_INVOKABLE void stop();

    // The idle stop's delay, shorter in tests.
    void setIdleIntervalForTesting(int ms) { idleTimer_.setInterval(ms); }

Q_SIGNALS:
    void roomIdChanged();

private:
    struct Owner {
        core::MatrixService* service = nullptr;
        platform::matrix::MatrixClient* client = nullptr;
        QString roomId;
        int sessionGeneration = 0;
        int epoch = 0;
        bool retired = false;
        bool serverTyping = false;
        bool inFlight = false;
        std::optional<bool> pendingTyping;
        std::optional<QDateTime> lastSentAt;
        std::optional<QDateTime> lastInputAt;
        QString lastText;

        bool ownsSession() const;
        bool isJoined() const;
    };

    std::shared_ptr<Owner> currentOwner();
    void retireOwner();
    bool allowed(const Owner& owner, bool typing) const;
    static QCoro::Task<void> sendTyping(QPointer<ChatTypingSender> self, std::shared_ptr<Owner> owner, bool typing);
    void send(bool typing, std::shared_ptr<Owner> owner = {});
    void idleElapsed();

    QString roomId_;
    core::MatrixService* service_;
    platform::matrix::MatrixClient* client_;
    int screenSession_;
    std::shared_ptr<Owner> owner_;
    int ownerEpoch_ = 0;
    QTimer idleTimer_;
    // The owner and the change the idle stop was armed for.
    std::weak_ptr<Owner> idleOwner_;
    QDateTime idleArmedAt_;
};

} // namespace tessaly::features::chat
