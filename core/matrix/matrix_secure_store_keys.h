#pragma once

#include "core/utils/lossless_key_text.h"

#include <QString>

// The credential-store keys of the Matrix session core.
namespace tessaly::core::matrix_secure_keys {

inline const QString prefix = QStringLiteral("veska_matrix_");
inline const QString accountsList = QStringLiteral("veska_matrix_accounts_list");
inline const QString activeUserId = QStringLiteral("veska_matrix_active_user_id");
inline const QString accessToken = QStringLiteral("veska_matrix_access_token");
inline const QString userId = QStringLiteral("veska_matrix_user_id");
inline const QString deviceId = QStringLiteral("veska_matrix_device_id");
inline const QString homeserver = QStringLiteral("veska_matrix_homeserver");
inline const QString refreshToken = QStringLiteral("veska_matrix_refresh_token");
inline const QString sessionExpiry = QStringLiteral("veska_matrix_session_expiry");
inline const QString pickleKey = QStringLiteral("veska_matrix_pickle_key");
inline const QString olmAccount = QStringLiteral("veska_matrix_olm_account");
inline const QString recoveryKey = QStringLiteral("veska_matrix_recovery_key");
inline const QString crossSigning = QStringLiteral("veska_matrix_cross_signing");
// Preferences flag: the pickle and recovery keys of the saved accounts have
// moved from their userSuffix entries to their userKey entries.
inline const QString userKeysMoved = QStringLiteral("veska_secure_user_keys_v2");
// Preferences flag: the Olm account and cross-signing entries of the saved
// accounts have moved likewise, each only to the account it provably is.
inline const QString accountKeysMoved = QStringLiteral("veska_secure_account_keys_v1");

// "_" and the user id with ":" and "/" as "_" and without "@"; nothing for
// an empty id. (Not the app-wide user key: other characters stay.) Two ids
// may share it; the per-user entries were kept under it before.
inline QString userSuffix(const QString& userId)
{
    if (userId.isEmpty())
        return {};
    return u'_' + QString(userId).replace(u':', u'_').remove(u'@').replace(u'/', u'_');
}

// "_" and the user id without loss; nothing for an empty id.
inline QString userKey(const QString& userId)
{
    if (userId.isEmpty())
        return {};
    return u'_' + losslessKeyText(userId);
}

} // namespace tessaly::core::matrix_secure_keys
