/*
 * Builds a comment's event content in two layers: flat fields at the top, with the msgtype and
 * body of a plain text message, and a nested im.veska.comment object that repeats the comment's
 * data. Both layers use one cleaned mention list. Notification and thread relations are written to
 * the outer layer only.
 */
#include "core/social/matrix_social_service.h"

#include "core/veska/json_fields.h"

namespace tessaly::core {

using namespace json_fields;

namespace {

bool given(const std::optional<QString>& value)
{
    return value && !value->isEmpty();
}

// Trims ids, drops blanks and keeps the first of any duplicates: " @a:x", "" and "@a:x" become a
// single "@a:x".
QStringList cleanedMentions(const QStringList& mentions)
{
    QStringList ids;
    for (const QString& mention : mentions) {
        const QString id = mention.trimmed();
        if (!id.isEmpty() && !ids.contains(id))
            ids << id;
    }
    return ids;
}

// Who the event notifies: the post's author, the replied author, then the mentions; never the writer.
QStringList notifiedIds(const CommentContentInput& in, const QStringList& mentions)
{
    QStringList candidates;
    candidates << in.postAuthorId.value_or(QString()) << in.replyToAuthorId.value_or(QString()) << mentions;
    QStringList ids;
    for (const QString& candidate : candidates) {
        const QString id = candidate.trimmed();
        // Skips text without the @name:server shape, including the empty string put in for an
        // absent author. For writer @a:x, the candidates @b:x, @a:x, @b:x leave just @b:x.
        if (id.startsWith(u'@') && id.contains(u':') && id != in.authorId && !ids.contains(id))
            ids << id;
    }
    return ids;
}

} // namespace

ModelJson MatrixSocialService::buildPureCommentContent(const CommentContentInput& in)
{
    const QStringList mentions = cleanedMentions(in.mentions);
    ModelJson outer = {{"msgtype", "m.text"}, {"body", text(in.content)}, {"content", text(in.content)},
                       {"post_id", text(in.postId)}};
    if (given(in.imageUrl))
        outer["image_url"] = text(*in.imageUrl);
    if (given(in.replyToAuthorName))
        outer["reply_to_author_name"] = text(*in.replyToAuthorName);
    if (given(in.replyToCommentId))
        outer["reply_to_comment_id"] = text(*in.replyToCommentId);
    if (given(in.postAuthorId))
        outer["post_author_id"] = text(*in.postAuthorId);
    if (given(in.replyToAuthorId))
        outer["reply_to_author_id"] = text(*in.replyToAuthorId);
    if (!mentions.isEmpty())
        outer["mentions"] = textArray(mentions);
    outer["author_id"] = text(in.authorId);
    outer["author_name"] = text(in.authorName);
    if (given(in.authorAvatar))
        outer["author_avatar"] = text(*in.authorAvatar);
    // A number of milliseconds here but text from isoText in the nested object, so the two
    // created_at fields cannot be parsed alike.
    outer["created_at"] = in.createdAt.dateTime().toMSecsSinceEpoch();
    if (const QStringList ids = notifiedIds(in, mentions); !ids.isEmpty())
        outer["m.mentions"] = {{"user_ids", textArray(ids)}};
    // Only ids with a leading $ are Matrix event ids that a relation can point at; other posts get
    // no thread.
    if (in.postId.startsWith(u'$')) {
        // Falls back to the thread root: under post $p, a reply to $c points at $c, while a reply
        // to an id without $ points at $p.
        const QString replyTo = in.replyToCommentId.value_or(QString()).startsWith(u'$') ? *in.replyToCommentId : in.postId;
        outer["m.relates_to"] = {{"rel_type", "m.thread"},
                                 {"event_id", text(in.postId)},
                                 {"is_falling_back", true},
                                 {"m.in_reply_to", {{"event_id", text(replyTo)}}}};
    }

    // Unlike the outer layer, which omits absent values, these optional keys stay present with
    // null.
    ModelJson nested = {{"post_id", text(in.postId)},
                        {"content", text(in.content)},
                        {"image_url", given(in.imageUrl) ? text(*in.imageUrl) : ModelJson()},
                        {"reply_to_author_name", given(in.replyToAuthorName) ? text(*in.replyToAuthorName) : ModelJson()},
                        {"reply_to_comment_id", given(in.replyToCommentId) ? text(*in.replyToCommentId) : ModelJson()}};
    if (given(in.postAuthorId))
        nested["post_author_id"] = text(*in.postAuthorId);
    if (given(in.replyToAuthorId))
        nested["reply_to_author_id"] = text(*in.replyToAuthorId);
    if (!mentions.isEmpty())
        nested["mentions"] = textArray(mentions);
    nested["author_id"] = text(in.authorId);
    nested["author_name"] = text(in.authorName);
    nested["author_avatar"] = given(in.authorAvatar) ? text(*in.authorAvatar) : ModelJson();
    nested["created_at"] = text(isoText(in.createdAt));
    outer["im.veska.comment"] = std::move(nested);
    return outer;
}

} // namespace tessaly::core
