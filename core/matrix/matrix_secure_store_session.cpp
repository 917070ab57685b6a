/*
 * Keeps the signed-in session in secure storage, one entry per field, and records which user is
 * active. A login can write its fields together through storeSession, while the single store and
 * get methods touch one entry each. Changing the active user or clearing the session also updates
 * the push and notification stores, so that nothing from the previous user stays in them.
 */
#include "core/matrix/matrix_secure_store.h"

#include "core/matrix/matrix_secure_store_keys.h"
#include "core/notifications/notification_context_writer.h"
#include "core/notifications/push_request_store.h"
#include "core/utils/await_all.h"
#include "core/veska/json_fields.h"

#include <vector>

namespace tessaly::core {
namespace keys = matrix_secure_keys;

// The explicit active entry wins; without one, the user id of the stored session is the answer, so
// the result is empty only when both are absent.
QCoro::Task<std::optional<QString>> MatrixSecureStore::getActiveUserId()
{
    std::optional<QString> active = co_await readKey(keys::activeUserId);
    if (active)
        co_return active;
    co_return co_await getUserId();
}

QCoro::Task<void> MatrixSecureStore::setActiveUserId(std::optional<QString> userId)
{
    // Read before the write below replaces it, since the comparison afterwards needs the old
    // value.
    const std::optional<QString> previous = co_await readKey(keys::activeUserId);
    if (userId)
        co_await writeKey(keys::activeUserId, *userId);
    else
        co_await deleteKey(keys::activeUserId);
    // Going from A to B or from A to no user clears the notification context; A to A, or no user
    // to A, keeps it.
    if (previous && previous != userId)
        co_await NotificationContextWriter::instance().clearAll();
    co_await PushRequestStore::rememberActiveUser(userId);
}

QCoro::Task<void> MatrixSecureStore::storeSession(MatrixCredentials session)
{
    std::vector<QCoro::Task<void>> writes;
    writes.push_back(writeKey(keys::accessToken, session.accessToken()));
    writes.push_back(writeKey(keys::userId, session.userId()));
    writes.push_back(writeKey(keys::deviceId, session.deviceId()));
    writes.push_back(writeKey(keys::homeserver, session.homeserver()));
    // Optional fields add a write only when present: four writes with neither, six with both.
    if (session.refreshToken())
        writes.push_back(writeKey(keys::refreshToken, *session.refreshToken()));
    if (session.expiresAt()) {
        const QString expiry = json_fields::isoText(*session.expiresAt());
        writes.push_back(writeKey(keys::sessionExpiry, expiry));
    }
    co_await awaitAll(std::move(writes));
}

QCoro::Task<void> MatrixSecureStore::storeAccessToken(QString accessToken)
{
    co_await writeKey(keys::accessToken, accessToken);
}

QCoro::Task<void> MatrixSecureStore::storeUserId(QString userId)
{
    co_await writeKey(keys::userId, userId);
}

QCoro::Task<void> MatrixSecureStore::storeDeviceId(QString deviceId)
{
    co_await writeKey(keys::deviceId, deviceId);
}

QCoro::Task<void> MatrixSecureStore::storeHomeserver(QString homeserver)
{
    co_await writeKey(keys::homeserver, homeserver);
}

QCoro::Task<void> MatrixSecureStore::storeRefreshToken(QString refreshToken)
{
    co_await writeKey(keys::refreshToken, refreshToken);
}

QCoro::Task<void> MatrixSecureStore::storeSessionExpiry(QDateTime expiresAt)
{
    // Same text form as in storeSession, so the entry reads alike whichever method wrote it.
    const QString expiry = json_fields::isoText(expiresAt);
    co_await writeKey(keys::sessionExpiry, expiry);
}

QCoro::Task<std::optional<QString>> MatrixSecureStore::getAccessToken()
{
    co_return co_await readKey(keys::accessToken);
}

QCoro::Task<std::optional<QString>> MatrixSecureStore::getUserId()
{
    co_return co_await readKey(keys::userId);
}

QCoro::Task<std::optional<QString>> MatrixSecureStore::getDeviceId()
{
    co_return co_await readKey(keys::deviceId);
}

QCoro::Task<std::optional<QString>> MatrixSecureStore::getHomeserver()
{
    co_return co_await readKey(keys::homeserver);
}

QCoro::Task<std::optional<QString>> MatrixSecureStore::getRefreshToken()
{
    co_return co_await readKey(keys::refreshToken);
}

QCoro::Task<void> MatrixSecureStore::clearSession()
{
    // The activeUserId entry is not in this list, so getActiveUserId can still name the user until
    // setActiveUserId is called without one.
    const QStringList sessionKeys = {keys::accessToken, keys::refreshToken, keys::userId,
                                     keys::deviceId,    keys::homeserver,   keys::sessionExpiry};
    co_await deleteKeys(sessionKeys);
    const std::optional<QString> noUser;
    co_await PushRequestStore::rememberActiveUser(noUser);
    co_await PushRequestStore::instance().clearAll();
    co_await NotificationContextWriter::instance().clearAll();
}

} // namespace tessaly::core
