/*
 * Builds four hash maps and one ordered list from the room's members, then answers a query by
 * trying them in a fixed order until one hits. Keys are stored in lower case, so a query must
 * arrive in the same form to match. Nothing is changed after construction.
 */
#include "shared/widgets/rich_text/participant_lookup_index.h"

#include <QRegularExpression>

namespace tessaly::widgets {
namespace {

const QRegularExpression& staffCodePattern()
{
    static const QRegularExpression pattern(QStringLiteral("NV\\d+"), QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

bool allDigits(const QString& text)
{
    static const QRegularExpression digits(QStringLiteral("^\\d+\\z"));
    return digits.match(text).hasMatch();
}

void claim(QHash<QString, Participant>& map, const QString& key, const Participant& member)
{
    if (!map.contains(key))
        map.insert(key, member);
}

std::optional<Participant> lookup(const QHash<QString, Participant>& map, const QString& key)
{
    const auto it = map.constFind(key);
    return it == map.constEnd() ? std::nullopt : std::optional(*it);
}

} // namespace

ParticipantLookupIndex::ParticipantLookupIndex(const Participants& participants)
{
    for (const Participant& member : participants) {
        const QString name = member.displayName.toLower().trimmed();
        if (!name.isEmpty()) {
            claim(names_, name, member);
            nameList_.emplace_back(name, member);
            // The pattern is not anchored, so "lan nv012" is filed under "nv012", and a query with
            // other words around the code still finds that member.
            if (const auto code = staffCodePattern().match(name); code.hasMatch())
                claim(staffCodes_, code.captured().toLower(), member);
        }
        const QString id = member.userIdOrUnknown().toLower();
        claim(ids_, id, member);
        if (id.startsWith(u'@'))
            claim(ids_, id.mid(1), member);
        // "@an.le:host" gives "an.le". Localparts that are long, contain '=' or consist of digits
        // alone get no key here.
        const QString localpart = id.section(u':', 0, 0).remove(u'@');
        if (localpart.size() <= 20 && !localpart.contains(u'=') && !allDigits(localpart))
            claim(localparts_, localpart, member);
    }
}

std::optional<Participant> ParticipantLookupIndex::find(const QString& query) const
{
    if (auto hit = lookup(names_, query))
        return hit;
    if (auto hit = lookup(ids_, query))
        return hit;
    if (const auto code = staffCodePattern().match(query); code.hasMatch()) {
        if (auto hit = lookup(staffCodes_, code.captured().toLower()))
            return hit;
    }
    // Scans in participant order, so the first matching name wins. This comes before localparts:
    // "lan" picks the name "lan anh" over a localpart "lan".
    if (query.size() >= 3) {
        for (const auto& [name, member] : nameList_) {
            if (name.startsWith(query))
                return member;
        }
    }
    return lookup(localparts_, query);
}

} // namespace tessaly::widgets
