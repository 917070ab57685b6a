/*
 * Finds the stretches of a message body to show as mentions or links. Several passes search the
 * same body and add to one shared list, and each later pass skips what overlaps an earlier match,
 * so the order of the passes is their priority. Names and ids count only if the caller's lookup
 * finds a member; room-wide words need none. The result is sorted by position and free of
 * overlaps, with offsets that refer to the unchanged body.
 */
#include "shared/widgets/rich_text/mention_matches.h"

#include "core/utils/display_name_sanitizer.h"
#include "shared/widgets/rich_text/link_policy.h"
#include "shared/widgets/rich_text/regex_replace.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

namespace tessaly::widgets {
namespace {

using core::DisplayNameSanitizer;
using Pattern = QRegularExpression;

// Holds references to the body and the lookup, so both must outlive it. The passes run first and
// take comes last.
class Collector {
public:
    Collector(const QString& body, const MemberLookup& findMember) : body_(body), findMember_(findMember) {}

    void emails();
    void userPermalinks();
    void rawUserIds();
    void webLinks();
    void namedMentions();
    void writtenOut(const std::vector<WrittenName>& names);

    // The passes append by kind, not by position, hence the sort. The list is moved out, so this
    // is called once.
    std::vector<MentionMatch> take()
    {
        std::stable_sort(matches_.begin(), matches_.end(),
                         [](const MentionMatch& a, const MentionMatch& b) { return a.start < b.start; });
        return std::move(matches_);
    }

private:
    // Ranges exclude their end, so two that merely touch, such as 0 to 5 and 5 to 9, do not
    // overlap.
    bool overlaps(qsizetype start, qsizetype end) const
    {
        return std::any_of(matches_.begin(), matches_.end(),
                           [&](const MentionMatch& m) { return start < m.end && m.start < end; });
    }
    void addUser(qsizetype start, qsizetype end, const QString& userId, const Participant& member);

    const QString& body_;
    const MemberLookup& findMember_;
    std::vector<MentionMatch> matches_;
};

bool isRoomWide(const QString& name)
{
    static const QStringList words{QStringLiteral("all"),      QStringLiteral("room"),     QStringLiteral("here"),
                                   QStringLiteral("channel"),  QStringLiteral("everyone"), QStringLiteral("tatca"),
                                   QStringLiteral("tất cả"), QStringLiteral("moinguoi")};
    return words.contains(name.toLower().trimmed());
}

// Cuts only at the end of the name: "Ann - " becomes "Ann", while a hyphen inside a name stays.
QString withoutTrailingPunctuation(const QString& name)
{
    static const Pattern trailing(QStringLiteral("[\\s\\-–—:,.]+\\z"));
    return QString(name).remove(trailing);
}

// A display name that is raw or invalid is replaced by a cleaned form of the fallback: the user id
// for permalinks and ids, the typed name for an @name.
QString nameOf(const Participant& member, const QString& fallbackSource)
{
    if (DisplayNameSanitizer::isRawOrInvalid(member.displayName))
        return DisplayNameSanitizer::cleanMatrixId(fallbackSource);
    return member.displayName;
}

// Makes no overlap test because it runs first, on an empty list. Moved behind another pass, it
// would need one.
void Collector::emails()
{
    static const Pattern email(QStringLiteral("(?<![\\w.@-])[a-zA-Z0-9._%+-]+@[a-zA-Z0-9-]+(?:\\.[a-zA-Z0-9-]+)*"
                                              "\\.[a-zA-Z]{2,}(?![\\w.-])"),
                               kAnyCase);
    for (auto it = email.globalMatch(body_); it.hasNext();) {
        const auto m = it.next();
        matches_.push_back({.start = m.capturedStart(), .end = m.capturedEnd(), .type = MatchType::email,
                            .targetUrl = QStringLiteral("mailto:") + m.captured()});
    }
}

void Collector::addUser(qsizetype start, qsizetype end, const QString& userId, const Participant& member)
{
    matches_.push_back({.start = start, .end = end, .type = MatchType::matrixUser, .userId = userId,
                        .displayName = nameOf(member, userId), .avatarUrl = member.avatarUrl});
}

void Collector::userPermalinks()
{
    // The optional query belongs to the match but not to the captured id, so the mention covers
    // the whole address, "?via=x" included.
    static const Pattern permalink(QStringLiteral("https?:\\/\\/%1\\/#\\/([^\\s?#]+)(?:\\?[^\\s#]*)?")
                                       .arg(Pattern::escape(kMatrixPermalinkHost)),
                                   kAnyCase);
    for (auto it = permalink.globalMatch(body_); it.hasNext();) {
        const auto m = it.next();
        if (overlaps(m.capturedStart(), m.capturedEnd()))
            continue;
        // A room, an event or a broken id is left for the web link pass.
        const auto id = percentDecoded(m.captured(1));
        if (!id || !id->startsWith(u'@'))
            continue;
        // A user the lookup does not find adds nothing here, which leaves the address to webLinks
        // as an ordinary link.
        if (const auto member = findMember_(*id))
            addUser(m.capturedStart(), m.capturedEnd(), *id, *member);
    }
}

void Collector::rawUserIds()
{
    static const Pattern rawId(
        QStringLiteral("(?<=^|[\\s\\(\\[\\{<\"\\x27\\n])@[a-zA-Z0-9_\\-=\\.\\/]+:[a-zA-Z0-9_\\-\\.]+"), kAnyCase);
    static const Pattern trailing(QStringLiteral("[:,.;!?]+\\z"));
    for (auto it = rawId.globalMatch(body_); it.hasNext();) {
        const auto m = it.next();
        QString text = m.captured();
        const QString shorter = QString(text).remove(trailing);
        // The pattern also takes in a full stop that ends the sentence: "@ann:example.org." is
        // shortened by one character. The shorter form counts only if it still has its colon, so
        // "@ann:." is not cut down to "@ann".
        if (shorter != text && shorter.contains(u':') && shorter.size() > 3)
            text = shorter;
        // The end is counted from the shortened text, which keeps the punctuation outside the
        // mention.
        const qsizetype end = m.capturedStart() + text.size();
        if (overlaps(m.capturedStart(), end))
            continue;
        if (const auto member = findMember_(text))
            addUser(m.capturedStart(), end, text, *member);
    }
}

// Runs after the permalink and id passes, so a link that overlaps one of their matches is dropped
// whole.
void Collector::webLinks()
{
    static const Pattern link(QStringLiteral("(https?:\\/\\/[^\\s]+|www\\.[^\\s]+)"), kAnyCase);
    for (auto it = link.globalMatch(body_); it.hasNext();) {
        const auto m = it.next();
        if (overlaps(m.capturedStart(), m.capturedEnd()))
            continue;
        const QString text = m.captured();
        // The pattern ignores case, so "HTTPS://" is already a full address.
        const bool full = text.startsWith(QLatin1String("http"), Qt::CaseInsensitive);
        matches_.push_back({.start = m.capturedStart(), .end = m.capturedEnd(), .type = MatchType::url,
                            .targetUrl = full ? text : QStringLiteral("https://") + text});
    }
}

// The pattern can't know where a name ends, so it takes the first word and up to eight more. The
// lookup then decides how many of them belong to the name, with the longest candidate tried first.
void Collector::namedMentions()
{
    static const Pattern mention(
        QStringLiteral("(?:^|[\\s\\(\\[\\{<\"\\x27\\n])@"
                       "([\\p{L}][\\p{L}0-9_]*(?:[\\s]*-[\\s]*[\\p{L}0-9_]+|\\s+[\\p{L}0-9_]+){0,8})"),
        kAnyCase | QRegularExpression::UseUnicodePropertiesOption);
    static const Pattern spaces(QStringLiteral("\\s+"));
    for (auto it = mention.globalMatch(body_); it.hasNext();) {
        const auto m = it.next();
        // The match may begin with the space or bracket before the "@", so the position of the
        // sign itself is looked up.
        const qsizetype start = body_.indexOf(u'@', m.capturedStart());
        QString name = withoutTrailingPunctuation(m.captured(1).trimmed());
        // The test covers the longest reading, so a shorter name found later lies within the range
        // already checked.
        if (name.isEmpty() || overlaps(start, start + 1 + name.size()))
            continue;
        // A room-wide word is settled before the lookup, so it wins over a member of the same
        // name.
        bool roomWide = isRoomWide(name);
        std::optional<Participant> member = roomWide ? std::nullopt : findMember_(name);
        qsizetype length = name.size();
        if (!roomWide && !member && name.contains(u' ')) {
            // Shorter names, each ending where its last word ends in the body.
            QList<qsizetype> wordEnds;
            // Each run of white space marks the end of a word: "Ann Lee can you" gives 3, 7 and
            // 11.
            for (auto words = spaces.globalMatch(name); words.hasNext();)
                wordEnds << words.next().capturedStart();
            // Drops one word at a time from the end. With a member "Ann Lee", the example fails at
            // 11 and matches at 7, so the mention covers 8 characters with its "@".
            for (qsizetype n = wordEnds.size(); n >= 1 && !roomWide && !member; --n) {
                const QString original = name.left(wordEnds[n - 1]);
                // The lookup gets single spaces, whatever the body has between the words.
                const QString candidate = withoutTrailingPunctuation(original.split(spaces).join(u' '));
                if (candidate.isEmpty())
                    continue;
                roomWide = isRoomWide(candidate);
                member = roomWide ? std::nullopt : findMember_(candidate);
                if (roomWide || member) {
                    name = candidate;
                    // Measured on the body's own spelling, because "Ann  Lee" with two spaces
                    // covers 8 characters while the candidate has 7.
                    length = withoutTrailingPunctuation(original).size();
                }
            }
        }
        if (!roomWide && !member)
            continue;
        MentionMatch match{.start = start, .end = start + 1 + length, .type = MatchType::mention,
                           .roomWide = roomWide};
        if (roomWide) {
            // Room-wide words other than "here" are all shown as "all", so "@Everyone" becomes
            // "all".
            match.displayName = name.toLower().trimmed() == QLatin1String("here") ? QStringLiteral("here")
                                                                                  : QStringLiteral("all");
        } else {
            match.userId = member->userIdOrUnknown();
            match.displayName = nameOf(*member, name);
            match.avatarUrl = member->avatarUrl;
        }
        matches_.push_back(std::move(match));
    }
}

// Finds members' names written without an "@". It yields to the other passes, and among the names
// the earlier one in the list keeps a contested place.
void Collector::writtenOut(const std::vector<WrittenName>& names)
{
    if (names.empty())
        return;
    // Lower-casing keeps the offsets unless a letter grows; then case-blind search does.
    const QString lowered = body_.toLower();
    for (const WrittenName& written : names) {
        const QString& name = written.name;
        if (name.size() > body_.size())
            continue;
        // Both lengths must be unchanged, since a hit in the lowered text is used as an offset
        // into the body and name.size() sets its end.
        const bool sameOffsets = lowered.size() == body_.size() && written.lowered.size() == name.size();
        const auto next = [&](qsizetype from) {
            return sameOffsets ? lowered.indexOf(written.lowered, from)
                               : body_.indexOf(name, from, Qt::CaseInsensitive);
        };
        // Steps past the whole name after each hit, also a skipped one. An empty name would never
        // advance; writtenNames lets none through.
        for (qsizetype at = next(0); at >= 0; at = next(at + name.size())) {
            if (overlaps(at, at + name.size()))
                continue;
            matches_.push_back({.start = at, .end = at + name.size(), .type = MatchType::mention,
                                .userId = written.member.userIdOrUnknown(), .displayName = name,
                                .avatarUrl = written.member.avatarUrl});
        }
    }
}

} // namespace

// Prepares the list for writtenOut, with the lower-cased form made once per name instead of once
// per body. The order of the participants is kept.
std::vector<WrittenName> writtenNames(const Participants& participants)
{
    std::vector<WrittenName> out;
    for (const Participant& member : participants) {
        const QString name = member.displayName.trimmed();
        // writtenOut searches anywhere in the text, where a short name would turn up inside other
        // words, as "Ann" does in "cannot".
        if (name.size() >= 5 && !DisplayNameSanitizer::isRawOrInvalid(name))
            out.push_back({name, name.toLower(), member});
    }
    return out;
}

std::vector<MentionMatch> findMentionMatches(const QString& body, const std::vector<WrittenName>& names,
                                             const MemberLookup& findMember)
{
    // Each pass runs only where its pattern can match at all.
    const bool at = body.contains(u'@');
    const bool web = body.contains(QLatin1String("http"), Qt::CaseInsensitive)
                     || body.contains(QLatin1String("www."), Qt::CaseInsensitive);
    Collector collector(body, findMember);
    if (at)
        collector.emails();
    // Tied to "http" and not to "@", because a permalink may spell the sign as "%40".
    if (web)
        collector.userPermalinks();
    if (at)
        collector.rawUserIds();
    if (web)
        collector.webLinks();
    if (at)
        collector.namedMentions();
    // Needs no marker in the body, so it runs regardless of the two tests above. Being last, it
    // takes only what the other passes left.
    collector.writtenOut(names);
    return collector.take();
}

} // namespace tessaly::widgets
