/*
 * Chooses the name and avatar shown for an author. Both resolvers go from the cheapest source to
 * the dearest: the candidate passed in, the cache, then the room's member state. When none of them
 * helps, they queue a profile fetch in the background and return a fallback at once. The
 * SocialTimelineRun passed in holds what was already looked up and fetched, so one run does not
 * repeat work for an author with many posts.
 */
#include "core/matrix/matrix_social_service/matrix_social_service.h"

#include "core/matrix/matrix_service.h"
#include "core/services/guarded_zone.h"
#include "core/utils/display_name_sanitizer.h"
#include "platform/matrix/room.h"

namespace tessaly::core {
namespace {

constexpr int kProfileFetchesPerRun = 5;

// These texts stand in for a name, so a candidate equal to one of them must not stop the search
// for a better one.
bool isPlaceholderName(const QString& name)
{
    return name.isEmpty() || name == QStringLiteral("Tôi") || name == QStringLiteral("Thành viên")
           || DisplayNameSanitizer::isRawOrInvalid(name);
}

std::optional<QString> memberAvatar(const platform::matrix::Room& room, const QString& userId)
{
    const auto member = room.memberState(userId.toStdString());
    if (!member || !member->content.is_object())
        return std::nullopt;
    const auto avatar = member->content.find("avatar_url");
    if (avatar == member->content.end() || !avatar->is_string())
        return std::nullopt;
    return QString::fromStdString(avatar->get<std::string>()).trimmed();
}

// An empty answer is stored too, so an author without a cached value is looked up once per run and
// not once per post.
template <typename Lookup>
std::optional<QString> askedOnce(QHash<QString, std::optional<QString>>& memo, const QString& userId, Lookup lookup)
{
    auto it = memo.constFind(userId);
    if (it == memo.constEnd())
        it = memo.insert(userId, lookup());
    return *it;
}

} // namespace

QString MatrixSocialService::resolveAuthorName(const platform::matrix::Room& room, const QString& userId,
                                               const std::optional<QString>& candidate, SocialTimelineRun& run)
{
    if (const QString given = candidate.value_or(QString()).trimmed(); !isPlaceholderName(given))
        return given;
    if (const auto cached = askedOnce(run.cachedNames, userId, [&] { return getCachedDisplayName(userId); });
        cached && !cached->isEmpty())
        return *cached;
    try {
        const QString member = QString::fromStdString(room.memberDisplayName(userId.toStdString())).trimmed();
        // Unlike the candidate test, this one lets a member name of "Thành viên" through.
        if (!member.isEmpty() && member != QStringLiteral("Tôi") && !DisplayNameSanitizer::isRawOrInvalid(member))
            return member;
    } catch (const std::exception&) {
        // A room whose members cannot be read says nothing of this author.
    }
    scheduleProfileFetchIfNeeded(userId, run);
    // The caller gets a name made from the user ID now; a fetched profile can only help a later
    // call.
    return DisplayNameSanitizer::cleanMatrixId(userId, QStringLiteral("Thành viên"));
}

std::optional<QString> MatrixSocialService::resolveAuthorAvatar(const platform::matrix::Room& room, const QString& userId,
                                                                const std::optional<QString>& candidate,
                                                                SocialTimelineRun& run)
{
    if (const QString given = candidate.value_or(QString()).trimmed(); !given.isEmpty()) {
        // A candidate that socialMediaUrl cannot turn into a URL does not end the search; the
        // cache and the member state are still tried.
        if (const auto url = socialMediaUrl(given))
            return url;
    }
    if (const auto cached = askedOnce(run.cachedAvatars, userId, [&] { return getCachedAvatarUrl(userId); });
        cached && !cached->isEmpty())
        return cached;
    try {
        if (const auto avatar = memberAvatar(room, userId); avatar && !avatar->isEmpty()) {
            if (const auto url = socialMediaUrl(*avatar))
                return url;
        }
    } catch (const std::exception&) {
        // Read as no avatar.
    }
    scheduleProfileFetchIfNeeded(userId, run);
    return std::nullopt;
}

// Starts at most five fetches per run, each for a different user. With seven unknown authors, the
// last two get none in this run. An ID already in identityCache_ is skipped, even if its cached
// name and avatar are empty.
void MatrixSocialService::scheduleProfileFetchIfNeeded(const QString& userId, SocialTimelineRun& run)
{
    const QString id = userId.trimmed();
    if (id.isEmpty() || identityCache_.contains(id) || run.profileFetches.contains(id)
        || run.profileFetches.size() >= kProfileFetchesPerRun)
        return;
    // The ID is marked before the fetch starts, so further posts by this author do not start a
    // second one while it is pending.
    run.profileFetches.insert(id);
    // The lambda captures nothing and takes its values as parameters: parameters are copied into
    // the coroutine frame, while captures would vanish with the temporary lambda at the first
    // suspension.
    spawn([](MatrixSocialService* self, QString user) -> QCoro::Task<void> {
        try {
            auto& session = MatrixService::instance();
            const MatrixProfile profile = co_await session.getUserProfile(user);
            self->identityCache_[user] = CachedIdentity{.avatarUrl = profile.avatarUrl ? socialMediaUrl(*profile.avatarUrl)
                                                                                       : std::nullopt,
                                                        .displayName = profile.displayName};
        } catch (...) {
            // The next run may ask again while nothing is cached.
        }
    }(this, id));
}

} // namespace tessaly::core
