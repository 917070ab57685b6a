/*
 * Turns a comment's raw text and reaction counts into what a row draws: spans of text and
 * mentions, an emoji-only check, the pill's symbols, a colour string and a popup position. The
 * functions keep nothing between calls except constant patterns, and the people a mention names
 * are looked up through the CommentPeople passed in.
 */
#include "features/social/widgets/comment_text.h"

#include "features/social/widgets/comment_people.h"

#include <QColor>
#include <QRegularExpression>

#include <algorithm>

namespace tessaly::features::social {
namespace {

using core::PostComment;
using core::ReactionType;

// Works by exclusion: what is neither a letter, a number nor listed punctuation passes, which lets
// the joiners and variation selectors inside an emoji sequence through. The c < 0x80 test also
// keeps larger code points from being narrowed to one QChar.
bool forbidsEmojiForm(char32_t c)
{
    static const QString punctuation = QStringLiteral(".,!?;:@#$%^&*()_-+=[]{}|\\/<>~`\"");
    if (c < 0x80 && (QChar::isLetterOrNumber(c) || punctuation.contains(QChar(c))))
        return true;
    return QChar::isLetterOrNumber(c);
}

} // namespace

bool isPureEmojiText(const QString& text)
{
    const QString trimmed = text.trimmed();
    // Counted in code points, not in drawn emoji: a family of three joined by two joiners takes 5
    // of the 14. Only the ends are trimmed, so inner spaces count too.
    if (trimmed.isEmpty() || trimmed.toUcs4().size() > 14)
        return false;
    const QList<uint> rest = QString(trimmed).remove(QRegularExpression(QStringLiteral("\\s+"))).toUcs4();
    if (rest.isEmpty())
        return false;
    return std::none_of(rest.begin(), rest.end(), [](uint c) { return forbidsEmojiForm(char32_t(c)); });
}

std::vector<CommentTextSpan> commentTextSpans(CommentPeople& people, const QString& text, const QString& mentionRoomId)
{
    // The full id is tried first, as the second form would stop at the colon and take only "@an"
    // out of "@an:host". The second form is greedy: in "@An ơi đi chơi nhé" it takes "@An ơi đi
    // chơi".
    static const QRegularExpression mention(
        QStringLiteral("(@[a-zA-Z0-9._=-]+:[a-zA-Z0-9.-]+|@[\\p{L}\\p{N}_.-]+(?:\\s+[\\p{L}\\p{N}_.-]+){0,3})"),
        QRegularExpression::UseUnicodePropertiesOption);
    std::vector<CommentTextSpan> spans;
    qsizetype at = 0;
    for (auto matches = mention.globalMatch(text); matches.hasNext();) {
        const QRegularExpressionMatch match = matches.next();
        if (match.capturedStart() > at)
            spans.push_back({text.mid(at, match.capturedStart() - at)});
        const QString matched = match.captured();
        QString userId;
        if (matched.contains(u':')) {
            userId = matched;
        } else if (const QString query = matched.mid(1).trimmed(); !query.isEmpty()) {
            const QList<core::MatrixProfile> found = people.knownColleagues(mentionRoomId, query);
            if (!found.isEmpty())
                userId = found.first().userId;
        }
        // With no user found the typed text stays as it is, still marked as a mention but with no
        // id to tap.
        if (userId.isEmpty())
            spans.push_back({matched, true});
        else
            spans.push_back({u'@' + people.resolveUserDisplayName(userId), true, userId});
        at = match.capturedEnd();
    }
    if (at < text.size())
        spans.push_back({text.mid(at)});
    return spans;
}

ReactionPill reactionPill(const PostComment& comment)
{
    PostComment::ReactionCounts counted = comment.reactions();
    // A stable sort, so reactions with equal counts keep the order reactions() gave them.
    std::stable_sort(counted.begin(), counted.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    ReactionPill pill;
    for (const auto& [key, count] : std::as_const(counted)) {
        if (count <= 0)
            continue;
        const std::optional<ReactionType> reaction = core::tryResolveReaction(key);
        const QString symbol = reaction ? core::reactionEmoji(*reaction) : key.trimmed();
        // A code and its emoji end in the same symbol; it keeps the place of the larger count, and
        // the two counts are not added up.
        if (symbol.isEmpty() || pill.symbols.contains(symbol))
            continue;
        pill.symbols << symbol;
        if (pill.symbols.size() == 3)
            break;
    }
    if (pill.symbols.isEmpty()) {
        if (comment.userReaction())
            pill.symbols << core::reactionEmoji(*comment.userReaction());
        else
            pill.thumbIcon = true;
    }
    return pill;
}

bool isHeartSymbol(const QString& symbol)
{
    return symbol.contains(QStringLiteral("❤"));
}

QString reactionColorText(ReactionType reaction)
{
    return QColor::fromRgba(core::reactionColor(reaction)).name(QColor::HexArgb);
}

QPointF commentReactionPopupPosition(QPointF point, QSizeF overlay)
{
    // Where the overlay is too small for the bar, it keeps to the top left margins.
    const auto clamp = [](double value, double low, double high) { return std::max(low, std::min(value, high)); };
    // The low bound is applied last and so wins. A point of (200, 300) in an 800 by 600 overlay
    // gives (80, 242); with a width of 300 the high bound is -20 and x becomes 12.
    return {clamp(point.x() - 120, 12, overlay.width() - 320), clamp(point.y() - 58, 40, overlay.height() - 100)};
}

} // namespace tessaly::features::social
