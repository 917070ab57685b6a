/*
 * Holds the shared service object and its per-account caches of extended profiles and deactivated
 * users. Reads and writes go through profileIn and storeProfile, which both trim the user ID, so a
 * padded ID finds the same entry. resetForNewAccount has to run when the account changes, since
 * the caches are not keyed by the account that filled them.
 */
#include "core/matrix/matrix_social_service/matrix_social_service.h"

#include "core/matrix/matrix_service.h"
#include "core/services/connectivity_service.h"

namespace tessaly::core {

MatrixSocialService& MatrixSocialService::instance()
{
    static MatrixSocialService service;
    return service;
}

QCoro::Task<void> MatrixSocialService::autoSyncMyPublicWall()
{
    auto& session = MatrixService::instance();
    const auto userId = session.userId();
    if (!session.isLoggedIn() || !userId || running_
        || ConnectivityService::instance().status() != ConnectionStatus::online)
        co_return;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Within 600 seconds of the last stamp for this user the call does nothing: after one at
    // 12:00:00, a call at 12:09:59 returns here and one at 12:10:00 goes on.
    if (const auto last = lastRun_.constFind(*userId); last != lastRun_.constEnd() && last->secsTo(now) < 600)
        co_return;
    running_ = true;
    lastRun_.insert(*userId, now);
    // The wall lives in social rooms; with none created yet there is nothing to re-publish.
    running_ = false;
}

namespace {

std::optional<QJsonObject> profileIn(const QHash<QString, QJsonObject>& profiles, const QString& userId)
{
    const auto it = profiles.constFind(userId.trimmed());
    return it == profiles.constEnd() ? std::nullopt : std::optional<QJsonObject>(*it);
}

void storeProfile(QHash<QString, QJsonObject>& profiles, const QString& userId, const QJsonObject& profile)
{
    // An empty profile is not stored, so a blank answer cannot overwrite details learnt earlier.
    if (!userId.trimmed().isEmpty() && !profile.isEmpty())
        profiles.insert(userId.trimmed(), profile);
}

} // namespace

std::optional<QJsonObject> MatrixSocialService::extendedProfile(const QString& userId) const
{
    return profileIn(extendedProfiles_, userId);
}

std::optional<QJsonObject> MatrixSocialService::deactivatedUserDetails(const QString& userId) const
{
    return profileIn(deactivatedUsers_, userId);
}

QSet<QString> MatrixSocialService::globalDeactivatedUsers() const
{
    // The set is a copy of the keys, so later changes to the cache do not show in it.
    return QSet<QString>(deactivatedUsers_.keyBegin(), deactivatedUsers_.keyEnd());
}

void MatrixSocialService::cacheExternalUserProfile(const QString& userId, const QJsonObject& profile)
{
    // Fields are normalised before storing, so extendedProfile returns them in that form, and a
    // profile left empty by it is dropped.
    storeProfile(extendedProfiles_, userId, normalizeExtendedProfileFields(profile));
}

void MatrixSocialService::cacheDeactivatedUserDetails(const QString& userId, const QJsonObject& details)
{
    storeProfile(deactivatedUsers_, userId, details);
}

void MatrixSocialService::resetForNewAccount()
{
    extendedProfiles_.clear();
    deactivatedUsers_.clear();
    identityCache_.clear();
    memberRequests_.clear();
    failedJoinRoomIds_.clear();
    // Learnt from the previous account's data: kept, it would show under the next account.
    userExtendedProfiles_.clear();
}

} // namespace tessaly::core
