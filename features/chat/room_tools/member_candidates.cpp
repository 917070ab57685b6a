/*
 * Builds the people lists for adding someone to a room. Participants of the known rooms become one
 * sorted list, a query narrows it to local hits, and the directory's answer adds those the local
 * hits lack. The functions keep no state: the caller passes the room's members, the own id and the
 * earlier hits to each step that needs them. The last two helpers turn typed text into a user id
 * and an id into a name to show.
 */
#include "features/chat/room_tools/member_candidates.h"

#include "core/utils/display_name_sanitizer.h"
#include "core/utils/json_fields.h"
#include "core/utils/vietnamese_text.h"
#include "platform/matrix/room.h"

#include <algorithm>

namespace tessaly::features::chat {
namespace {

// "@an:example.org" gives "an": the part before the first colon, with each "@" removed.
QString candidateLocalPart(const QString& userId)
{
    QString local = userId.section(u':', 0, 0);
    local.remove(u'@');
    return local;
}

} // namespace

std::vector<MemberCandidate> knownMemberCandidates(const std::vector<platform::matrix::Room>& rooms,
                                                   const QSet<QString>& roomMembers, const QString& ownUserId)
{
    std::vector<MemberCandidate> known;
    QSet<QString> seen;
    for (const platform::matrix::Room& room : rooms) {
        for (const platform::matrix::RoomMember& member : room.participants()) {
            const QString userId = QString::fromStdString(member.userId);
            if (userId == ownUserId || seen.contains(userId))
                continue;
            // The room's member state event wins over the participant entry, which counts only
            // when there is no state or its content is no object. A content without the field
            // gives an empty membership, which passes the filter below.
            const auto state = room.memberState(member.userId);
            const std::string membership = state && state->content.is_object()
                                               ? state->content.value("membership", std::string())
                                               : member.membership;
            if (membership == "leave" || membership == "ban")
                continue;
            // Marked as seen only after the membership check, so someone who left the first room
            // can still be taken from a later one where he is present.
            seen.insert(userId);
            QString name = QString::fromStdString(member.displayName);
            // A name the sanitizer rejects is replaced by the local part of the id, so the later
            // sort and name search work on that text too.
            if (core::DisplayNameSanitizer::isRawOrInvalid(name))
                name = candidateLocalPart(userId);
            known.push_back({.userId = userId,
                             .displayName = name,
                             .avatarUrl = QString::fromStdString(member.avatarUrl),
                             .alreadyMember = roomMembers.contains(userId)});
        }
    }
    sortMemberCandidates(known);
    return known;
}

void sortMemberCandidates(std::vector<MemberCandidate>& candidates)
{
    // Stable, so people with equal names keep the order they came in. Names compare by character
    // code: "Ánh" comes after "Bình", because "á" has a higher code than "b".
    std::stable_sort(candidates.begin(), candidates.end(), [](const MemberCandidate& a, const MemberCandidate& b) {
        if (a.alreadyMember != b.alreadyMember)
            return !a.alreadyMember;
        return a.displayName.toLower() < b.displayName.toLower();
    });
}

std::vector<MemberCandidate> localMemberHits(const std::vector<MemberCandidate>& known, const QString& query)
{
    std::vector<MemberCandidate> hits;
    std::copy_if(known.begin(), known.end(), std::back_inserter(hits), [&query](const MemberCandidate& candidate) {
        // Only the id is lower-cased here, so the caller must pass a lower-cased query. An empty
        // query is contained in every id and returns the whole list.
        return core::VietnameseText::matches(candidate.displayName, query) ||
               candidate.userId.toLower().contains(query);
    });
    return hits;
}

std::vector<MemberCandidate> directoryMemberHits(const nlohmann::ordered_json& answer,
                                                 const std::vector<MemberCandidate>& localHits,
                                                 const QSet<QString>& roomMembers, const QString& ownUserId)
{
    std::vector<MemberCandidate> hits;
    // An answer that is no object gets end() as well, so one check covers a wrong shape and a
    // missing field.
    const auto results = answer.is_object() ? answer.find("results") : answer.end();
    if (results == answer.end() || !results->is_array())
        return hits;
    for (const auto& result : *results) {
        // One malformed entry is skipped without losing the rest.
        if (!result.is_object())
            continue;
        const QString userId = core::json_fields::textOf(result, "user_id");
        const bool local = std::any_of(localHits.begin(), localHits.end(),
                                       [&userId](const MemberCandidate& hit) { return hit.userId == userId; });
        if (userId.isEmpty() || userId == ownUserId || local)
            continue;
        const QString name = core::json_fields::textOf(result, "display_name");
        hits.push_back({.userId = userId,
                        .displayName = name.isEmpty() ? typedInviteName(userId) : name,
                        .avatarUrl = core::json_fields::textOf(result, "avatar_url"),
                        .alreadyMember = roomMembers.contains(userId)});
    }
    return hits;
}

QString typedInviteUserId(const QString& typed, const QString& serverName)
{
    // Trimmed first, so a leading space does not hide the "@". With server "example.org", both "
    // an" and "@an" give "@an:example.org".
    const QString text = typed.trimmed();
    if (text.startsWith(u'@'))
        return text.contains(u':') ? text : text + u':' + serverName;
    return u'@' + text + u':' + serverName;
}

QString typedInviteName(const QString& userId)
{
    // Expects an id that starts with "@", since the first character is dropped whatever it is:
    // "@an:example.org" gives "an".
    return userId.section(u':', 0, 0).mid(1);
}

} // namespace tessaly::features::chat
