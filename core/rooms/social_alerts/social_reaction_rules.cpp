/*
 * Decides the alerts for reactions and profile likes, both under the one setting for social
 * reactions. A reaction is traced to the event it targets, which tells whose item it is, whether
 * that is a post or a comment, and which post the route opens. A profile like needs no lookup and
 * names its target in its own content. Both leave the final word on whether the viewer is
 * concerned to shouldNotifySocialEvent.
 */
#include "core/social/matrix_social_service.h"
#include "core/rooms/social_alerts/social_payload.h"
#include "core/rooms/social_alerts/social_post_route.h"

namespace tessaly::core::social {
namespace {

bool isSocialEvent(const platform::matrix::StoredEvent& event)
{
    return event.type == "app.social.post" || event.type == "app.social.comment" ||
           hasKey(event.content, "im.veska.post") || hasKey(event.content, "im.veska.comment");
}

// Wider than isSocialEvent: a thread message with no social type or payload is a comment here,
// though it does not count as social there.
bool isComment(const platform::matrix::StoredEvent& event)
{
    return event.type == "app.social.comment" || hasKey(event.content, "im.veska.comment") ||
           trimmedText(relation(event.content), "rel_type") == QLatin1String("m.thread");
}

// The result refers into content, which must outlive it. Without a nested object the content
// itself serves as the payload, so flat and nested events are read alike.
const Json& nestedOrContent(const Json& content, const char* key)
{
    const auto it = content.find(key);
    return it != content.end() && it->is_object() ? *it : content;
}

} // namespace

// The input stays referenced across the lookup, so it must live until this task completes.
QCoro::Task<std::optional<SocialAlert>> reactionAlert(const SocialInput& in)
{
    if (!in.viewer.settings.enableSocialReactions)
        co_return std::nullopt;
    const Json& relates = relation(in.content);
    const auto key = json_fields::stringMember(relates, "key");
    const auto target = json_fields::stringMember(relates, "event_id");
    // A reaction needs both a key and a target, and keys that serve as control signals raise no
    // alert.
    if (!key || !target || MatrixSocialService::isControlReactionKey(*key))
        co_return std::nullopt;
    const QString postParam = trimmedText(in.content, "post_id");
    const QString commentParam = trimmedText(in.content, "comment_id");
    const std::optional<platform::matrix::StoredEvent> targetEvent = co_await in.account.lookup(*target);
    // Outside the feed room something must mark the reaction as social: a post or comment id in
    // its content, or a target found to be social. Otherwise reactions to ordinary chat messages
    // would go on to the check below.
    if (!in.facts.feedRoom && postParam.isEmpty() && commentParam.isEmpty() &&
        !(targetEvent && isSocialEvent(*targetEvent)))
        co_return std::nullopt;
    // The reacted event of this room names whom the reaction concerns, whatever its content says; without it
    // only the user's own item kept on the device can be meant.
    QString targetAuthor = targetEvent ? QString::fromStdString(targetEvent->sender) : QString();
    // A target starting with $ that the lookup did not find keeps an empty author; the ownership
    // checks are not asked about it.
    if (!targetEvent && !target->startsWith(u'$') && (in.account.ownsPost(*target) || in.account.ownsComment(*target)))
        targetAuthor = in.viewer.userId;
    SocialEventParties parties = partiesFor(in, "reaction", QString());
    parties.targetAuthorId = targetAuthor;
    if (!MatrixSocialService::shouldNotifySocialEvent(parties))
        co_return std::nullopt;

    // A comment_id in the reaction is enough to make it one on a comment; otherwise the found
    // target decides.
    const bool onComment = !commentParam.isEmpty() || (targetEvent && isComment(*targetEvent));
    const QString postId = postParam.isEmpty() ? *target : postParam;
    // Without a comment_id the target is itself the comment, so its id is used.
    std::optional<QString> commentId = !commentParam.isEmpty() ? std::optional<QString>(commentParam)
                                       : onComment           ? std::optional<QString>(*target)
                                                             : std::nullopt;
    // Starts from the reaction's own post id or target and is replaced below when the found event
    // knows better.
    QString routePost = postId;
    if (targetEvent && onComment) {
        const Json& payload = nestedOrContent(targetEvent->content, "im.veska.comment");
        // The comment's payload names its post first, then its relation, and the earlier value
        // remains if both are blank. With target $c whose post_id is $p, the route opens $p with
        // $c as the comment.
        routePost = trimmedText(payload, "post_id");
        if (routePost.isEmpty())
            routePost = trimmedText(relation(targetEvent->content), "event_id");
        if (routePost.isEmpty())
            routePost = postId;
        // The origin id replaces the comment id even when the reaction named one, matching the id
        // that commentAlert uses.
        if (const QString origin = trimmedText(payload, "origin_comment_id"); !origin.isEmpty())
            commentId = origin;
    } else if (targetEvent) {
        // A post with an origin id is routed and keyed by that id, as in postAlert.
        const QString origin = trimmedText(nestedOrContent(targetEvent->content, "im.veska.post"), "origin_post_id");
        if (!origin.isEmpty())
            routePost = origin;
    }
    const QString sender = QString::fromStdString(in.event.sender);
    const QString& name = in.facts.senderName;
    // The key joins sender, post, comment and emoji, so a second, different emoji from the same
    // person can alert again. For a post the comment part is empty, which leaves two colons in a
    // row.
    co_return SocialAlert{
        .title = titleFor(in.facts.groupLabel, name),
        .body = name + QStringLiteral(" đã bày tỏ cảm xúc ") + *key +
                (onComment ? QStringLiteral(" về bình luận của bạn") : QStringLiteral(" về bài viết của bạn")),
        .route = buildPostRoute(routePost, commentId, in.facts.roomId),
        .kind = onComment ? QStringLiteral("comment_reaction") : QStringLiteral("reaction"),
        .postId = routePost,
        .commentId = commentId,
        .key = QStringLiteral("reaction:") + sender + u':' + routePost + u':' + commentId.value_or(QString()) + u':' +
               *key,
    };
}

std::optional<SocialAlert> profileLikeAlert(const SocialInput& in)
{
    if (!in.viewer.settings.enableSocialReactions)
        return std::nullopt;
    const Json& like = nestedOrContent(in.content, "app.social.profile.like");
    // Only an explicit false ends here. A missing "liked" reads as null, which does not equal
    // false, so the like goes on.
    if (like.is_object() && like.value("liked", Json()) == false)
        return std::nullopt;
    SocialEventParties parties = partiesFor(in, "profile_like", QString());
    parties.targetAuthorId = trimmedText(like, "target_user_id");
    if (!MatrixSocialService::shouldNotifySocialEvent(parties))
        return std::nullopt;
    const QString sender = QString::fromStdString(in.event.sender);
    const QString& name = in.facts.senderName;
    // No post is involved, so the post id and the key both take a text made from the sender;
    // repeated likes by one person share that key. The empty label makes titleFor use the sender's
    // name.
    return SocialAlert{
        .title = titleFor(QString(), name),
        .body = name + QStringLiteral(" đã yêu thích trang Nhật ký cá nhân của bạn ❤\uFE0F"),
        .route = QStringLiteral("/social-profile/") + routeComponent(sender),
        .kind = QStringLiteral("profile_like"),
        .postId = QStringLiteral("profile_like:") + sender,
        .commentId = std::nullopt,
        .key = QStringLiteral("profile_like:") + sender,
    };
}

} // namespace tessaly::core::social
