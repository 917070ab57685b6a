/*
 * Announces that the own master key was replaced, until the user has seen that key. Nothing is
 * queued: pendingOwnIdentityChange works the answer out anew from the crypto machine and the
 * stored seen key, and the only state kept here is whether the alert is on screen and the signal
 * connection. A presenter reads the pending change, claims it, marks it and then releases it;
 * marking after the release stores nothing.
 */
#include "core/matrix/matrix_secure_store_keys.h"
#include "core/security/security_alert_service.h"
#include "platform/matrix/client_encryption.h"
#include "platform/matrix/matrix_client.h"
#include "platform/storage/preferences_store.h"

#include <utility>

namespace tessaly::core {
namespace {

// The master key whose change the user last saw.
QString seenKeyOf(const QString& userId)
{
    // Built from the user id, so a key seen by one user does not silence the alert of another.
    return QStringLiteral("veska_own_identity_seen") + matrix_secure_keys::userKey(userId);
}

} // namespace

void SecurityAlertService::followIdentityChanges(platform::matrix::MatrixClient& client)
{
    platform::matrix::ClientEncryption* encryption = client.encryption();
    // Called at every device check: a client without encryption yet is tried again at the next
    // one, and a live connection is not doubled.
    if (!encryption || identityConnection_)
        return;
    identityConnection_ = connect(encryption, &platform::matrix::ClientEncryption::identityChanged, this,
                                  [this](const std::string& userId) {
                                      // The signal names the user whose identity changed; other
                                      // users are ignored.
                                      if (QString::fromStdString(userId) == boundUserId_)
                                          publishOwnIdentityChange();
                                  });
}

void SecurityAlertService::publishOwnIdentityChange()
{
    if (pendingOwnIdentityChange())
        Q_EMIT ownIdentityChanged();
}

std::optional<OwnIdentityChange> SecurityAlertService::pendingOwnIdentityChange() const
{
    // Also guarantees that boundClient_ is not null below.
    if (presentingOwnIdentity_ || !current(boundClient_, boundOwner_, boundGeneration_))
        return std::nullopt;
    platform::matrix::ClientEncryption* encryption = boundClient_->encryption();
    if (!encryption)
        return std::nullopt;
    const std::string own = boundUserId_.toStdString();
    const auto master = encryption->machine().masterKey(own);
    // A key that is verified by now needs no alert, even though the machine still reports the
    // change.
    if (!master || master->verified || !encryption->machine().identityChanged(own))
        return std::nullopt;
    const QString masterKey = QString::fromStdString(master->publicKey);
    // Compared by key, not by a flag: after K2 was seen, a further replacement by K3 is alerted
    // again.
    if (platform::PreferencesStore::instance().getString(seenKeyOf(boundUserId_)) == masterKey)
        return std::nullopt;
    return OwnIdentityChange{masterKey, boundClient_, boundOwner_, boundGeneration_};
}

bool SecurityAlertService::isCurrentOwnIdentityChange(const OwnIdentityChange& change) const
{
    return current(change.client, change.owner, change.sessionGeneration);
}

// Works the pending change out again, because the key may have been replaced since the caller read
// it: a claim for K2 fails once K3 is current.
bool SecurityAlertService::claimOwnIdentityPresentation(const OwnIdentityChange& change)
{
    const std::optional<OwnIdentityChange> pending = pendingOwnIdentityChange();
    if (!pending || pending->masterKey != change.masterKey || !isCurrentOwnIdentityChange(change)
        || !presenting_.isEmpty())
        return false;
    presentingOwnIdentity_ = true;
    return true;
}

void SecurityAlertService::releaseOwnIdentityPresentation(const OwnIdentityChange& change)
{
    // The binding is tested first, so a late release from an older sign-in cannot clear the flag
    // of the present one. A second release finds false and emits nothing.
    if (!isCurrentOwnIdentityChange(change) || !std::exchange(presentingOwnIdentity_, false))
        return;
    // The device alerts held back while this one was on screen.
    for (const NewDeviceAlert& alert : pendingAlerts())
        Q_EMIT newDeviceAlert(alert);
}

// Stores the key that was shown rather than the machine's present one, so a key that replaced it
// meanwhile still gets its own alert.
void SecurityAlertService::markOwnIdentityPresented(const OwnIdentityChange& change)
{
    if (isCurrentOwnIdentityChange(change) && presentingOwnIdentity_)
        platform::PreferencesStore::instance().setString(seenKeyOf(boundUserId_), change.masterKey);
}

} // namespace tessaly::core
