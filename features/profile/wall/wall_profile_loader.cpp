/*
 * Gathers the bio, work status, cover and contact fields for one load of a profile wall. The first
 * three come from the social service, with this device's legacy keys as the fallback, before the
 * coroutine awaits anything. The single awaited fetch then adds the extended contact fields.
 */
#include "features/profile/wall/wall_profile_loader.h"

#include "core/social/matrix_social_service.h"
#include "core/rooms/people/admin/matrix_admin_service.h"
#include "core/services/guarded_zone.h"
#include "features/profile/wall/legacy_profile_keys.h"

namespace tessaly::features::profile {
namespace {

using core::MatrixSocialService;

// A stored placeholder counts as no bio, so it is neither shown nor copied to the social profile
// by the caller.
QString legacyBio(const QString& keyUser)
{
    const std::optional<QString> local = readLegacyProfileText(LegacyProfileText::bio, keyUser);
    if (!local || local->isEmpty() || MatrixSocialService::isPlaceholderBio(*local))
        return {};
    return *local;
}

// A standard exception from the fetch becomes an empty profile, so the texts already gathered
// still reach the caller.
QCoro::Task<core::ExtendedProfile> extendedProfileOf(QString userId)
{
    try {
        co_return co_await core::MatrixAdminService::instance().fetchUserExtendedProfile(userId);
    } catch (const std::exception&) {
        co_return core::ExtendedProfile();
    }
}

} // namespace

QCoro::Task<WallProfileTexts> loadWallProfileTexts(QString keyUser, bool ownWall)
{
    auto& social = MatrixSocialService::instance();
    WallProfileTexts texts;

    texts.bio = social.getUserBio(keyUser);
    if (MatrixSocialService::isPlaceholderBio(texts.bio)) {
        texts.bio = legacyBio(keyUser);
        if (ownWall && !texts.bio.isEmpty())
            core::spawn(social.saveUserBio(texts.bio));
    }

    texts.workStatus = social.getWorkStatus(keyUser).trimmed();
    if (texts.workStatus.isEmpty()) {
        texts.workStatus = readLegacyProfileText(LegacyProfileText::workStatus, keyUser).value_or(QString());
        if (ownWall && !texts.workStatus.isEmpty())
            core::spawn(social.saveWorkStatus(texts.workStatus));
    }

    const std::optional<QString> localCover = readLegacyProfileText(LegacyProfileText::cover, keyUser);
    if (const QString matrixCover = social.getCoverUrl(keyUser); !matrixCover.isEmpty()) {
        texts.cover = matrixCover;
    } else if (localCover && !localCover->isEmpty()) {
        texts.cover = localCover;
        // The legacy cover is shown whatever its form, but only one that starts with "http" is
        // saved, since a path on this device means nothing elsewhere.
        if (ownWall && localCover->startsWith(QLatin1String("http")))
            core::spawn(social.saveCoverUrl(*localCover));
    }

    texts.contactInfo = readContactSources({}, keyUser).service;
    const core::ExtendedProfile extended = co_await extendedProfileOf(keyUser);
    // Blank values are skipped so that they do not overwrite a contact field the service already
    // supplied.
    for (auto it = extended.cbegin(); it != extended.cend(); ++it) {
        if (const QString value = it.value().trimmed(); !value.isEmpty())
            texts.contactInfo.insert(it.key(), value);
    }
    co_return texts;
}

} // namespace tessaly::features::profile
