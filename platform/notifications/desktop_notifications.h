#pragma once

#include <QCoroTask>
#include <QDBusConnection>
#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <stdexcept>

namespace tessaly::platform {

struct DesktopNotificationAction {
    QString key;
    QString label;
};

struct DesktopNotificationRequest {
    QString appName;
    QString iconName;
    QString summary;
    QString body;
    // Shown as the card's picture; none when null.
    QImage image;
    QList<DesktopNotificationAction> actions;
    // Beside the image: "category", "urgency", "suppress-sound" and the like.
    QVariantMap hints;
    // A card of the server to replace; 0 for a new one.
    uint replacesId = 0;
};

class DesktopNotificationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The desktop's notification server over D-Bus. The action key of a body
// click is "default"; "inline-reply" is the reply typed into the card where
// the server offers it.
class DesktopNotifications : public QObject {
    Q_OBJECT
public:
    static inline const QString kDefaultAction = QStringLiteral("default");
    static inline const QString kInlineReplyAction = QStringLiteral("inline-reply");

    explicit DesktopNotifications(QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);

    // Whether a server owns the name on the bus now.
    bool isAvailable() const;
    // Asks and waits (a local call at start-up); throws DesktopNotificationError
    // when no server answers.
    QStringList capabilities();
    // The server's id of the card; throws DesktopNotificationError.
    QCoro::Task<uint> notify(DesktopNotificationRequest request);
    void close(uint serverId);

Q_SIGNALS:
    void actionInvoked(uint serverId, const QString& actionKey);
    void replied(uint serverId, const QString& text);
    void closed(uint serverId, uint reason);

private Q_SLOTS:
    void onActionInvoked(uint serverId, const QString& actionKey);
    void onReplied(uint serverId, const QString& text);
    void onClosed(uint serverId, uint reason);

private:
    QDBusConnection bus_;
};

} // namespace tessaly::platform
