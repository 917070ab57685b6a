/*
 * Finds a query in a text regardless of case and accents, and cuts a short excerpt around the
 * first match. Both sides are folded before comparing, and since folding can change the length,
 * each folded code unit remembers the character it came from. The snippet builds on the ranges and
 * counts in whole characters, so neither ever splits one.
 */
#include "core/utils/message_search_text.h"

#include "core/utils/grapheme_clusters.h"
#include "core/utils/vietnamese_text.h"

#include <algorithm>

namespace tessaly::core {
namespace {

bool isCombiningMark(QChar c)
{
    return c.unicode() >= 0x0300 && c.unicode() <= 0x036F;
}

// Also drops the marks of decomposed text, so both forms fold alike.
QString searchFold(const QString& text)
{
    QString folded = VietnameseText::fold(text);
    folded.removeIf(isCombiningMark);
    return folded;
}

// The index of the character whose code units hold the offset.
qsizetype characterAt(const QList<qsizetype>& boundaries, qsizetype offset)
{
    // With boundaries 0, 1, 3 and offset 2, the first boundary beyond it is at index 2, so the
    // character is number 1.
    const auto after = std::upper_bound(boundaries.begin(), boundaries.end(), offset);
    return std::distance(boundaries.begin(), after) - 1;
}

} // namespace

QList<SearchTextRange> MessageSearchText::ranges(const QString& text, const std::optional<QString>& query)
{
    const QString needle = searchFold(query.value_or(QString()).trimmed());
    // The boundaries include both ends of the text, so there is one more of them than there are
    // characters.
    if (graphemeBoundaries(needle).size() - 1 < 2)
        return {};

    // The folded copy, each of its code units tied to the character it came from.
    const QList<qsizetype> boundaries = graphemeBoundaries(text);
    QString folded;
    QList<SearchTextRange> origin;
    for (qsizetype i = 0; i + 1 < boundaries.size(); ++i) {
        const SearchTextRange character{boundaries[i], boundaries[i + 1]};
        const QString piece = searchFold(text.mid(character.start, character.end - character.start));
        folded += piece;
        // Keeps origin exactly as long as folded, which lets a hit in folded index it directly.
        origin.insert(origin.size(), piece.size(), character);
    }

    QList<SearchTextRange> found;
    for (qsizetype hit = folded.indexOf(needle); hit >= 0; hit = folded.indexOf(needle, hit + needle.size())) {
        const SearchTextRange range{origin[hit].start, origin[hit + needle.size() - 1].end};
        // A character that folds to several units can be touched by two hits; the later one is
        // skipped to keep the ranges apart.
        if (!found.isEmpty() && range.start < found.last().end)
            continue;
        found.append(range);
    }
    return found;
}

QString MessageSearchText::snippet(const QString& text, const std::optional<QString>& query)
{
    const QList<qsizetype> boundaries = graphemeBoundaries(text);
    const qsizetype count = boundaries.size() - 1;
    if (count <= kSnippetLength)
        return text;

    // Without a match both stay 0, and the clamp below then yields the beginning of the text.
    qsizetype first = 0;
    qsizetype last = 0;
    if (const QList<SearchTextRange> found = ranges(text, query); !found.isEmpty()) {
        first = characterAt(boundaries, found.first().start);
        // The range's end is exclusive, so its last unit is one before it; last is again
        // exclusive.
        last = characterAt(boundaries, found.first().end - 1) + 1;
    }
    // Centres the match: 10 characters at 200 of 400 get a lead of 70, so the excerpt is 130 to
    // 280. A match at 380 would start at 310, but is held at 250 to keep the full length.
    const qsizetype lead = std::clamp<qsizetype>((kSnippetLength - (last - first)) / 2, 0, kSnippetLength);
    const qsizetype start = std::clamp<qsizetype>(first - lead, 0, count - kSnippetLength);
    const qsizetype end = std::min(start + kSnippetLength, count);

    QString out;
    if (start > 0)
        out += u'…';
    out += text.mid(boundaries[start], boundaries[end] - boundaries[start]);
    if (end < count)
        out += u'…';
    return out;
}

} // namespace tessaly::core
