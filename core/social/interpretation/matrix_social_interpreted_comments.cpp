/*
 * Turns one comment event of a room into a PostComment, files it under its post in the run, and
 * adds a notification when the comment concerns the user. interpretComment settles the comment's
 * id first, because deletion, edits, reactions and the duplicate checks all depend on it, and then
 * passes the finished comment to offerComment. offerComment keeps copies of one comment from
 * piling up by asking two indexes that hold positions in the per-post lists. Code that reorders or
 * shortens those lists must call reindexComments before the next offer, or the stored positions
 * point at other comments.
 */
#include "core/social/matrix_social_service.h"

#include "core/social/rooms/matrix_social_account_json.h"
#include "core/social/interpretation/matrix_social_timeline_reading.h"
#include "core/veska/json_fields.h"

namespace tessaly::core {

using json_fields::field;
using platform::matrix::StoredEvent;

namespace {

using Json = nlohmann::ordered_json;

// The bound is inclusive: copies 5000 ms apart still count as one comment, while 5001 ms makes
// them two.
constexpr qint64 kCommentCopyWindowMs = 5'000;

// The nested reply id wins over the relation's own event_id. In a thread the latter names the
// thread root, so a result equal to the root means the comment answers the post itself, and
// callers compare the two.
std::optional<QString> replyTarget(const Json& content)
{
    const Json* relation = objectAt(content, "m.relates_to");
    if (!relation)
        return std::nullopt;
    if (const Json* reply = objectAt(*relation, "m.in_reply_to")) {
        if (const auto id = trimmedJsonText(*reply, {"event_id"}))
            return id;
    }
    return trimmedJsonText(*relation, {"event_id"});
}

// Tries the honoured id first and the event id second, since records may be filed under either.
// The first match wins whole and nothing is merged. The pointer leads into the map, so it holds
// only until the map changes.
template <typename T>
const T* lookup(const QHash<QString, T>& map, const QString& first, const QString& second)
{
    if (const auto it = map.constFind(first); it != map.constEnd())
        return &*it;
    if (const auto it = map.constFind(second); it != map.constEnd())
        return &*it;
    return nullptr;
}

// The null character keeps the parts apart: without it, post "a" with comment "bc" and post "ab"
// with comment "c" would share one key.
QString commentIdKey(const PostComment& comment)
{
    return comment.postId() + QChar(0) + comment.id();
}

QString commentTextKey(const PostComment& comment)
{
    return comment.postId() + QChar(0) + comment.authorId() + QChar(0) + comment.content();
}

// Where the post's list holds the same comment: its id, else its author and text within a few seconds; -1 when
// it holds none. Only the few comments of one author and text are compared, so a long list is no slower.
qsizetype sameCommentAt(const SocialTimelineRun& run, const QList<PostComment>& list, const PostComment& comment)
{
    if (const auto byId = run.commentIndexById.constFind(commentIdKey(comment)); byId != run.commentIndexById.constEnd())
        return *byId;
    const QString key = commentTextKey(comment);
    const qint64 created = comment.createdAt().dateTime().toMSecsSinceEpoch();
    // Entries with equal keys lie next to each other, so the walk can stop at the first different
    // key.
    for (auto it = run.commentIndexByText.constFind(key); it != run.commentIndexByText.constEnd() && it.key() == key; ++it) {
        if (std::abs(list.at(*it).createdAt().dateTime().toMSecsSinceEpoch() - created) <= kCommentCopyWindowMs)
            return *it;
    }
    return -1;
}

bool hasAvatar(const PostComment& comment)
{
    return comment.authorAvatar() && !comment.authorAvatar()->isEmpty();
}

} // namespace

void SocialTimelineRun::reindexComments()
{
    commentIndexById.clear();
    commentIndexByText.clear();
    // The const view keeps Qt from detaching, and so copying, the shared container during the
    // loop.
    for (const QList<PostComment>& list : std::as_const(result.commentsByPost)) {
        for (qsizetype at = 0; at < list.size(); ++at) {
            commentIndexById.insert(commentIdKey(list.at(at)), at);
            commentIndexByText.insert(commentTextKey(list.at(at)), at);
        }
    }
}

// A held comment stays as it is unless upgrade is set, it has no avatar and the offered one has.
// The replacement then takes over the same position, so the indexed positions of the other
// comments stay right.
void MatrixSocialService::offerComment(SocialTimelineRun& run, const PostComment& comment, bool upgrade)
{
    QList<PostComment>& list = run.result.commentsByPost[comment.postId()];
    qsizetype at = sameCommentAt(run, list, comment);
    if (at >= 0) {
        if (!upgrade || hasAvatar(list.at(at)) || !hasAvatar(comment))
            return;
        // The old keys must go before the entry is overwritten. A match by text can carry another
        // id: if "c1" at position 3 gives way to "$e", a leftover "c1" key would lead to "$e". The
        // text key is removed together with its position, so other comments with the same text
        // keep their entries.
        run.commentIndexById.remove(commentIdKey(list.at(at)));
        run.commentIndexByText.remove(commentTextKey(list.at(at)), at);
        list[at] = comment;
    } else {
        at = list.size();
        list.append(comment);
    }
    run.commentIndexById.insert(commentIdKey(comment), at);
    run.commentIndexByText.insert(commentTextKey(comment), at);
}

void MatrixSocialService::interpretComment(const SocialRoomScan& scan, SocialTimelineRun& run, const SocialRoomEvent& entry)
{
    const StoredEvent& event = entry.event;
    const QString eventId = QString::fromStdString(event.eventId);
    const QString sender = QString::fromStdString(event.sender);
    const QString root = scan.commentRoots.value(eventId);
    const Json data = extractCommentData(event);
    // The id a copy claims is taken only if its sender matches the original's; otherwise the
    // event's own id is used.
    const QString commentId = honouredItemId(scan, run, entry, trimmedJsonText(data, {"origin_comment_id"}), std::nullopt);
    if (run.isDeleted(commentId, eventId, sender))
        return;
    const std::optional<QString> replyTo = replyTarget(event.content);

    const auto* edit = lookup(scan.commentEdits, commentId, eventId);
    const auto* counts = lookup(run.reactionCounts, commentId, eventId);
    const auto* byUser = lookup(run.reactionsByUser, commentId, eventId);
    const auto* own = lookup(run.ownReaction, commentId, eventId);
    // The latest wording comes from the edit, then from the comment data, and last from the plain
    // message body.
    QString content = edit ? edit->content : json_fields::stringText(field(data, {"content"})).value_or(eventBody(event));
    std::optional<QString> image;
    if (const auto raw = trimmedJsonText(data, {"image_url"}))
        image = socialMediaUrl(*raw);
    qint64 likes = 0;
    if (counts) {
        // Likes are the sum over all reaction kinds: two of one and three of another give 5.
        for (const auto& [key, count] : *counts)
            likes += count;
    }
    std::optional<QString> replyToComment = json_fields::asText(field(data, {"reply_to_comment_id"}));
    // A reply aimed at the root is a plain comment on the post, so it names no parent comment.
    if (!replyToComment && replyTo && *replyTo != root)
        replyToComment = replyTo;

    // Any reaction of the user sets isLiked, and one that cannot be resolved to a known type is
    // reported as a like.
    const PostComment comment({
        .id = commentId,
        .postId = root,
        .authorId = sender,
        .authorName = resolveAuthorName(scan.room, sender, json_fields::stringText(field(data, {"author_name"})), run).text,
        .authorAvatar = resolveAuthorAvatar(scan.room, sender, json_fields::stringText(field(data, {"author_avatar"})), run),
        .content = content,
        .imageUrl = image,
        .replyToAuthorName = json_fields::stringText(field(data, {"reply_to_author_name"})),
        .replyToCommentId = replyToComment,
        .createdAt = serverTime(event),
        .likesCount = likes,
        .isLiked = own != nullptr,
        .userReaction = own ? std::optional<ReactionType>(tryResolveReaction(*own).value_or(ReactionType::like)) : std::nullopt,
        .reactions = counts ? *counts : PostComment::ReactionCounts(),
        .reactionsByUsers = byUser ? *byUser : PostComment::ReactionsByUsers(),
        .isEdited = edit != nullptr,
        .editedAt = edit ? std::optional<MicroDateTime>(edit->at) : std::nullopt,
    });
    offerComment(run, comment);

    // Whom the comment concerns: the senders of the events of this room it points at, never the names it carries.
    const SocialRoomEvent* rootEvent = scan.findItem(root);
    const QString postAuthor = roomEventSender(scan, run, root).value_or(QString());
    const QString replyAuthor = replyTo ? roomEventSender(scan, run, *replyTo).value_or(QString()) : QString();
    QStringList mentions;
    if (const auto list = data.find("mentions"); list != data.end() && list->is_array()) {
        for (const Json& item : *list)
            mentions << (item.is_string() ? QString::fromStdString(item.get<std::string>()) : QString::fromStdString(item.dump())).trimmed();
    }
    const QString localpart = extractLocalpart(run.userId);
    const QString myName = cachedOwnDisplayName();
    const QString lower = content.toLower();
    const bool mentioned = !run.userId.isEmpty()
                           && (mentions.contains(run.userId) || content.contains(run.userId)
                               || lower.contains(u'@' + localpart.toLower())
                               || (!myName.isEmpty() && lower.contains(u'@' + myName.toLower())));
    if (!shouldNotifySocialEvent({.kind = QStringLiteral("comment"), .ownUserId = run.userId, .senderId = sender,
                                  .targetAuthorId = postAuthor, .replyToAuthorId = replyAuthor, .bodyText = content,
                                  .mentionedUserIds = mentions, .myDisplayName = myName, .myLocalpart = localpart}))
        return;
    // The notification's id is the comment's id, so a second event for the same comment adds
    // nothing.
    const auto& notifications = run.result.notifications;
    if (std::any_of(notifications.begin(), notifications.end(),
                    [&commentId](const SocialNotificationItem& n) { return n.id() == commentId; }))
        return;
    // A mention outranks a reply: an answer to the user's comment that also names the user is a
    // "mention". An answer to the root post stays a "comment", even when the user wrote that post.
    QString kind = QStringLiteral("comment");
    if (mentioned)
        kind = QStringLiteral("mention");
    else if (replyAuthor == run.userId && replyTo && *replyTo != root)
        kind = QStringLiteral("reply");
    run.result.notifications.append(SocialNotificationItem({
        .id = commentId,
        .postId = root,
        .commentId = commentId,
        .roomId = QString::fromStdString(scan.room.id()),
        .groupName = notificationGroupName(scan, rootEvent ? extractPostData(rootEvent->event) : Json::object()),
        .actorId = sender,
        .actorName = comment.authorName(),
        .actorAvatar = comment.authorAvatar(),
        .type = kind,
        .preview = content,
        .createdAt = serverTime(event),
    }));
}

} // namespace tessaly::core
