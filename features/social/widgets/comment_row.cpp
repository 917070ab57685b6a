/*
 * Turns one comment into the map of values its row displays. commentRowData() first settles what
 * depends on the post, the reader and the reply state, then fills the map, with helpers for the
 * styled text, the reaction symbols, the time and the collapsing. The result is a snapshot: names,
 * pictures, colors and the relative time are fixed when it is built, so a change in one of them
 * shows only after building it again.
 */
#include "features/social/widgets/comment_row.h"

#include "core/social/matrix_social_service.h"
#include "core/theme/app_typography.h"
#include "features/social/widgets/comment_people.h"
#include "features/social/widgets/comment_text.h"
#include "platform/ui/relative_time.h"
#include "shared/widgets/rich_text/rich_text.h"
#include "shared/widgets/rich_text/veska_mention_text_state.h"

#include <QVariantList>

namespace tessaly::features::social {
namespace {

using core::PostComment;
using widgets::InlineSpan;
using widgets::SpanStyle;

// The root carries the full body style and the children name only what differs: plain text adds
// nothing, a mention its color and weight, the addressee a slightly smaller size as well.
widgets::RichText commentRichText(CommentPeople& people, const PostComment& comment,
                                  const std::optional<QString>& addressee, const QString& mentionRoom,
                                  const CommentTextColors& colors)
{
    InlineSpan root;
    const core::AppTextStyle base = core::AppTypography::bodyMedium();
    root.style = SpanStyle{.color = colors.body, .weight = base.weight, .size = 13.8, .height = 1.32, .family = base.family};
    if (addressee) {
        root.children.push_back(InlineSpan::textSpan(*addressee + u' ',
                                                     SpanStyle{.color = colors.mention, .weight = 700, .size = 13.5}));
    }
    for (const CommentTextSpan& span : commentTextSpans(people, comment.content(), mentionRoom)) {
        if (!span.isMention) {
            root.children.push_back(InlineSpan::textSpan(span.text));
            continue;
        }
        InlineSpan mention = InlineSpan::textSpan(span.text, SpanStyle{.color = colors.mention, .weight = 700});
        // A mention without a user id keeps its color but gets no tap or hand cursor, as there is
        // no profile to open.
        if (!span.userId.isEmpty()) {
            mention.onTap = widgets::TapAction{widgets::TapAction::Kind::showUserProfile, span.userId};
            mention.cursor = widgets::MouseCursor::click;
        }
        root.children.push_back(std::move(mention));
    }
    return widgets::RichText(std::make_shared<const InlineSpan>(std::move(root)));
}

QVariantList pillSymbols(const ReactionPill& pill)
{
    QVariantList symbols;
    for (const QString& symbol : pill.symbols)
        symbols << QVariantMap{{QStringLiteral("symbol"), symbol}, {QStringLiteral("heart"), isHeartSymbol(symbol)}};
    return symbols;
}

} // namespace

// 0 stands for a text that is not to be collapsed.
int commentCollapsedLines(const QString& content)
{
    return widgets::VeskaMentionTextState::shouldCollapse(content) ? widgets::VeskaMentionTextState::kCollapsedLines : 0;
}

QString commentTimeText(const PostComment& comment, const QDateTime& now)
{
    // The time is worded in Vietnamese whatever the language of the labels. The caller passes now,
    // so rows built with one value agree with each other.
    return platform::RelativeTime::format(comment.createdAt().dateTime(), QStringLiteral("vi"), now);
}

QVariantMap commentRowData(CommentPeople& people, const PostComment& comment, const std::optional<core::PostDto>& post,
                           const QString& me, bool isReply, const CommentTextColors& colors, const QDateTime& now)
{
    const QString roomId = post ? post->roomId().value_or(QString()) : QString();
    // Mentions are looked up in the post's group when it has one, avatars in its room. With group
    // "g" and room "r", mentions use "g" and the avatar "r"; without a group both use "r".
    const QString mentionRoom = post && post->groupId() && !post->groupId()->isEmpty() ? *post->groupId() : roomId;
    const bool hasImage = comment.imageUrl() && !comment.imageUrl()->trimmed().isEmpty();
    // A picture rules out the emoji-only form, even when the text beside it is a single emoji.
    const bool pureEmoji = !hasImage && isPureEmojiText(comment.content());
    // The name goes before the text of a reply, trimmed: " An " and "ok" read "An ok". An
    // emoji-only reply goes without it.
    const std::optional<QString> addressee =
        isReply && !pureEmoji && comment.replyToAuthorName() && !comment.replyToAuthorName()->trimmed().isEmpty()
            ? std::optional(comment.replyToAuthorName()->trimmed())
            : std::nullopt;
    // The comment may carry either of the author's ids, so both are compared. An empty authorId is
    // excluded first, or it would match a post author with an empty id.
    const bool isPostAuthor = post && !comment.authorId().isEmpty()
                              && (comment.authorId() == post->author().id() || comment.authorId() == post->author().matrixId());
    // The flag or the reader's id among the likers is enough. An empty me is not looked up, so a
    // signed-out reader matches nobody.
    const bool liked = comment.isLiked() || (!me.isEmpty() && comment.likedByUsers().contains(me));
    const ReactionPill pill = reactionPill(comment);
    const std::optional<core::ReactionType> reaction = comment.userReaction();

    // Missing values become empty strings. hasText can be true with empty content, when the
    // addressee alone makes up the text, and imageUrl can be empty while hasImage is true.
    // Collapsing is judged on the content without the addressee.
    QVariantMap row{
        {QStringLiteral("id"), comment.id()},
        {QStringLiteral("authorId"), comment.authorId()},
        {QStringLiteral("displayName"), resolveCleanName(people, comment.authorId(), comment.authorName())},
        {QStringLiteral("avatarUrl"),
         resolveAvatarUrl(people, comment.authorId(), comment.authorAvatar(), roomId).value_or(QString())},
        {QStringLiteral("content"), comment.content()},
        {QStringLiteral("pureEmoji"), pureEmoji},
        {QStringLiteral("emojiText"), comment.content().trimmed()},
        {QStringLiteral("hasText"), !comment.content().isEmpty() || addressee.has_value()},
        {QStringLiteral("collapsedLines"), commentCollapsedLines(comment.content())},
        {QStringLiteral("hasImage"), hasImage},
        // Only the homeserver's media: any other address leaves the picture's placeholder.
        {QStringLiteral("imageUrl"),
         hasImage ? core::MatrixSocialService::socialMediaUrl(comment.imageUrl()->trimmed()).value_or(QString()) : QString()},
        {QStringLiteral("isPostAuthor"), isPostAuthor},
        {QStringLiteral("timeText"), commentTimeText(comment, now)},
        {QStringLiteral("liked"), liked},
        {QStringLiteral("reactionText"), reaction ? core::reactionLabel(*reaction) : QString()},
        {QStringLiteral("reactionColor"), reaction ? reactionColorText(*reaction) : QString()},
        {QStringLiteral("pillSymbols"), pillSymbols(pill)},
        {QStringLiteral("pillThumb"), pill.thumbIcon},
        {QStringLiteral("likesCount"), comment.likesCount()},
        {QStringLiteral("isEdited"), comment.isEdited()},
        {QStringLiteral("isOwn"), !me.isEmpty() && comment.authorId() == me},
    };
    // The styled text takes mentionRoom rather than roomId, and the same addressee that hasText
    // was judged by, so the two agree.
    row.insert(QStringLiteral("richText"),
               QVariant::fromValue(commentRichText(people, comment, addressee, mentionRoom, colors)));
    return row;
}

} // namespace tessaly::features::social
