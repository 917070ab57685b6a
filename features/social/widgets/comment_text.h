#pragma once

#include "core/social/records/post_comment.h"

#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <vector>

namespace tessaly::features::social {

class CommentPeople;

// A short line of emoji only (at most 14 code points, spaces aside), drawn large.
bool isPureEmojiText(const QString& text);

// One piece of a comment's text: plain, or a mention (with the user when one was found).
struct CommentTextSpan {
    QString text;
    bool isMention = false;
    QString userId; // a tappable mention when set
    bool operator==(const CommentTextSpan&) const = default;
};
// A full Matrix id after "@" names that user; "@" and up to four words name the first colleague
// whose name or id holds them, looked up in the mention room first.
std::vector<CommentTextSpan> commentTextSpans(CommentPeople& people, const QString& text, const QString& mentionRoomId);

// The pill over a comment's bubble: at most three symbols, the most counted first, each reaction once
// whether it was counted by code or by emoji; the user's own reaction when none was counted.
struct ReactionPill {
    QStringList symbols;
    bool thumbIcon = false; // no symbol counted and no own reaction
};
ReactionPill reactionPill(const core::PostComment& comment);
// Love and any heart emoji are drawn as the red heart.
bool isHeartSymbol(const QString& symbol);
// "#AARRGGBB" of the reaction's label.
QString reactionColorText(core::ReactionType reaction);

// Where the floating bar of reactions goes for a pointer at point in an overlay of that size.
QPointF commentReactionPopupPosition(QPointF point, QSizeF overlay);

} // namespace tessaly::features::social
