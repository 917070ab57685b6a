#include "core/notifications/notification_id.h"

#include "platform/crypto/sha256.h"

namespace tessaly::core::NotificationId {

int forSource(const QString& source)
{
    const QByteArray digest = platform::crypto::sha256(source.toUtf8());
    const auto byte = [&](int i) { return static_cast<quint32>(static_cast<unsigned char>(digest.at(i))); };
    const quint32 n = (byte(0) << 24) | (byte(1) << 16) | (byte(2) << 8) | byte(3);
    return static_cast<int>(n % 1'000'000'000U) + 1'000'000'000;
}

} // namespace tessaly::core::NotificationId
