/*
 * Gives tests a notification server they can question and drive. The constructor starts a Python
 * process, takes a bus address from its first line of output and connects to it. cards() and
 * closed() hold nothing themselves but ask the mock for its recorded calls each time, while
 * answer() makes the mock emit a signal as if a user had acted.
 */
#pragma once

#include "tests/support/server_process.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QStringList>
#include <QVariantMap>
#include <vector>

// Needs TESSALY_NOTIFICATION_SERVER_PATH: tests/core/rooms/alerts/notification_server.py.
namespace tessaly::testing {

inline const QString kNotificationBusName = QStringLiteral("org.freedesktop.Notifications");
inline const QString kNotificationBusPath = QStringLiteral("/org/freedesktop/Notifications");

// One Notify call as the server received it.
struct ReceivedCard {
    QString appName;
    // Zero asks for a new card; another value names the card that this one replaces.
    uint replacesId = 0;
    QString summary;
    QString body;
    QStringList actions;
    QVariantMap hints;
};

// The desktop's notification server of python3-dbusmock on a bus of its own.
class NotificationServer {
public:
    // The capabilities text doubles as the name of the Qt connection, so servers alive at the same
    // time need different capabilities.
    explicit NotificationServer(const QString& capabilities)
        : process_(QStringLiteral("/usr/bin/python3"), {QStringLiteral(TESSALY_NOTIFICATION_SERVER_PATH), capabilities}),
          bus_(QDBusConnection::connectToBus(QString::fromUtf8(process_.firstLine().trimmed()), capabilities))
    {
    }
    // Frees the connection's name in Qt's registry, so a later server with the same capabilities
    // gets a connection to its own bus.
    ~NotificationServer() { QDBusConnection::disconnectFromBus(bus_.name()); }

    QDBusConnection bus() const { return bus_; }
    bool connected() const { return bus_.isConnected(); }

    std::vector<ReceivedCard> cards() const
    {
        std::vector<ReceivedCard> cards;
        // The positions are those of the Notify arguments; the icon at 2 and the timeout at 7 are
        // skipped. Plain values convert directly, but the action list and the hint map arrive as
        // QDBusArgument and need qdbus_cast. value() returns an invalid QVariant past the end, so
        // a short call leaves default fields.
        for (const QVariantList& args : calls(QStringLiteral("Notify")))
            cards.push_back({args.value(0).toString(), args.value(1).toUInt(), args.value(3).toString(),
                             args.value(4).toString(), qdbus_cast<QStringList>(args.value(5)),
                             qdbus_cast<QVariantMap>(args.value(6))});
        return cards;
    }
    std::vector<uint> closed() const
    {
        std::vector<uint> ids;
        for (const QVariantList& args : calls(QStringLiteral("CloseNotification")))
            ids.push_back(args.value(0).toUInt());
        return ids;
    }
    // What the user does: an action key, or the text typed into the card.
    void answer(const QString& signal, uint serverId, const QString& text)
    {
        QDBusMessage message = QDBusMessage::createMethodCall(kNotificationBusName, kNotificationBusPath,
                                                              QStringLiteral("org.freedesktop.DBus.Mock"),
                                                              QStringLiteral("EmitSignal"));
        // The bus name serves here as the signal's interface name too. The signature "us" has to
        // match the two arguments in order and type: an unsigned id, then a string.
        message << kNotificationBusName << signal << QStringLiteral("us")
                << QVariantList{QVariant::fromValue(QDBusVariant(serverId)), QVariant::fromValue(QDBusVariant(text))};
        bus_.call(message);
    }

private:
    std::vector<QVariantList> calls(const QString& method) const
    {
        QDBusMessage message = QDBusMessage::createMethodCall(kNotificationBusName, kNotificationBusPath,
                                                              QStringLiteral("org.freedesktop.DBus.Mock"),
                                                              QStringLiteral("GetMethodCalls"));
        message << method;
        const QDBusMessage reply = bus_.call(message);
        std::vector<QVariantList> calls;
        // An error reply gives an empty list, which looks the same to the caller as a method that
        // was not called.
        if (reply.type() != QDBusMessage::ReplyMessage)
            return calls;
        // Has to be const: QDBusArgument overloads beginStructure and endStructure on constness,
        // and the non-const ones are for writing.
        const QDBusArgument array = reply.arguments().value(0).value<QDBusArgument>();
        array.beginArray();
        while (!array.atEnd()) {
            qulonglong at = 0;
            QVariantList args;
            array.beginStructure();
            // The timestamp is read only to move on to the arguments behind it; the read order
            // must follow the structure's layout.
            array >> at >> args;
            array.endStructure();
            calls.push_back(args);
        }
        array.endArray();
        return calls;
    }

    // Must stay declared before bus_, whose initializer reads the address from this process.
    testing::ServerProcess process_;
    QDBusConnection bus_;
};

} // namespace tessaly::testing
