#pragma once

#include "core/social/records/reaction_type.h"
#include "core/veska/post_dto.h"

#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

namespace tessaly::features::social {

// The header's name of a post's author: the post's own name unless it is a placeholder
// or an id, then the name known for the Matrix id, then its cleaned localpart.
QString postAuthorName(const core::PostAuthorDto& author, const std::optional<QString>& cachedName);

// "language" (a globe) for a public post, "lock" for one only its author sees, "group" otherwise.
QString visibilityIconName(core::PostVisibility visibility);

// The reader's own reaction; none when the post keeps no code.
std::optional<core::ReactionType> ownReaction(const core::PostDto& post);

// Love, and any reaction whose emoji holds a heart, is drawn as a red heart icon.
bool drawsAsHeart(const QString& emoji);

// The count the card shows: the post's, raised to the comments loaded for it.
qint64 shownCommentCount(qint64 commentsCount, qsizetype loadedComments);

// The counts line: visible, likes ("" when none), badge ("like", "love" or "emoji"),
// badgeEmoji, comments and shares ("" when none). Numbers are plain decimals.
QVariantMap countsLine(const core::PostDto& post, qsizetype loadedComments, const QString& commentsSuffix,
                       const QString& sharesSuffix);

// The react action: chosen, heart, emoji, label and color ("#AARRGGBB") of the own reaction.
QVariantMap reactAction(const std::optional<core::ReactionType>& reaction);

// The seven reactions of the bar in order: emoji, heart and label.
QVariantList reactionBarEntries();

// Where the reaction bar's top left corner goes for a press at point in a window of that size.
QPointF reactionBarPosition(QPointF point, QSizeF window);

// A whole percent, half away from zero.
int roundedPercent(qint64 votes, qint64 total);

// Texts of the poll and event blocks, in the card's language.
struct PollTexts {
    QString totalPrefix;   // "Tổng cộng "
    QString totalSuffix;   // " lượt bình chọn"
    QString multiple;      // " (Chọn nhiều)"
    QString hint;          // " • Chạm vào phương án để bình chọn"
};
// question, allowMultiple, footer and options (text, votes, percent, share, voted, result).
QVariantMap pollBlock(const core::SocialPollData& poll, const QString& reader, const PollTexts& texts);

struct EventTexts {
    QString goingSuffix;      // " Tham gia  •  ⭐ "
    QString interestedSuffix; // " Quan tâm"
};
// title, when, location, summary, going and interested.
QVariantMap eventBlock(const core::SocialEventData& event, const QString& reader, const EventTexts& texts);

} // namespace tessaly::features::social
