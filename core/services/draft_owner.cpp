/*
 * Builds the identity under which encrypted local data is filed, and throws before an owner
 * without a host or user id can exist.
 */
#include "core/services/draft_owner.h"

#include <QUrl>

namespace tessaly::core {
namespace {

QString originOf(const QString& homeserverUrl)
{
    const QUrl url(homeserverUrl, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        throw DraftUnavailable(QStringLiteral("homeserver URL has no authority"));
    // Path, query, fragment and login are dropped, so URLs that differ only in these name the same
    // owner; another port names another.
    return url.toString(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment
                        | QUrl::FullyEncoded);
}

} // namespace

DraftOwner::DraftOwner(const QString& homeserverUrl, const QString& userId)
    : origin_(originOf(homeserverUrl)), userId_(userId)
{
    if (userId_.isEmpty())
        throw DraftUnavailable(QStringLiteral("draft owner has no user id"));
}

} // namespace tessaly::core
