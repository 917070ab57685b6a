/*
 * Decides the alerts for new posts and comments. Each rule lays the nested payload over the
 * content, settles the ids, asks shouldNotifySocialEvent whether the viewer is concerned, and then
 * applies the viewer's settings before it words the alert. A post is judged from its own content
 * and the follow list, while a comment first needs the authors of the post and of the comment it
 * answers, which may take lookups.
 */
#include "core/social/matrix_social_service.h"
#include "core/rooms/social_alerts/social_payload.h"
#include "core/rooms/social_alerts/social_post_route.h"

namespace tessaly::core::social {
namespace {

// Falls back only when the first member is no string: an empty string under firstKey is still
// taken.
QString firstText(const Json& first, const char* firstKey, const Json& second, const char* secondKey)
{
    const auto fallback = json_fields::stringMember(second, secondKey);
    return json_fields::stringMember(first, firstKey).value_or(fallback.value_or(QString()));
}

// Both switches must be on, the social one and the general one for mentions.
bool mentionsEnabled(const SocialViewer& viewer)
{
    return viewer.settings.enableSocialMentions && viewer.settings.enableMentions;
}

// Who wrote what an id names: the sender of that event of the room, or the user for his own item kept
// on the device only; empty for anything else, an event of another room too.
QCoro::Task<QString> authorOf(SocialAccount& account, QString id, bool owned, QString own)
{
    // Ids that start with $ are Matrix event ids and must be found by lookup; the owned flag has
    // no say for them.
    if (!id.startsWith(u'$'))
        co_return owned ? own : QString();
    const auto found = co_await account.lookup(id);
    co_return found ? QString::fromStdString(found->sender) : QString();
}

} // namespace

// An alert needs either an enabled mention or a followed author's post. When both hold, the
// mention decides the wording and the kind.
std::optional<SocialAlert> postAlert(const SocialInput& in)
{
    const Json payload = overlaid(in.content, "im.veska.post");
    const QString text = firstText(payload, "content", payload, "body");
    const QStringList mentioned = mentionedIds(payload, in.content);
    const QString originPost = trimmedText(payload, "origin_post_id");
    // A post that carries an origin id goes by that id, so two events with the same origin share
    // one key and one route target.
    const QString postId = originPost.isEmpty() ? QString::fromStdString(in.event.eventId) : originPost;
    const QString originRoom = trimmedText(payload, "origin_room_id");
    const QString targetRoom = originRoom.isEmpty() ? in.facts.roomId : originRoom;
    const QString sender = QString::fromStdString(in.event.sender);

    const bool mention = MatrixSocialService::shouldNotifySocialEvent(partiesFor(in, "post", text, mentioned)) &&
                         mentionsEnabled(in.viewer);
    // Three conditions must all hold: the viewer's setting, the account's own choice about new
    // posts, and following the sender.
    const bool followedPost =
        in.viewer.settings.enableSocialNewPosts && in.account.notifiesNewPosts() && in.account.follows(sender);
    if (!mention && !followedPost)
        return std::nullopt;
    const QString& name = in.facts.senderName;
    const QString groupName = trimmedText(payload, "group_name");
    // The payload's group name comes before the room's label, and the sender's name is the last
    // resort in titleFor.
    return SocialAlert{
        .title = titleFor(groupName.isEmpty() ? in.facts.groupLabel : groupName, name),
        .body = name + (mention ? QStringLiteral(" đã nhắc đến bạn trong một bài viết")
                                : QStringLiteral(" vừa đăng một bài viết mới")) + snippet(text, 60),
        .route = buildPostRoute(postId, std::nullopt, targetRoom),
        .kind = mention ? QStringLiteral("mention") : QStringLiteral("post"),
        .postId = postId,
        .commentId = std::nullopt,
        .key = QStringLiteral("post:") + postId,
    };
}

// The input is held by reference across the lookups below, so the caller must keep it alive until
// this task completes.
QCoro::Task<std::optional<SocialAlert>> commentAlert(const SocialInput& in)
{
    const Json payload = overlaid(in.content, "im.veska.comment");
    const Json& relates = relation(in.content);
    const QString text = firstText(payload, "content", in.content, "body");
    const QString originComment = trimmedText(payload, "origin_comment_id");
    const QString commentId = originComment.isEmpty() ? QString::fromStdString(in.event.eventId) : originComment;
    // The payload's post_id comes first; without it the event that the relation points to, such as
    // a thread's root, is taken as the post.
    QString postId = trimmedText(payload, "post_id");
    if (postId.isEmpty())
        postId = trimmedText(relates, "event_id");
    QString replyTo = trimmedText(json_fields::objectMember(relates, "m.in_reply_to"), "event_id");
    if (replyTo.isEmpty())
        replyTo = trimmedText(payload, "reply_to_comment_id");
    const QString& own = in.viewer.userId;

    // Whom the comment concerns comes from the room's events, never from the ids its content names.
    QString postAuthor;
    if (!postId.isEmpty())
        postAuthor = co_await authorOf(in.account, postId, in.account.ownsPost(postId), own);
    QString replyToAuthor;
    // A reply aimed at the post itself is an ordinary comment on it, so the post's author is not
    // looked up a second time as a comment author.
    if (!replyTo.isEmpty() && replyTo != postId)
        replyToAuthor = co_await authorOf(in.account, replyTo, in.account.ownsComment(replyTo), own);

    // Here the m.mentions ids do count, so they can help an event past this first check even
    // though they do not affect the wording below.
    SocialEventParties parties = partiesFor(in, "comment", text, mentionedIds(payload, in.content));
    parties.targetAuthorId = postAuthor;
    parties.replyToAuthorId = replyToAuthor;
    if (!MatrixSocialService::shouldNotifySocialEvent(parties))
        co_return std::nullopt;

    // Named in the text or the payload's own list; the m.mentions ids alone do not make it a mention.
    const bool mentioned =
        MatrixSocialService::shouldNotifySocialEvent(partiesFor(in, "post", text, idList(payload, "mentions")));
    // The viewer's id is not empty by the time decideSocialAlert gets here, so an author left
    // empty by a failed lookup never counts as the viewer.
    const bool mine = postAuthor == own || replyToAuthor == own;
    // A mention under someone else's post needs the mention switches. Otherwise the comment switch
    // is enough, and an enabled mention also passes: with comments off and mentions on, a comment
    // on the viewer's post that names them still alerts.
    const bool allowed = mentioned && !mine ? mentionsEnabled(in.viewer)
                                            : in.viewer.settings.enableSocialComments ||
                                                  (mentioned && mentionsEnabled(in.viewer));
    if (!allowed)
        co_return std::nullopt;
    const bool reply = replyToAuthor == own && replyTo != postId;
    QString tail = snippet(text, 80);
    // A comment with only a picture gets a marker, since its snippet is empty.
    if (tail.isEmpty() && hasKey(payload, "image_url"))
        tail = QStringLiteral(" [Hình ảnh]");
    const QString& name = in.facts.senderName;
    // A mention outranks a reply, and a reply outranks a plain comment; the kind below follows the
    // same order.
    const QString base = mentioned ? QStringLiteral(" đã nhắc đến bạn trong một bình luận")
                         : reply   ? QStringLiteral(" đã phản hồi bình luận của bạn")
                                   : QStringLiteral(" đã bình luận về bài viết của bạn");
    co_return SocialAlert{
        .title = titleFor(in.facts.groupLabel, name),
        .body = name + base + tail,
        .route = buildPostRoute(postId, commentId, in.facts.roomId),
        .kind = mentioned ? QStringLiteral("mention") : reply ? QStringLiteral("reply") : QStringLiteral("comment"),
        .postId = postId,
        .commentId = commentId,
        .key = QStringLiteral("comment:") + commentId,
    };
}

} // namespace tessaly::core::social
