#include "platform/notifications/desktop_notifications.h"

#include <QCoroSignal>
#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace tessaly::platform {
namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

// The "image-data" hint: (iiibiiay), 8-bit RGBA rows.
struct ImageData {
    QImage image;
};

} // namespace
} // namespace tessaly::platform

Q_DECLARE_METATYPE(tessaly::platform::ImageData)

namespace tessaly::platform {
namespace {

QDBusArgument& operator<<(QDBusArgument& argument, const ImageData& data)
{
    const QImage rgba = data.image.convertToFormat(QImage::Format_RGBA8888);
    argument.beginStructure();
    argument << rgba.width() << rgba.height() << int(rgba.bytesPerLine()) << true << 8 << 4
             << QByteArray(reinterpret_cast<const char*>(rgba.constBits()), rgba.sizeInBytes());
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, ImageData&)
{
    // Only ever sent.
    return argument;
}

QDBusMessage call(const QString& method)
{
    return QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
}

QCoro::Task<QDBusMessage> send(QDBusConnection bus, QDBusMessage message)
{
    QDBusPendingCallWatcher watcher(bus.asyncCall(message));
    if (!watcher.isFinished())
        co_await qCoro(&watcher, &QDBusPendingCallWatcher::finished);
    const QDBusMessage reply = watcher.reply();
    if (reply.type() == QDBusMessage::ErrorMessage)
        throw DesktopNotificationError(reply.errorMessage().toStdString());
    co_return reply;
}

} // namespace

DesktopNotifications::DesktopNotifications(QDBusConnection bus, QObject* parent) : QObject(parent), bus_(std::move(bus))
{
    qDBusRegisterMetaType<ImageData>();
    bus_.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                 SLOT(onActionInvoked(uint, QString)));
    bus_.connect(kService, kPath, kInterface, QStringLiteral("NotificationReplied"), this, SLOT(onReplied(uint, QString)));
    bus_.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this, SLOT(onClosed(uint, uint)));
}

bool DesktopNotifications::isAvailable() const
{
    return bus_.isConnected() && bus_.interface() && bus_.interface()->isServiceRegistered(kService).value();
}

QStringList DesktopNotifications::capabilities()
{
    constexpr int kTimeoutMs = 3'000;
    const QDBusMessage reply = bus_.call(call(QStringLiteral("GetCapabilities")), QDBus::Block, kTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage)
        throw DesktopNotificationError(reply.errorMessage().toStdString());
    return reply.arguments().value(0).toStringList();
}

QCoro::Task<uint> DesktopNotifications::notify(DesktopNotificationRequest request)
{
    QStringList actions;
    for (const DesktopNotificationAction& action : request.actions)
        actions << action.key << action.label;
    QVariantMap hints = request.hints;
    if (!request.image.isNull())
        hints.insert(QStringLiteral("image-data"), QVariant::fromValue(ImageData{request.image}));
    QDBusMessage message = call(QStringLiteral("Notify"));
    message << request.appName << request.replacesId << request.iconName << request.summary << request.body << actions
            << hints << -1;
    const QDBusMessage reply = co_await send(bus_, std::move(message));
    co_return reply.arguments().value(0).toUInt();
}

void DesktopNotifications::close(uint serverId)
{
    QDBusMessage message = call(QStringLiteral("CloseNotification"));
    message << serverId;
    bus_.asyncCall(message);
}

void DesktopNotifications::onActionInvoked(uint serverId, const QString& actionKey)
{
    Q_EMIT actionInvoked(serverId, actionKey);
}

void DesktopNotifications::onReplied(uint serverId, const QString& text) { Q_EMIT replied(serverId, text); }

void DesktopNotifications::onClosed(uint serverId, uint reason) { Q_EMIT closed(serverId, reason); }

} // namespace tessaly::platform
