#pragma once

#include <QSet>
#include <QString>
#include <nlohmann/json.hpp>
#include <vector>

namespace tessaly::platform::matrix {
class Room;
}

namespace tessaly::features::chat {

// One person the add-member dialog offers.
struct MemberCandidate {
    QString userId;
    QString displayName;
    QString avatarUrl;
    // Among the room's participants when the candidate was built.
    bool alreadyMember = false;
};

// Everyone met in the rooms, once each as the first room lists him, without
// the own user and people who left or were banned there; people not yet in
// the room first, then by lower-cased name.
std::vector<MemberCandidate> knownMemberCandidates(const std::vector<platform::matrix::Room>& rooms,
                                                   const QSet<QString>& roomMembers, const QString& ownUserId);
void sortMemberCandidates(std::vector<MemberCandidate>& candidates);

// The known people whose name matches the lower-cased query (accents
// ignored) or whose lower-cased id holds it.
std::vector<MemberCandidate> localMemberHits(const std::vector<MemberCandidate>& known, const QString& query);

// The user directory's answer as candidates, in the server's order, without
// the own user and the people already among the local hits.
std::vector<MemberCandidate> directoryMemberHits(const nlohmann::ordered_json& answer,
                                                 const std::vector<MemberCandidate>& localHits,
                                                 const QSet<QString>& roomMembers, const QString& ownUserId);

// A typed account as a full user id: "@name" gets ":server", a bare name
// "@" and ":server"; a full id stays.
QString typedInviteUserId(const QString& typed, const QString& serverName);
// The id's local part: the text before the first ":" without its first character.
QString typedInviteName(const QString& userId);

} // namespace tessaly::features::chat
