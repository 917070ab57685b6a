/*
 * Holds what the concerns of the social service share: the single instance, access to the
 * signed-in client, the stamp of the current session, profile lookups and the reset between
 * accounts. Coroutines elsewhere take currentAccount before a wait and compare it afterwards,
 * since resetForNewAccount may have emptied the caches they are about to fill.
 */
#include "core/social/matrix_social_service.h"

#include "core/matrix/matrix_service.h"
#include "core/utils/shared_completion.h"
#include "platform/matrix/matrix_client.h"

namespace tessaly::core {
namespace {

std::optional<QJsonObject> profileIn(const QHash<QString, QJsonObject>& profiles, const QString& userId)
{
    // Looking up and storing both trim the id, so surrounding spaces never split one user into two
    // entries.
    const auto it = profiles.constFind(userId.trimmed());
    return it == profiles.constEnd() ? std::nullopt : std::optional<QJsonObject>(*it);
}

void storeProfile(QHash<QString, QJsonObject>& profiles, const QString& userId, const QJsonObject& profile)
{
    if (!userId.trimmed().isEmpty() && !profile.isEmpty())
        profiles.insert(userId.trimmed(), profile);
}

} // namespace

MatrixSocialService& MatrixSocialService::instance()
{
    static MatrixSocialService service;
    return service;
}

const SocialNetworkSettings& MatrixSocialService::settings()
{
    return SocialNetworkSettings::current();
}

void MatrixSocialService::setSettings(SocialNetworkSettings value)
{
    SocialNetworkSettings::setCurrent(std::move(value));
}

platform::matrix::MatrixClient* MatrixSocialService::_client()
{
    // Asked anew on each call and possibly null, so callers test it and fetch it again after a
    // wait.
    return MatrixService::instance().clientOrNull();
}

std::optional<MatrixSocialService::AccountStamp> MatrixSocialService::currentAccount()
{
    auto* client = _client();
    if (!client || !client->userId() || client->userId()->empty())
        return std::nullopt;
    // The user id alone could not tell two sessions of the same user apart, hence the generation.
    return AccountStamp{*client->userId(), MatrixService::instance().sessionGeneration()};
}

std::optional<QJsonObject> MatrixSocialService::extendedProfile(const QString& userId) const
{
    return profileIn(extendedProfiles_, userId);
}

std::optional<QJsonObject> MatrixSocialService::deactivatedUserDetails(const QString& userId) const
{
    return profileIn(governance().deactivatedUserDetails, userId);
}

void MatrixSocialService::cacheExternalUserProfile(const QString& userId, const QJsonObject& profile)
{
    if (userId.trimmed().isEmpty() || profile.isEmpty())
        return;
    const QJsonObject normalized = normalizeExtendedProfileFields(profile);
    storeProfile(extendedProfiles_, userId, normalized);
    // ownGovernance first empties the state if it was learnt under another account, so the profile
    // never joins foreign entries.
    storeProfile(ownGovernance().userExtendedProfiles, userId, normalized);
}

void MatrixSocialService::cacheDeactivatedUserDetails(const QString& userId, const QJsonObject& details)
{
    if (userId.trimmed().isEmpty() || details.isEmpty())
        return;
    // Details also mark the user as deactivated; empty details return above and leave both records
    // unchanged.
    ownGovernance().deactivatedUsers.insert(userId.trimmed());
    storeProfile(ownGovernance().deactivatedUserDetails, userId, details);
}

void MatrixSocialService::resetForNewAccount()
{
    // A new per-account field needs a line here. _pushRulesSignature and _aliasAccessEnsured are
    // absent because they are kept for the process.
    _accountDataCache.clear();
    cachedAtRound_.clear();
    _accountDataWriteChains.clear();
    _postReactors.clear();
    _lastHistoryRequestAt.clear();
    _historyReach.clear();
    _silencedRoomIds.clear();
    _failedJoinRoomIds.clear();
    extendedProfiles_.clear();
    _profileLikes.clear();
    _peekedWallFollowers.clear();
    _readWalls.reset();
    _republishedKeys.clear();
    _roomCreationInFlight.reset();
    _autoSyncBusy = false;
    _autoSyncInFlight.reset();
    autoSyncThrottle_.reset();
    _userMetadataSignature.reset();
    identityCache_.clear();
    memberRequests_.clear();
    // Learnt from the previous account's data and rooms: kept, it would act in the next account's view.
    governance_ = {};
    governanceOwner_.reset();
}

} // namespace tessaly::core
