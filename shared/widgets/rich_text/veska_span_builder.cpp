/*
 * Splits plain text into spans for text, links and mention pills, and finds the room members that
 * mentions refer to. findMentionMatches supplies the ranges and calls back into findMember, which
 * asks a lookup index kept per room. That index lives in a process-wide cache, so short-lived
 * builders for the same room do not rebuild it.
 */
#include "shared/widgets/rich_text/veska_span_builder.h"

#include "core/utils/display_name_sanitizer.h"
#include "shared/widgets/rich_text/link_policy.h"
#include "shared/widgets/rich_text/mention_pill.h"

#include <QHash>
#include <QRegularExpression>

namespace tessaly::widgets {
namespace {

using core::DisplayNameSanitizer;

// The count is the one the index was built with and decides when it is out of date.
struct RoomIndex {
    qsizetype participantCount = 0;
    std::shared_ptr<const ParticipantLookupIndex> index;
};

// Process-wide: every builder of a room shares its index. Entries are only replaced.
QHash<QString, RoomIndex>& roomIndexCache()
{
    // No lock guards the cache, so builders must be used from one thread.
    static QHash<QString, RoomIndex> cache;
    return cache;
}

InlineSpan bodyText(const QString& text, const QColor& body)
{
    return InlineSpan::textSpan(text, SpanStyle{.color = body});
}

// Detected addresses are all web or mail ones; permalinks among them stay in the app.
InlineSpan linkSpan(const MentionMatch& match, const QString& text, const SpanTheme& theme)
{
    InlineSpan span = InlineSpan::textSpan(
        text, SpanStyle{.color = theme.link, .weight = 500, .decoration = TextDecoration::underline});
    // Reads targetUrl unchecked, so this is only for url and email matches, which must carry one.
    // Where linkTapAction yields no action, the cursor stays the basic one.
    span.onTap = linkTapAction(*match.targetUrl);
    span.cursor = span.onTap ? MouseCursor::click : MouseCursor::basic;
    return span;
}

} // namespace

InlineSpans VeskaSpanBuilder::buildSpans(const SpanTheme& theme, const QColor& body, const Participants& participants,
                                         const QString& text) const
{
    return buildSpans(theme, body, participants, writtenNames(participants), text);
}

InlineSpans VeskaSpanBuilder::buildSpans(const SpanTheme& theme, const QColor& body, const Participants& participants,
                                         const std::vector<WrittenName>& names, const QString& text) const
{
    // Captures participants by reference, so the lookup must not outlive this call.
    const MemberLookup lookup = [&](const QString& candidate) { return findMember(candidate, participants); };
    InlineSpans spans;
    qsizetype cursor = 0;
    for (const MentionMatch& match : findMentionMatches(text, names, lookup)) {
        // Matches are expected in order of their start. One that begins inside the range already
        // emitted is skipped, so no text appears twice.
        if (match.start < cursor)
            continue;
        // For "hi @An!" with a match from 3 to 6, this emits "hi ", the pill follows, and the tail
        // after the loop emits "!".
        if (match.start > cursor)
            spans.push_back(bodyText(text.mid(cursor, match.start - cursor), body));
        const QString matched = text.mid(match.start, match.end - match.start);
        if (match.type == MatchType::url || match.type == MatchType::email) {
            spans.push_back(linkSpan(match, matched, theme));
        } else {
            // A match without a name gets a label: "all" for the whole room, else the Vietnamese
            // word for member.
            const QString name = match.displayName.value_or(match.roomWide ? QStringLiteral("all")
                                                                          : QStringLiteral("Thành viên"));
            spans.push_back(buildMentionPillSpan(match.avatarUrl, theme, match.roomWide, name, match.userId));
        }
        cursor = match.end;
    }
    if (cursor < text.size())
        spans.push_back(bodyText(text.mid(cursor), body));
    return spans;
}

std::optional<Participant> VeskaSpanBuilder::findMember(const QString& candidate,
                                                        const Participants& participants) const
{
    static const QRegularExpression digits(QStringLiteral("^\\d+\\z"));
    const QString query = candidate.toLower().trimmed();
    // Checked after trimming, so " a " counts as one character. Single characters and pure numbers
    // such as "2024" never name a member.
    if (query.size() < 2 || digits.match(query).hasMatch())
        return std::nullopt;
    // The query is already lower case and trimmed when it reaches the index.
    return getOrCreateIndex(participants)->find(query);
}

// Falls back to a cleaned form of the Matrix id when there is no member or the display name is
// itself raw or invalid.
QString VeskaSpanBuilder::resolveMemberName(const std::optional<Participant>& member, const QString& userId)
{
    if (!member || DisplayNameSanitizer::isRawOrInvalid(member->displayName))
        return DisplayNameSanitizer::cleanMatrixId(userId);
    return member->displayName;
}

std::shared_ptr<const ParticipantLookupIndex> VeskaSpanBuilder::getOrCreateIndex(const Participants& participants) const
{
    RoomIndex& entry = roomIndexCache()[roomId_];
    // The null test matters for a room without participants: a fresh entry has count 0 as well and
    // would otherwise pass as up to date.
    if (!entry.index || entry.participantCount != qsizetype(participants.size()))
        entry = RoomIndex{qsizetype(participants.size()), std::make_shared<const ParticipantLookupIndex>(participants)};
    // Shared ownership keeps an index alive for callers still using it after the cache has
    // replaced it.
    return entry.index;
}

InlineSpan VeskaSpanBuilder::buildMentionPillSpan(const std::optional<QString>& avatarUrl, const SpanTheme& theme,
                                                  bool roomWide, const QString& name,
                                                  const std::optional<QString>& userId)
{
    return InlineSpan::embedded(buildMentionPill(avatarUrl, theme, roomWide, name, userId));
}

} // namespace tessaly::widgets
