/*
 * Gathers the people the signed-in account can see and turns them into MatrixProfile lists or
 * plain user ids. getKnownColleagues merges a priority room, direct chats, friends, followed users
 * and joined rooms into one ranked list, and hands over to getGroupRoomMembers when a single room
 * is wanted. Both build their entries through colleagueProfile, which fills gaps from the cached
 * identities; getGroupRoomMembers also writes what it learns back to identityCache_, so later
 * lookups benefit. resolveMentionedUserIdsFromText matches text against the full colleague list.
 * The own user is dropped throughout, except where getGroupRoomMembers is asked to include it.
 */
#include "core/social/rooms/matrix_social_account_json.h"
#include "core/social/matrix_social_service.h"

#include "core/matrix/matrix_service.h"
#include "core/utils/display_name_sanitizer.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/room.h"

#include <QRegularExpression>

#include <algorithm>

namespace tessaly::core {
namespace {

// "Tôi" is Vietnamese for "me": as a label for someone else it would mislead, so it counts as no
// name.
bool usableName(const std::optional<QString>& name)
{
    return name && !name->trimmed().isEmpty() && name->trimmed() != QStringLiteral("Tôi")
           && !DisplayNameSanitizer::isRawOrInvalid(name->trimmed());
}

// QString's operator< compares code units, not a locale's alphabet, so a name starting with "đ"
// sorts after one starting with "z".
QString sortKey(const MatrixProfile& profile)
{
    return profile.displayName.value_or(profile.userId).toLower();
}

// The query must already be trimmed and lower-cased, as both callers do; an empty one matches
// everybody.
bool matchesQuery(const MatrixProfile& profile, const QString& query)
{
    return query.isEmpty() || profile.displayName.value_or(QString()).toLower().contains(query)
           || profile.userId.toLower().contains(query);
}

QString memberId(const platform::matrix::RoomMember& member)
{
    return member.userId.empty() ? QStringLiteral("@unknown:unknown") : QString::fromStdString(member.userId);
}

// Blank text becomes nullopt, so that colleagueProfile moves on to its next source instead of
// showing an empty name.
std::optional<QString> nonBlank(const std::string& text)
{
    const QString value = QString::fromStdString(text).trimmed();
    return value.isEmpty() ? std::nullopt : std::optional<QString>(value);
}

// A name is followed by the end of the text or one of these.
bool endsAtBoundary(const QString& lowerText, const QString& needle)
{
    // Static, so the pattern is compiled once and not for each name tested.
    static const QRegularExpression boundary(QStringLiteral(R"([\s,.;:!?)\]\n\r])"));
    const qsizetype at = lowerText.indexOf(needle);
    if (at < 0)
        return false;
    // With the needle "@an", the text "hi @an, ok" has "," after it and matches, while "hi @anna"
    // has "n" after it and does not.
    const qsizetype after = at + needle.size();
    return after == lowerText.size() || boundary.match(lowerText.mid(after, 1)).hasMatch();
}


} // namespace

QStringList MatrixSocialService::getFollowingUserIds()
{
    // In the stored order, which the map of followed users does not keep.
    QStringList ids;
    const ModelJson following = socialAccountValue("app.social.following", "following");
    // A value that is missing or of another shape gives an empty list, not an error.
    if (following.is_object()) {
        for (const auto& [user, entry] : following.items())
            ids << QString::fromStdString(user);
    }
    return ids;
}

// Judges by text alone: the id is lower-cased first, and a missing name simply fails the last
// test.
bool MatrixSocialService::isSystemOrBotUser(const QString& userId, const std::optional<QString>& rawName)
{
    const QString id = userId.toLower();
    return id.contains(QLatin1String("chatbot")) || id.startsWith(QLatin1String("@bot"))
           || rawName.value_or(QString()).toLower().contains(QLatin1String("ai chatbot"));
}

// The name comes from the first source that yields one: the name passed in, the cached name, then
// a label made from the id. Callers can therefore pass nullopt when all they know is the id.
MatrixProfile MatrixSocialService::colleagueProfile(const QString& id, const std::optional<QString>& rawName,
                                                    const std::optional<QString>& rawAvatar)
{
    MatrixProfile profile{.userId = id};
    if (usableName(rawName))
        profile.displayName = rawName->trimmed();
    else if (const auto cached = getCachedDisplayName(id); cached && !DisplayNameSanitizer::isRawOrInvalid(cached))
        profile.displayName = cached;
    else
        profile.displayName = DisplayNameSanitizer::cleanMatrixId(id, QStringLiteral("Thành viên"));
    // The cached avatar is consulted only when no raw one was given; a raw one goes through the
    // mxc conversion, and its result stands even when that is empty.
    if (rawAvatar && !rawAvatar->trimmed().isEmpty())
        profile.avatarUrl = MatrixService::instance().mxcToNullableHttpUrl(*rawAvatar);
    else
        profile.avatarUrl = getCachedAvatarUrl(id);
    return profile;
}

QList<MatrixProfile> MatrixSocialService::getGroupRoomMembers(const QString& roomId, bool includeSelf,
                                                              const QString& query)
{
    auto* client = MatrixService::instance().clientOrNull();
    const auto room = client && !roomId.trimmed().isEmpty() ? client->getRoomById(roomId.trimmed().toStdString())
                                                            : std::nullopt;
    // Reached with no client, a blank room id or a room the client does not know; the caller sees
    // an empty list in each case.
    if (!room)
        return {};
    const QString own = MatrixService::instance().userId().value_or(QString());
    QList<MatrixProfile> members;
    const auto addMember = [&](const QString& rawId, const std::optional<QString>& rawName,
                               const std::optional<QString>& rawAvatar) {
        const QString id = rawId.trimmed();
        if (id.isEmpty() || !id.startsWith(u'@') || !id.contains(u':') || (!includeSelf && id == own))
            return;
        MatrixProfile profile = colleagueProfile(id, rawName, rawAvatar);
        const bool named = !DisplayNameSanitizer::isRawOrInvalid(profile.displayName);
        if (named || profile.avatarUrl) {
            // Each field is written only when there is something to write, so a member who has a
            // name but no avatar here does not wipe an avatar cached earlier.
            CachedIdentity& cached = identityCache_[id];
            if (named)
                cached.displayName = profile.displayName;
            if (profile.avatarUrl)
                cached.avatarUrl = profile.avatarUrl;
        }
        // A repeated id replaces its earlier entry, so the last one wins. The changed position
        // does not matter, as the list is sorted below.
        members.removeIf([&id](const MatrixProfile& p) { return p.userId == id; });
        members << profile;
    };
    for (const platform::matrix::RoomMember& member : room->participants()) {
        if (member.membership == "join")
            addMember(memberId(member), nonBlank(member.displayName), nonBlank(member.avatarUrl));
    }
    // The participants may not contain the own user even though the room counts as joined; in that
    // case the entry is built from the session's own profile.
    const bool listed = std::any_of(members.begin(), members.end(), [&own](const MatrixProfile& p) { return p.userId == own; });
    if (includeSelf && !own.isEmpty() && room->membership() == "join" && !listed) {
        const auto me = MatrixService::instance().cachedCurrentUserProfile();
        addMember(own, me ? me->displayName : std::nullopt, me ? me->avatarUrl : std::nullopt);
    }
    // The filter runs after all members were added, so identityCache_ is filled for the whole room
    // whatever the query is.
    const QString q = query.trimmed().toLower();
    members.removeIf([&q](const MatrixProfile& p) { return !matchesQuery(p, q); });
    std::sort(members.begin(), members.end(), [&own](const MatrixProfile& a, const MatrixProfile& b) {
        // Puts the own user last: with a as another user and b as the own one the result is true,
        // and the other way round it is false.
        if ((a.userId == own) != (b.userId == own))
            return b.userId == own;
        return sortKey(a) < sortKey(b);
    });
    return members;
}

QList<MatrixProfile> MatrixSocialService::getKnownColleagues(bool onlyFromRoom, const std::optional<QString>& prioritizeRoomId,
                                                             const QString& query)
{
    const QString priority = prioritizeRoomId.value_or(QString()).trimmed();
    // When onlyFromRoom is set but the room id is blank, the call falls through to the wide
    // listing below.
    if (onlyFromRoom && !priority.isEmpty())
        return getGroupRoomMembers(priority, false, query);
    auto* client = MatrixService::instance().clientOrNull();
    if (!client)
        return {};
    const QString own = MatrixService::instance().userId().value_or(QString());
    const QString q = query.trimmed().toLower();
    QList<MatrixProfile> entries;
    // The rank of each id, lower first: 0 for the priority room, 1 for direct peers, friends and
    // followed users, 2 for people who merely share a joined room.
    QHash<QString, int> tiers;
    const auto addCandidate = [&](const QString& rawId, const std::optional<QString>& rawName,
                                  const std::optional<QString>& rawAvatar, int tier) {
        const QString id = rawId.trimmed();
        if (id.isEmpty() || id == own || !id.startsWith(u'@') || !id.contains(u':'))
            return;
        // Bots are hidden while nothing is being searched; with a query they are let in, so that
        // they can be found by name or id.
        if (q.isEmpty() && isSystemOrBotUser(id, rawName))
            return;
        // The lowest tier wins: somebody found in the priority room and again in a shared room
        // stays at 0.
        if (!tiers.contains(id) || tier < tiers.value(id))
            tiers.insert(id, tier);
        MatrixProfile profile = colleagueProfile(id, rawName, rawAvatar);
        const auto existing = std::find_if(entries.begin(), entries.end(), [&id](const MatrixProfile& p) { return p.userId == id; });
        if (existing == entries.end()) {
            entries << profile;
            return;
        }
        // The first entry stays unless its name is poor or the new one brings an avatar it lacks.
        // The replacement is of the whole profile: "Lan" without an avatar gives way to a later
        // entry with one, and takes that entry's name too.
        if (!DisplayNameSanitizer::isRawOrInvalid(existing->displayName) && (existing->avatarUrl || !profile.avatarUrl))
            return;
        *existing = profile;
    };
    // The priority room also offers people who are invited but have not joined yet; the shared
    // rooms offer joined members only.
    const auto addMembers = [&](const platform::matrix::Room& room, bool invitedToo, int tier) {
        for (const platform::matrix::RoomMember& member : room.participants()) {
            if (member.membership == "join" || (invitedToo && member.membership == "invite"))
                addCandidate(memberId(member), nonBlank(member.displayName), nonBlank(member.avatarUrl), tier);
        }
    };
    if (!priority.isEmpty()) {
        if (const auto room = client->getRoomById(priority.toStdString()))
            addMembers(*room, true, 0);
    }
    const std::vector<platform::matrix::Room> rooms = client->rooms();
    for (const platform::matrix::Room& room : rooms) {
        if (room.membership() != "join")
            continue;
        // The room's display name is passed as the peer's name; if it is not usable,
        // colleagueProfile falls back to the cache.
        if (const auto peer = room.directPeer(own.toStdString()); peer && !peer->empty())
            addCandidate(QString::fromStdString(*peer), nonBlank(room.displayName()), std::nullopt, 1);
    }
    for (const QString& friendId : getConnectedFriendIds())
        addCandidate(friendId, std::nullopt, std::nullopt, 1);
    for (const QString& followed : getFollowingUserIds())
        addCandidate(followed, std::nullopt, std::nullopt, 1);
    // This pass comes last, yet it still matters for people already listed, since member data can
    // supply a name or avatar the earlier sources lacked.
    for (const platform::matrix::Room& room : rooms) {
        if (room.membership() == "join")
            addMembers(room, false, 2);
    }
    entries.removeIf([&q](const MatrixProfile& p) { return !matchesQuery(p, q); });
    std::sort(entries.begin(), entries.end(), [&tiers](const MatrixProfile& a, const MatrixProfile& b) {
        const int ta = tiers.value(a.userId, 2);
        const int tb = tiers.value(b.userId, 2);
        return ta != tb ? ta < tb : sortKey(a) < sortKey(b);
    });
    return entries;
}

// Ids come out in the order found, without repeats: first the explicit ones, then full ids written
// in the text, then colleagues mentioned by name or localpart.
QStringList MatrixSocialService::resolveMentionedUserIdsFromText(const QString& text, const QStringList& explicitIds,
                                                                 const std::optional<QString>& roomId)
{
    const QString own = MatrixService::instance().userId().value_or(QString());
    QStringList result;
    const auto add = [&](const QString& id) {
        if (!id.isEmpty() && id != own && !result.contains(id))
            result << id;
    };
    for (const QString& entry : explicitIds) {
        if (entry.trimmed().startsWith(u'@') && entry.contains(u':'))
            add(entry.trimmed());
    }
    // Without an "@" there can be no mention, which spares the walk over all rooms below.
    if (text.trimmed().isEmpty() || !text.contains(u'@'))
        return result;
    static const QRegularExpression userIdPattern(QStringLiteral(R"(@[a-zA-Z0-9._=\-/]+:[a-zA-Z0-9.\-]+)"));
    // Works on the text as typed, not on the lower-cased copy, so a captured id keeps its case.
    for (auto it = userIdPattern.globalMatch(text); it.hasNext();)
        add(it.next().captured().trimmed());
    const QString lower = text.toLower();
    QList<MatrixProfile> colleagues = getKnownColleagues(false, roomId);
    // Longer names are tried first and so come earlier in the result; the stable sort keeps the
    // tier order among names of equal length.
    std::stable_sort(colleagues.begin(), colleagues.end(), [](const MatrixProfile& a, const MatrixProfile& b) {
        return a.displayName.value_or(QString()).size() > b.displayName.value_or(QString()).size();
    });
    for (const MatrixProfile& colleague : colleagues) {
        const QString id = colleague.userId.trimmed();
        if (id.isEmpty() || id == own || result.contains(id))
            continue;
        const QString name = colleague.displayName.value_or(QString()).trimmed().toLower();
        const QString localpart = extractLocalpart(id).toLower();
        // A localpart of one character is not tried, as a stray "@a" would too easily count as a
        // mention.
        if ((!name.isEmpty() && endsAtBoundary(lower, u'@' + name))
            || (localpart.size() >= 2 && endsAtBoundary(lower, u'@' + localpart)))
            result << id;
    }
    return result;
}

} // namespace tessaly::core
