#include "core/social/matrix_social_service.h"

#include "core/matrix/matrix_service.h"
#include "core/services/guarded_zone.h"
#include "core/utils/display_name_sanitizer.h"
#include "platform/matrix/room.h"

namespace tessaly::core {
namespace {

// Once a run has asked for five users, further unknown ones have to wait for another run.
constexpr int kProfileFetchesPerRun = 5;

// "Thành viên" is also the fallback text resolveAuthorName hands to cleanMatrixId, so a name that
// came from that fallback does not pass for a real one when it turns up in content.
bool isPlaceholderName(const QString& name)
{
    return name.isEmpty() || name == QStringLiteral("Tôi") || name == QStringLiteral("Thành viên")
           || DisplayNameSanitizer::isRawOrInvalid(name);
}

// The user's member event in the room; none when the room holds none or cannot be read.
std::optional<platform::matrix::StoredEvent> memberOf(const platform::matrix::Room& room, const QString& userId)
{
    try {
        return room.memberState(userId.toStdString());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// An avatar_url of blanks comes back as an empty text, not as none, so the caller tests for both.
std::optional<QString> memberAvatarIn(const platform::matrix::StoredEvent& member)
{
    if (!member.content.is_object())
        return std::nullopt;
    const auto avatar = member.content.find("avatar_url");
    if (avatar == member.content.end() || !avatar->is_string())
        return std::nullopt;
    return QString::fromStdString(avatar->get<std::string>()).trimmed();
}

// A lookup that finds nothing is stored as well, so a user without a cached identity costs one
// lookup per memo. A profile that arrives later is therefore not seen through the same memo.
template <typename Lookup>
std::optional<QString> askedOnce(QHash<QString, std::optional<QString>>& memo, const QString& userId, Lookup lookup)
{
    auto it = memo.constFind(userId);
    if (it == memo.constEnd())
        it = memo.insert(userId, lookup());
    return *it;
}

} // namespace

// Content names whomever its sender likes: it counts for the user's own events, and for another member only while
// the room holds no member event of his.
MatrixSocialService::AuthorName MatrixSocialService::resolveAuthorName(const platform::matrix::Room& room,
                                                                       const QString& userId,
                                                                       const std::optional<QString>& candidate,
                                                                       SocialTimelineRun& run)
{
    const QString given = candidate.value_or(QString()).trimmed();
    const bool own = userId == run.userId;
    if (own && !isPlaceholderName(given))
        return {given};
    if (const auto cached = askedOnce(run.cachedNames, userId, [&] { return getCachedDisplayName(userId); });
        cached && !cached->isEmpty())
        return {*cached};
    // Once a member event exists, the content name is out, even if the member name turns out
    // unusable; the code then falls through to the fetch.
    if (memberOf(room, userId)) {
        try {
            const QString member = QString::fromStdString(room.memberDisplayName(userId.toStdString())).trimmed();
            if (!member.isEmpty() && member != QStringLiteral("Tôi") && !DisplayNameSanitizer::isRawOrInvalid(member))
                return {member};
        } catch (const std::exception&) {
            // A room whose members cannot be read says nothing of this author.
        }
    } else if (!isPlaceholderName(given)) {
        // The false sets apart a name known only from what the sender wrote.
        return {given, false};
    }
    // The fetch does not change this answer: the cleaned id is returned at once.
    scheduleProfileFetchIfNeeded(userId, run);
    return {DisplayNameSanitizer::cleanMatrixId(userId, QStringLiteral("Thành viên"))};
}

std::optional<QString> MatrixSocialService::resolveAuthorAvatar(const platform::matrix::Room& room, const QString& userId,
                                                                const std::optional<QString>& candidate,
                                                                SocialTimelineRun& run)
{
    const QString given = candidate.value_or(QString()).trimmed();
    const auto givenUrl = [&given] { return given.isEmpty() ? std::nullopt : socialMediaUrl(given); };
    const bool own = userId == run.userId;
    if (const auto url = own ? givenUrl() : std::nullopt)
        return url;
    if (const auto cached = askedOnce(run.cachedAvatars, userId, [&] { return getCachedAvatarUrl(userId); });
        cached && !cached->isEmpty())
        return cached;
    // A member event without a usable avatar ends in a fetch, not in the avatar the content names.
    // The own content avatar was already tried above, so the else branch leaves it out.
    if (const auto member = memberOf(room, userId)) {
        if (const auto avatar = memberAvatarIn(*member); avatar && !avatar->isEmpty()) {
            if (const auto url = socialMediaUrl(*avatar))
                return url;
        }
    } else if (const auto url = own ? std::nullopt : givenUrl()) {
        return url;
    }
    scheduleProfileFetchIfNeeded(userId, run);
    return std::nullopt;
}

void MatrixSocialService::scheduleProfileFetchIfNeeded(const QString& userId, SocialTimelineRun& run)
{
    const QString id = userId.trimmed();
    // An entry in identityCache_ blocks the fetch even if it holds neither name nor avatar, so a
    // user with a bare profile is not asked for again and again.
    if (id.isEmpty() || identityCache_.contains(id) || run.profileFetches.contains(id)
        || run.profileFetches.size() >= kProfileFetchesPerRun)
        return;
    run.profileFetches.insert(id);
    // The lambda captures nothing: its closure is gone after this statement, while parameters are
    // copied into the coroutine's frame and stay valid after the co_await.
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
