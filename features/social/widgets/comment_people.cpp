/*
 * Finds the name and picture to show for a person. CommentPeople passes lookups on to the feed's
 * backend and the social service, while the two resolve functions try its sources in a fixed order
 * and stop at the first usable answer. They reach those sources through virtual methods, so a
 * subclass can supply others.
 */
#include "features/social/widgets/comment_people.h"

#include "core/social/matrix_social_service.h"
#include "core/utils/display_name_sanitizer.h"

namespace tessaly::features::social {
namespace {

// Only the test trims; the text itself comes back with its spaces.
std::optional<QString> nonBlank(const std::optional<QString>& text)
{
    return text && !text->trimmed().isEmpty() ? text : std::nullopt;
}

} // namespace

std::optional<QString> CommentPeople::cachedDisplayName(const QString& userId)
{
    return feed_.backend().cachedDisplayName(userId);
}

std::optional<QString> CommentPeople::cachedAvatarUrl(const QString& userId)
{
    return feed_.backend().cachedAvatarUrl(userId);
}

std::optional<QString> CommentPeople::memberAvatarUrl(const QString& roomId, const QString& userId)
{
    // An empty avatar in the record becomes none here, which resolveAvatarUrl relies on when it
    // takes this answer unchecked.
    return nonBlank(QString::fromStdString(feed_.backend().memberRecord(roomId, userId).avatarUrl));
}

std::optional<QString> CommentPeople::mediaUrl(const QString& url)
{
    return feed_.backend().mediaUrl(url);
}

QList<core::MatrixProfile> CommentPeople::knownColleagues(const QString& roomId, const QString& query)
{
    return core::MatrixSocialService::instance().getKnownColleagues(
        false, roomId.isEmpty() ? std::nullopt : std::optional(roomId), query);
}

QString CommentPeople::resolveUserDisplayName(const QString& userId)
{
    return core::MatrixSocialService::instance().resolveUserDisplayName(userId);
}

const platform::Provider<CommentPeople> commentPeopleProvider{
    QStringLiteral("commentPeopleProvider"),
    [](platform::ProviderContainer& providers) {
        // The object keeps a reference to this notifier, which must outlive it.
        return std::make_unique<CommentPeople>(providers.read(core::feedProvider));
    }};

QString resolveCleanName(CommentPeople& people, const QString& userId, const std::optional<QString>& storedName)
{
    const QString name = storedName.value_or(QString()).trimmed();
    // "Tôi" (me) and "Thành viên" (member) name nobody in particular, so they are passed over like
    // a blank. Trimming comes first: " An " gives "An".
    if (!name.isEmpty() && name != QStringLiteral("Tôi") && name != QStringLiteral("Thành viên")
        && !core::DisplayNameSanitizer::isRawOrInvalid(name))
        return name;
    if (const std::optional<QString> cached = nonBlank(people.cachedDisplayName(userId)))
        return cached->trimmed();
    return core::DisplayNameSanitizer::cleanMatrixId(userId, QStringLiteral("Thành viên"));
}

std::optional<QString> resolveAvatarUrl(CommentPeople& people, const QString& userId,
                                        const std::optional<QString>& storedAvatar, const QString& roomId)
{
    // A stored picture wins even when mediaUrl() has no answer; its own text is then returned and
    // the cache is not asked.
    if (const std::optional<QString> stored = nonBlank(storedAvatar))
        return nonBlank(people.mediaUrl(*stored)).value_or(*stored);
    // Returned as cached, without going through mediaUrl().
    if (const std::optional<QString> cached = nonBlank(people.cachedAvatarUrl(userId)))
        return cached;
    if (const std::optional<QString> member = people.memberAvatarUrl(roomId, userId))
        return nonBlank(people.mediaUrl(*member)).value_or(*member);
    return std::nullopt;
}

} // namespace tessaly::features::social
