/*
 * Decides from a room's state and summary whether it is a space or a direct chat, who the other
 * person is, and what a group is called. The peer search tries sources in a fixed order and takes
 * the first usable id, falling back on the direct chat test only for its last attempt. That test
 * combines the member counts, the library's own answer and signs of a group. The own user id is
 * trimmed once in the public functions, and the helpers compare against that form.
 */
#include "core/rooms/list/direct_chats.h"

#include "core/rooms/list/room_state_text.h"
#include "core/utils/display_name_sanitizer.h"
#include "platform/matrix/room.h"

#include <QStringList>

namespace tessaly::core {
namespace {

using platform::matrix::Room;

bool hasState(const Room& room, const char* type)
{
    return room.state(type).has_value();
}

// A name alone is no sign: it counts only if it isn't a bare room id and the room also has a
// history visibility or join rules event. A topic counts unless it is the social feed marker; an
// alias or the public join rule is enough by itself.
bool readGroupSigns(const Room& room)
{
    if (roomStateText(room, "im.veska.room_type", "type") == QStringLiteral("group"))
        return true;
    const QString name = roomStateText(room, "m.room.name", "name").trimmed();
    if (!name.isEmpty() && !name.startsWith('!')
        && (hasState(room, "m.room.history_visibility") || hasState(room, "m.room.join_rules")))
        return true;
    const QString topic = roomStateText(room, "m.room.topic", "topic").trimmed();
    if (!topic.isEmpty() && topic != QStringLiteral("im.veska.social.feed"))
        return true;
    return !QString::fromStdString(room.canonicalAlias()).trimmed().isEmpty() || room.joinRule() == "public";
}

// State that can't be read counts as no sign, so a failure here leaves isDirectChatRoom free to
// decide by the single hero.
bool hasGroupSign(const Room& room)
{
    try {
        return readGroupSigns(room);
    } catch (const std::exception&) {
        return false;
    }
}

// An exception becomes "no peer", which lets the callers go on to their other sources.
std::optional<QString> libraryPeer(const Room& room, const QString& ownUserId)
{
    try {
        const auto peer = room.directPeer(ownUserId.toStdString());
        return peer ? std::optional<QString>(QString::fromStdString(*peer)) : std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// A usable id other than our own, trimmed.
std::optional<QString> otherUsable(const std::optional<QString>& candidate, const QString& ownUserId)
{
    if (!isUsablePeerUserId(candidate))
        return std::nullopt;
    const QString id = candidate->trimmed();
    return id == ownUserId ? std::nullopt : std::optional<QString>(id);
}

// In an invited room the own member event was sent by whoever invited us, so its sender is the
// peer.
std::optional<QString> inviter(const Room& room, const QString& ownUserId)
{
    if (room.membership() != "invite")
        return std::nullopt;
    const auto own = room.memberState(ownUserId.toStdString());
    return own ? otherUsable(QString::fromStdString(own->sender), ownUserId) : std::nullopt;
}

std::optional<QString> firstOtherHero(const Room& room, const QString& ownUserId)
{
    // value_or returns a copy here, which the loop keeps alive; a reference into the temporary
    // summary would dangle.
    for (const std::string& hero : room.summary().heroes.value_or(std::vector<std::string>()))
        if (const auto id = otherUsable(QString::fromStdString(hero), ownUserId))
            return id;
    return std::nullopt;
}

// Looks at the first member other than ourselves and stops there, even if that id turns out
// unusable. firstOtherMember differs in that it skips unusable ids and reads on.
std::optional<QString> firstOtherParticipant(const Room& room, const QString& ownUserId)
{
    for (const auto& member : room.members()) {
        const QString id = member.userId.empty() ? QStringLiteral("@unknown:unknown") : QString::fromStdString(member.userId);
        if (id != ownUserId)
            return otherUsable(id, ownUserId);
    }
    return std::nullopt;
}

std::optional<QString> firstOtherMember(const Room& room, const QString& ownUserId)
{
    try {
        for (const auto& member : room.members())
            if (const auto id = otherUsable(QString::fromStdString(member.userId), ownUserId))
                return id;
    } catch (const std::exception&) {
        // An unreadable member list names no peer.
    }
    return std::nullopt;
}

} // namespace

bool isSpaceRoom(const Room& room)
{
    return roomStateText(room, "m.room.create", "type") == QStringLiteral("m.space");
}

// Groups created here are ruled out before the library is asked, so its answer can't turn them
// into direct chats.
bool isDirectChatRoom(const Room& room, const QSet<QString>& createdGroupRoomIds, const std::optional<QString>& ownUserId)
{
    if (isSpaceRoom(room))
        return false;
    if (createdGroupRoomIds.contains(QString::fromStdString(room.id())))
        return false;
    const QString own = ownUserId.value_or(QString()).trimmed();
    const auto summary = room.summary();
    // Without counts the size of the room is unknown, so only the library's answer is taken and
    // the hero guess below is not tried.
    if (!summary.joinedMemberCount && !summary.invitedMemberCount)
        return libraryPeer(room, own).has_value();
    // Invited members count too: one joined and one invited make 2 and pass, two joined and one
    // invited make 3 and are a group even if the library names a peer.
    if (summary.joinedMemberCount.value_or(0) + summary.invitedMemberCount.value_or(0) > 2)
        return false;
    if (libraryPeer(room, own))
        return true;
    return !hasGroupSign(room) && summary.heroes && summary.heroes->size() == 1;
}

// Tests the trimmed text but doesn't return it, so a caller must trim the id before using it. A
// missing id and a lone "@" both fail.
bool isUsablePeerUserId(const std::optional<QString>& userId)
{
    const QString id = userId.value_or(QString()).trimmed();
    return id.startsWith('@') && id.size() > 1;
}

std::optional<QString> getOtherUserIdInRoom(const Room& room, const std::optional<QString>& ownUserId,
                                            const QSet<QString>& createdGroupRoomIds)
{
    // Without an own id this is empty, and then no candidate is excluded as being ourselves.
    const QString own = ownUserId.value_or(QString()).trimmed();
    if (auto peer = otherUsable(libraryPeer(room, own), own))
        return peer;
    if (auto peer = inviter(room, own))
        return peer;
    if (auto peer = firstOtherHero(room, own))
        return peer;
    if (auto peer = firstOtherParticipant(room, own))
        return peer;
    if (isDirectChatRoom(room, createdGroupRoomIds, own))
        return firstOtherMember(room, own);
    return std::nullopt;
}

QString groupRoomDisplayName(const Room& room, const std::optional<QString>& ownUserId)
{
    const QString name = QString::fromStdString(room.name()).trimmed();
    if (!name.isEmpty() && !name.startsWith('!'))
        return name;
    const QString alias = QString::fromStdString(room.canonicalAlias()).trimmed();
    // "#team:example.org" gives "team": the first character is dropped and the text up to the
    // colon kept. An empty alias gives an empty part and falls through to the heroes.
    if (const QString local = alias.mid(1).section(':', 0, 0); !local.isEmpty())
        return local;
    const QString own = ownUserId.value_or(QString()).trimmed();
    QStringList names;
    for (const std::string& hero : room.summary().heroes.value_or(std::vector<std::string>())) {
        if (hero.empty() || QString::fromStdString(hero) == own)
            continue;
        const QString shown = QString::fromStdString(room.memberDisplayName(hero));
        if (!DisplayNameSanitizer::isRawOrInvalid(shown))
            names << shown;
    }
    // Empty when no hero has a presentable name, so the caller has to be ready for a group without
    // one.
    return names.join(QStringLiteral(", "));
}

} // namespace tessaly::core
