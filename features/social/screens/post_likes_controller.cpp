/*
 * Builds the list of people who reacted to a post, with name, picture and reaction, and the post's
 * like count. A new id, a new post or a feed change leads to rebuild(), which makes the whole list
 * afresh from the feed's backend and then emits changed().
 */
#include "features/social/screens/post_likes_controller.h"

#include "core/social/feed/feed_action_rules.h"
#include "core/social/feed/feed_notifier.h"
#include "core/utils/display_name_sanitizer.h"
#include "features/social/widgets/comment_people.h"
#include "features/social/widgets/comment_text.h"
#include "platform/state/view_providers.h"

namespace tessaly::features::social {
namespace {

using namespace Qt::StringLiterals;

std::optional<core::PostDto> handedOver(const QVariant& post)
{
    // The type must match exactly, because the cast below reads the raw data unchecked. An unset
    // value has another type and so gives none.
    if (post.metaType() != QMetaType::fromType<core::PostDto>())
        return std::nullopt;
    return *static_cast<const core::PostDto*>(post.constData());
}

// The member's name in the post's room unless it is missing, raw or "Tôi"; else the service's best name.
QString reactorName(CommentPeople& people, const platform::matrix::RoomMember& member, const QString& userId)
{
    const QString candidate = QString::fromStdString(member.displayName).trimmed();
    // "Tôi" is Vietnamese for "I", which would be wrong beside another person's reaction.
    if (candidate.isEmpty() || candidate == u"Tôi"_s || core::DisplayNameSanitizer::isRawOrInvalid(candidate))
        return people.resolveUserDisplayName(userId);
    return candidate;
}

} // namespace

PostLikesController::PostLikesController(QObject* parent) : PostLikesController(*platform::viewProviders(), parent) {}

PostLikesController::PostLikesController(platform::ProviderContainer& providers, QObject* parent)
    : QObject(parent), providers_(providers)
{
    feed_ = providers.listen(core::feedProvider, [this](auto&) { rebuild(); });
}

void PostLikesController::setPostId(const QString& postId)
{
    if (postId == postId_)
        return;
    postId_ = postId;
    rebuild();
}

void PostLikesController::setPost(const QVariant& post)
{
    // No check for an equal value, unlike setPostId(): the same post may come again with other
    // counts.
    post_ = post;
    rebuild();
}

void PostLikesController::rebuild()
{
    core::FeedNotifier& feed = providers_.read(core::feedProvider);
    CommentPeople& people = providers_.read(commentPeopleProvider);
    std::optional<core::PostDto> post = handedOver(post_);
    // The post handed over goes first; the feed's copy is used only without one.
    if (!post)
        post = core::findPost(feed.state().posts, postId_);
    likesCount_ = post ? int(post->likesCount()) : 0;
    const QString roomId = post ? post->roomId().value_or(QString()) : QString();

    reactors_.clear();
    // The reactors are looked up under postId_ even when a post was handed over, so the id has to
    // be set as well. Without a room the member record stays empty, and name and picture then come
    // from the people service.
    for (const auto& [userId, reaction] : feed.backend().postReactors(postId_)) {
        const platform::matrix::RoomMember member =
            roomId.isEmpty() ? platform::matrix::RoomMember{} : feed.backend().memberRecord(roomId, userId);
        std::optional<QString> avatar;
        if (!member.avatarUrl.empty())
            avatar = people.mediaUrl(QString::fromStdString(member.avatarUrl));
        // Also covers a member whose picture address gave an empty URL.
        if (!avatar || avatar->isEmpty())
            avatar = people.cachedAvatarUrl(userId);
        reactors_ << QVariantMap{{u"userId"_s, userId},
                                 {u"name"_s, reactorName(people, member, userId)},
                                 {u"avatarUrl"_s, avatar.value_or(QString())},
                                 {u"reaction"_s, reaction},
                                 {u"heart"_s, isHeartSymbol(reaction)}};
    }
    Q_EMIT changed();
}

} // namespace tessaly::features::social
