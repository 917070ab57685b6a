/*
 * Builds the value that views show for a thread, from the facts gathered about its latest reply.
 * The factory bounds the reply's text with boundedThreadPreview, puts a fixed text where nothing
 * readable is left, and takes the read state from ThreadReadPolicy. The text helpers work in
 * UTF-16 offsets but cut at grapheme boundaries, and pattern work comes after the first cut.
 * Hashing follows the same fields as the defaulted comparisons, while the log forms leave some
 * fields out.
 */
#include "features/chat/thread_state/thread_summary.h"

#include "core/rooms/timeline/message_text.h"
#include "core/utils/grapheme_clusters.h"

#include <QHashFunctions>
#include <QRegularExpression>
#include <array>

namespace tessaly::features::chat {

namespace {

// Pattern work never runs on more than this.
constexpr qsizetype kScanLimit = 4096;
constexpr qsizetype kPreviewLimit = 320;

QString optionalText(const std::optional<QString>& value)
{
    return value ? *value : QStringLiteral("null");
}

QString optionalTime(const std::optional<QDateTime>& value)
{
    return value ? value->toString(Qt::ISODateWithMs) : QStringLiteral("null");
}

QString flagText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString readStateName(ThreadReadState state)
{
    // There is no default case; a value outside the enumerators reaches the empty string below.
    switch (state) {
    case ThreadReadState::empty:
        return QStringLiteral("empty");
    case ThreadReadState::read:
        return QStringLiteral("read");
    case ThreadReadState::unread:
        return QStringLiteral("unread");
    case ThreadReadState::ownLatestReply:
        return QStringLiteral("ownLatestReply");
    }
    return {};
}

// "Type(name: value, ...)".
QString textForm(const QString& type, std::initializer_list<std::pair<const char*, QString>> fields)
{
    QString text = type;
    text += u'(';
    bool first = true;
    for (const auto& [name, value] : fields) {
        if (!first)
            text += QStringLiteral(", ");
        first = false;
        text += QLatin1String(name);
        text += QStringLiteral(": ");
        text += value;
    }
    text += u')';
    return text;
}

QString withoutLeadingSpace(const QString& text)
{
    qsizetype start = 0;
    while (start < text.size() && text.at(start).isSpace())
        ++start;
    return text.mid(start);
}

qsizetype countMatches(const QRegularExpression& pattern, const QString& text)
{
    // The loop step itself takes the match, since hasNext() alone would never advance.
    qsizetype count = 0;
    for (auto it = pattern.globalMatch(text); it.hasNext(); it.next())
        ++count;
    return count;
}

// A quote or reply block opened and never closed within what was kept.
bool hasUnclosedBlock(const QString& lowered)
{
    // The names are lower case and the patterns case-sensitive, so the caller has to pass lowered
    // text.
    static const std::array<QString, 3> tags = {QStringLiteral("mx-reply"), QStringLiteral("mx_reply"),
                                                QStringLiteral("blockquote")};
    for (const QString& tag : tags) {
        const QString name = QRegularExpression::escape(tag);
        // After the name comes either the closing bracket or whitespace and attributes, so a
        // longer tag name that merely begins with one of these does not count as an opening.
        const QRegularExpression opening(u'<' + name + QStringLiteral(R"((?:\s[^>]*|)>)"));
        const QRegularExpression closing(QStringLiteral("</") + name + QStringLiteral(R"(\s*>)"));
        // Counting covers nested blocks: two openings and one closing compare as 1 < 2, so one
        // block is still open.
        if (countMatches(closing, lowered) < countMatches(opening, lowered))
            return true;
    }
    return false;
}

// What a cut text has left of a quote or a tag shows nothing worth reading.
bool endsInsideMarkup(const QString& text)
{
    if (hasUnclosedBlock(text.toLower()))
        return true;
    // lastIndexOf gives -1 when nothing is found: text with neither bracket compares -1 > -1 and
    // passes, while "see <b" compares 4 > -1 and counts as cut inside a tag.
    if (text.lastIndexOf(u'<') > text.lastIndexOf(u'>'))
        return true;
    // A plain-text quote starts with '>' and ends at a blank line. With no blank line in what was
    // kept, the reply below the quote was cut away.
    const QString lead = withoutLeadingSpace(text);
    return lead.startsWith(u'>') && !lead.contains(QStringLiteral("\n\n"));
}

QString dropLastCluster(const QString& text)
{
    // The last boundary is the end of the text and the one before it starts the last cluster.
    // Boundaries 0, 1, 3 keep one code unit; fewer than two boundaries leave nothing to keep.
    const QList<qsizetype> boundaries = core::graphemeBoundaries(text);
    return boundaries.size() < 2 ? QString() : text.left(boundaries.at(boundaries.size() - 2));
}

// Whole characters while their UTF-16 length stays within the limit.
QString leadingClusters(const QString& text, qsizetype limit)
{
    // Boundaries 0, 319, 321 with a limit of 320 give 319 units, since the next cluster would pass
    // the limit. A first cluster longer than the limit gives an empty string.
    const QList<qsizetype> boundaries = core::graphemeBoundaries(text);
    qsizetype end = 0;
    for (qsizetype i = 1; i < boundaries.size() && boundaries.at(i) <= limit; ++i)
        end = boundaries.at(i);
    return text.left(end);
}

} // namespace

QString ThreadSummaryInput::toString() const
{
    return textForm(QStringLiteral("ThreadSummaryInput"), {{"rootEventId", rootEventId},
                                                           {"replyCount", QString::number(replyCount)},
                                                           {"latestReplyEventId", optionalText(latestReplyEventId)},
                                                           {"latestReplyAt", optionalTime(latestReplyAt)},
                                                           {"latestReplySenderName", optionalText(latestReplySenderName)},
                                                           {"latestReplyIsMine", flagText(latestReplyIsMine)}});
}

QString ThreadSummary::toString() const
{
    return textForm(QStringLiteral("ThreadSummary"), {{"rootEventId", rootEventId},
                                                      {"replyCount", QString::number(replyCount)},
                                                      {"latestReplySenderName", optionalText(latestReplySenderName)},
                                                      {"latestReplyPreview", latestReplyPreview},
                                                      {"readState", readStateName(readState)}});
}

namespace {

size_t hashOf(const std::optional<QString>& value, size_t seed)
{
    // An absent value still mixes a 0 into the seed. The global qualifier is needed because this
    // namespace declares its own qHash, which would hide the one for int.
    return value ? ::qHash(*value, seed) : ::qHash(0, seed);
}

size_t hashOf(const std::optional<QDateTime>& value, size_t seed)
{
    return value ? ::qHash(*value, seed) : ::qHash(0, seed);
}

size_t hashCommon(const ThreadReplyFacts& summary, size_t seed)
{
    // Each result seeds the next step, so the same text in two different fields hashes differently
    // by position. Hash only what operator== compares, or equal values could get different hashes.
    seed = qHashMulti(seed, summary.rootEventId, summary.replyCount, summary.latestReplyIsMine);
    seed = hashOf(summary.latestReplyEventId, seed);
    seed = hashOf(summary.latestReplyAt, seed);
    seed = hashOf(summary.latestReplySenderId, seed);
    seed = hashOf(summary.latestReplySenderName, seed);
    return hashOf(summary.latestReplySenderAvatar, seed);
}

} // namespace

size_t qHash(const ThreadSummaryInput& input, size_t seed)
{
    return hashOf(input.latestReplyPreview, hashCommon(input, seed));
}

size_t qHash(const ThreadSummary& summary, size_t seed)
{
    return qHashMulti(hashCommon(summary, seed), summary.latestReplyPreview, static_cast<int>(summary.readState));
}

ThreadSummary ThreadSummaryFactory::build(const ThreadSummaryInput& input, const std::optional<QDateTime>& openedAt,
                                          const std::optional<QDateTime>& receiptAt,
                                          const std::optional<QString>& receiptEventId)
{
    // Stands in when the reply has no text, or when bounding leaves none.
    const QString newReply = QStringLiteral("Có phản hồi mới");
    QString preview = newReply;
    if (input.latestReplyPreview && !input.latestReplyPreview->isEmpty()) {
        preview = boundedThreadPreview(*input.latestReplyPreview);
        // The room service's text for a body with nothing readable says too little here.
        if (preview.isEmpty() || preview == QStringLiteral("Bạn có tin nhắn mới"))
            preview = newReply;
    }
    // The input initialises only the shared base part, so its unbounded preview is left behind and
    // the bounded one takes its place.
    return {input, preview,
            ThreadReadPolicy::evaluate(openedAt, input.latestReplyAt, input.latestReplyEventId, input.latestReplyIsMine,
                                       receiptAt, receiptEventId, input.replyCount)};
}

// Cuts to the scan limit, strips a reply header, formats the body and cuts again to the preview
// limit. The markup check applies only to text that was cut; a shorter one goes to the formatter
// with its quotes and tags whole.
QString boundedThreadPreview(const QString& input)
{
    if (input.isEmpty())
        return {};
    const QString longPreview = QStringLiteral("[Nội dung xem trước dài]");
    QString text = input;
    const bool cut = text.size() > kScanLimit;
    if (cut) {
        // If unit 4095 is the first half of a pair, the cut moves from 4096 to 4095.
        qsizetype end = kScanLimit;
        // Never half of a surrogate pair.
        if (text.at(end - 1).isHighSurrogate())
            --end;
        // The last character may itself be cut short.
        text = dropLastCluster(text.left(end));
        if (endsInsideMarkup(text))
            return longPreview;
    }
    // The header pattern is anchored at the start, so leading space would hide a match.
    text = withoutLeadingSpace(text);
    static const QRegularExpression replyHeader(QStringLiteral(R"(^In reply to\s+<*@[^>\n]+>*)"),
                                                QRegularExpression::CaseInsensitiveOption);
    if (replyHeader.match(text).hasMatch()) {
        // The reply's own text starts after the first blank line, two units past its index.
        // Without one, a cut text has lost the reply and gives the placeholder, while an uncut
        // text is formatted as it is.
        const qsizetype blank = text.indexOf(QStringLiteral("\n\n"));
        if (blank >= 0)
            text = text.mid(blank + 2);
        else if (cut)
            return longPreview;
    }
    // The limit is applied after formatting, so it holds for whatever length the formatter
    // returns.
    return leadingClusters(core::formatNotificationBody(text), kPreviewLimit);
}

} // namespace tessaly::features::chat
