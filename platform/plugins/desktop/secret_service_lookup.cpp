/*
 * Reads one stored text from the Secret Service with blocking D-Bus calls on a connection made for
 * that lookup. The steps build on each other: open a session with our public value, agree on a
 * transfer key, search for the item by its attributes, fetch its secret and decrypt it. Any step
 * that fails ends the lookup with nullopt, so the caller cannot tell a missing item from an error.
 * Nothing is shared between lookups but the connection counter and the one-time type registration.
 */
#include "platform/plugins/desktop/secret_service_lookup.h"

#include "platform/plugins/desktop/secret_transfer_session.h"

#include <QAtomicInteger>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QMap>
#include <QScopeGuard>

#include <openssl/crypto.h>

namespace tessaly::plugins {
namespace {

using Attributes = QMap<QString, QString>;

const QString kSecretsService = QStringLiteral("org.freedesktop.secrets");
const QString kAlgorithm = QStringLiteral("dh-ietf1024-sha256-aes128-cbc-pkcs7");
// The service's own start-up can take a while when the bus activates it.
constexpr int kCallTimeoutMs = 10000;

// On KDE the keychain speaks to KWallet, whose items the Secret Service need not hold.
bool keychainUsesSecretService()
{
    // Both variables are searched as one string, ignoring case, so "KDE" in the first or "plasma"
    // in the second is enough to rule the lookup out.
    const QString desktop = qEnvironmentVariable("XDG_CURRENT_DESKTOP") + u':' + qEnvironmentVariable("DESKTOP_SESSION");
    return !desktop.contains(QLatin1String("KDE"), Qt::CaseInsensitive)
           && !desktop.contains(QLatin1String("plasma"), Qt::CaseInsensitive) && qEnvironmentVariableIsEmpty("KDE_FULL_SESSION");
}

// One private connection per lookup: its replies are read by the bus's own thread and wake the
// caller, whatever the UI thread is doing.
class PrivateBus {
public:
    // Qt hands back the existing connection when a name is already in use, so the counter makes
    // each name unique within the process. name_ must be declared before connection_, because
    // members are initialised in declaration order.
    PrivateBus()
        : name_(QStringLiteral("tessaly-secret-lookup-") + QString::number(counter().fetchAndAddRelaxed(1))),
          connection_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, name_))
    {
    }
    ~PrivateBus() { QDBusConnection::disconnectFromBus(name_); }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    bool isConnected() const { return connection_.isConnected(); }

    // The reply's arguments; none on an error reply.
    std::optional<QList<QVariant>> call(const QString& path, const QString& interface, const QString& method,
                                        const QList<QVariant>& arguments)
    {
        QDBusMessage message = QDBusMessage::createMethodCall(kSecretsService, path, interface, method);
        message.setArguments(arguments);
        const QDBusMessage reply = connection_.call(message, QDBus::Block, kCallTimeoutMs);
        // Timeouts and a lost connection end here too, as Qt reports them as error messages.
        if (reply.type() != QDBusMessage::ReplyMessage)
            return std::nullopt;
        return reply.arguments();
    }

private:
    static QAtomicInteger<quint64>& counter()
    {
        // Shared by all threads. Relaxed ordering is enough, as only the uniqueness of the number
        // matters.
        static QAtomicInteger<quint64> next;
        return next;
    }

    QString name_;
    QDBusConnection connection_;
};

// Handles a byte array that arrives wrapped in a D-Bus variant, still marshalled as a
// QDBusArgument, or already plain.
QByteArray bytesIn(const QVariant& value)
{
    const QVariant inner = value.canConvert<QDBusVariant>() ? value.value<QDBusVariant>().variant() : value;
    if (inner.userType() == qMetaTypeId<QDBusArgument>())
        return qdbus_cast<QByteArray>(inner.value<QDBusArgument>());
    return inner.toByteArray();
}

struct Secret {
    QByteArray parameters;
    QByteArray value;
    QString contentType;
};

std::optional<Secret> secretIn(const QVariant& reply)
{
    if (reply.userType() != qMetaTypeId<QDBusArgument>())
        return std::nullopt;
    const QDBusArgument argument = reply.value<QDBusArgument>();
    QDBusObjectPath session;
    Secret secret;
    argument.beginStructure();
    // The fields must be read in the order they were sent; the session path is read only to get
    // past it.
    argument >> session >> secret.parameters >> secret.value >> secret.contentType;
    argument.endStructure();
    return secret;
}

std::optional<QString> unlockedItemText(PrivateBus& bus, const QString& service, const QString& key)
{
    SecretTransferSession transfer;
    // Without a key pair there is nothing to offer the service, so no session is opened.
    if (transfer.publicKey().isEmpty())
        return std::nullopt;
    const QString servicePath = QStringLiteral("/org/freedesktop/secrets");
    const QString serviceInterface = QStringLiteral("org.freedesktop.Secret.Service");
    const auto opened = bus.call(servicePath, serviceInterface, QStringLiteral("OpenSession"),
                                 {kAlgorithm, QVariant::fromValue(QDBusVariant(transfer.publicKey()))});
    // The reply holds the service's public value first and the session's path second.
    if (!opened || opened->size() != 2)
        return std::nullopt;
    const QString sessionPath = opened->at(1).value<QDBusObjectPath>().path();
    // Closes the session on every return from here on. It refers to sessionPath and bus, which
    // both outlive it.
    const auto closeSession = qScopeGuard([&bus, &sessionPath] {
        bus.call(sessionPath, QStringLiteral("org.freedesktop.Secret.Session"), QStringLiteral("Close"), {});
    });
    if (!transfer.agree(bytesIn(opened->at(0))))
        return std::nullopt;
    // The attributes the keychain gives a text entry.
    const Attributes attributes{{QStringLiteral("user"), key},
                                {QStringLiteral("server"), service},
                                {QStringLiteral("type"), QStringLiteral("plaintext")}};
    const auto found = bus.call(servicePath, serviceInterface, QStringLiteral("SearchItems"), {QVariant::fromValue(attributes)});
    if (!found || found->size() != 2)
        return std::nullopt;
    // SearchItems answers with unlocked items first and locked ones second. The locked list is not
    // looked at, so this never brings up an unlock prompt.
    const QList<QDBusObjectPath> unlocked = qdbus_cast<QList<QDBusObjectPath>>(found->at(0));
    if (unlocked.isEmpty())
        return std::nullopt;
    // When several items match, the first one is taken. The session path tells the service which
    // transfer key to encrypt with.
    const auto got = bus.call(unlocked.first().path(), QStringLiteral("org.freedesktop.Secret.Item"),
                              QStringLiteral("GetSecret"), {QVariant::fromValue(QDBusObjectPath(sessionPath))});
    if (!got || got->size() != 1)
        return std::nullopt;
    std::optional<Secret> secret = secretIn(got->at(0));
    if (!secret)
        return std::nullopt;
    std::optional<QByteArray> plain = transfer.open(secret->parameters, secret->value);
    OPENSSL_cleanse(secret->value.data(), static_cast<std::size_t>(secret->value.size()));
    if (!plain)
        return std::nullopt;
    QString text = QString::fromUtf8(*plain);
    // Wiped only after fromUtf8 has copied the bytes into the text.
    OPENSSL_cleanse(plain->data(), static_cast<std::size_t>(plain->size()));
    return text;
}

} // namespace

std::optional<QString> lookUpSecretServiceText(const QString& service, const QString& key)
{
    if (!keychainUsesSecretService())
        return std::nullopt;
    // A map type must be registered before it can be sent as a D-Bus argument. The static makes
    // this happen once, even when several threads get here together.
    static const QMetaType registered = qDBusRegisterMetaType<Attributes>();
    Q_UNUSED(registered);
    PrivateBus bus;
    if (!bus.isConnected())
        return std::nullopt;
    return unlockedItemText(bus, service, key);
}

} // namespace tessaly::plugins
