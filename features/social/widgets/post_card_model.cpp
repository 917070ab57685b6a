/*
 * Works out what the post card draws, as free functions that keep no state between calls. Records
 * come in together with texts already translated, and maps or plain values come out, so the
 * controller can call them again on each read. Counts, percentages and reactions are shaped here,
 * which leaves QML with strings and flags to show.
 */
#include "features/social/widgets/post_card_model.h"

#include "core/utils/display_name_sanitizer.h"

#include <QColor>

#include <algorithm>
#include <cmath>

namespace tessaly::features::social {

using namespace Qt::StringLiterals;

namespace {

QString argb(quint32 color)
{
    // fromRgba() keeps the colour's alpha byte, which fromRgb() would replace with full opacity.
    return QColor::fromRgba(color).name(QColor::HexArgb);
}

} // namespace

QString postAuthorName(const core::PostAuthorDto& author, const std::optional<QString>& cachedName)
{
    const QString own = author.displayName().value_or(QString()).trimmed();
    // The name is trimmed before it is compared, so "  Tôi " counts as a placeholder too. Only the
    // whole text matches: neither comparison catches "Tôi Lan".
    if (!own.isEmpty() && own != u"Tôi"_s && own != u"Thành viên"_s && !core::DisplayNameSanitizer::isRawOrInvalid(own))
        return own;
    if (cachedName && !cachedName->trimmed().isEmpty())
        return cachedName->trimmed();
    return core::DisplayNameSanitizer::cleanMatrixId(author.matrixId());
}

QString visibilityIconName(core::PostVisibility visibility)
{
    switch (visibility) {
    case core::PostVisibility::PUBLIC:
        return u"language"_s;
    case core::PostVisibility::ONLY_ME:
        return u"lock"_s;
    default:
        return u"group"_s;
    }
}

std::optional<core::ReactionType> ownReaction(const core::PostDto& post)
{
    if (!post.userReaction())
        return std::nullopt;
    return core::reactionFromCode(*post.userReaction());
}

bool drawsAsHeart(const QString& emoji)
{
    // Only the heart's base code point is sought, so the emoji matches with or without a variation
    // selector after it.
    return emoji.contains(QChar(0x2764));
}

qint64 shownCommentCount(qint64 commentsCount, qsizetype loadedComments)
{
    // With 2 counted and 5 loaded the card shows 5; with 9 counted and 5 loaded it shows 9.
    return std::max<qint64>(commentsCount, loadedComments);
}

QVariantMap countsLine(const core::PostDto& post, qsizetype loadedComments, const QString& commentsSuffix,
                       const QString& sharesSuffix)
{
    const qint64 likes = post.likesCount();
    const qint64 comments = shownCommentCount(post.commentsCount(), loadedComments);
    const qint64 shares = post.sharesCount();
    const std::optional<core::ReactionType> reaction = ownReaction(post);
    QString badge = u"like"_s;
    QString badgeEmoji;
    // An empty optional equals no reaction, so a post the reader hasn't reacted to keeps the
    // "like" badge.
    if (reaction == core::ReactionType::love) {
        badge = u"love"_s;
    } else if (reaction && reaction != core::ReactionType::like) {
        badge = u"emoji"_s;
        badgeEmoji = core::reactionEmoji(*reaction);
    }
    // A count of zero becomes an empty string, not "0", and the line is hidden only when all three
    // counts are zero or less.
    return {{u"visible"_s, likes > 0 || comments > 0 || shares > 0},
            {u"likes"_s, likes > 0 ? QString::number(likes) : QString()},
            {u"badge"_s, badge},
            {u"badgeEmoji"_s, badgeEmoji},
            {u"comments"_s, comments > 0 ? QString::number(comments) + commentsSuffix : QString()},
            {u"shares"_s, shares > 0 ? QString::number(shares) + sharesSuffix : QString()}};
}

QVariantMap reactAction(const std::optional<core::ReactionType>& reaction)
{
    if (!reaction)
        return {{u"chosen"_s, false}};
    const QString emoji = core::reactionEmoji(*reaction);
    return {{u"chosen"_s, true},
            {u"heart"_s, *reaction == core::ReactionType::love || drawsAsHeart(emoji)},
            {u"emoji"_s, emoji},
            {u"label"_s, core::reactionLabel(*reaction)},
            {u"color"_s, argb(core::reactionColor(*reaction))}};
}

QVariantList reactionBarEntries()
{
    QVariantList entries;
    for (core::ReactionType type : core::kReactionTypes) {
        const QString emoji = core::reactionEmoji(type);
        entries << QVariantMap{{u"emoji"_s, emoji},
                               {u"heart"_s, type == core::ReactionType::love || drawsAsHeart(emoji)},
                               {u"label"_s, core::reactionLabel(type)}};
    }
    return entries;
}

// The bar is placed up and to the left of the press, then held inside the window. A press at (300,
// 700) in a 400 by 800 window gives left = min(180, 110) = 110 and top = min(640, 700) = 640.
QPointF reactionBarPosition(QPointF point, QSizeF window)
{
    // Where the window is too small for the ranges, the lower bound wins.
    const qreal left = std::max<qreal>(16, std::min<qreal>(point.x() - 120, window.width() - 290));
    const qreal top = std::max<qreal>(40, std::min<qreal>(point.y() - 60, window.height() - 100));
    return {left, top};
}

int roundedPercent(qint64 votes, qint64 total)
{
    // A poll without votes would otherwise divide by zero.
    if (total <= 0)
        return 0;
    // Each option is rounded on its own, so the sum may miss 100: three options with one vote each
    // show 33% apiece. One vote of 8 is 12.5 and becomes 13.
    return static_cast<int>(std::round(static_cast<double>(votes) * 100.0 / static_cast<double>(total)));
}

QVariantMap pollBlock(const core::SocialPollData& poll, const QString& reader, const PollTexts& texts)
{
    const qint64 total = poll.totalVotes();
    QVariantList options;
    for (qsizetype index = 0; index < poll.options().size(); ++index) {
        const qint64 votes = poll.votesFor(index);
        const int percent = roundedPercent(votes, total);
        // The unrounded fraction, kept within 0 and 1 whatever the two counts are.
        const double share = total > 0 ? std::clamp(static_cast<double>(votes) / static_cast<double>(total), 0.0, 1.0) : 0.0;
        options << QVariantMap{{u"text"_s, poll.options().at(index)},
                               {u"votes"_s, votes},
                               {u"percent"_s, percent},
                               {u"share"_s, share},
                               {u"voted"_s, poll.hasUserVotedOption(index, reader)},
                               {u"result"_s, QString::number(percent) + u"% ("_s + QString::number(votes) + u')'}};
    }
    QString footer = texts.totalPrefix + QString::number(total) + texts.totalSuffix;
    if (poll.allowMultiple())
        footer += texts.multiple;
    // The hint comes last, after the optional multiple-choice note, and its text opens with its
    // own bullet.
    footer += texts.hint;
    return {{u"question"_s, poll.question()},
            {u"allowMultiple"_s, poll.allowMultiple()},
            {u"footer"_s, footer},
            {u"options"_s, options}};
}

QVariantMap eventBlock(const core::SocialEventData& event, const QString& reader, const EventTexts& texts)
{
    // The event's own time text is preferred; its ISO date stands in when that is empty.
    return {{u"title"_s, event.title()},
            {u"when"_s, event.timeText().isEmpty() ? event.dateIso() : event.timeText()},
            {u"location"_s, event.location().value_or(QString())},
            {u"summary"_s, u"✅ "_s + QString::number(event.goingUserIds().size()) + texts.goingSuffix +
                               QString::number(event.interestedUserIds().size()) + texts.interestedSuffix},
            {u"going"_s, event.isGoing(reader)},
            {u"interested"_s, event.isInterested(reader)}};
}

} // namespace tessaly::features::social
