#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace tessaly::core {
class PostDto;
}
namespace tessaly::platform::matrix {
struct RoomMember;
}

namespace tessaly::features::profile {

// The id as the wall compares it: percent-decoded, trimmed, lower-cased,
// without its leading "@"; a bare localpart is read as a user of
// `ownServer`. Empty for a blank id.
QString comparableUserId(const QString& id, const QString& ownServer);

// Whether two ids name the same user: the whole ids compared, never the
// localpart alone, so a namesake on another server is someone else. An empty
// first id matches nothing.
bool isUserMatch(const QString& a, const QString& b, const QString& ownServer);

// The post's author (event sender or Matrix id) or one of its mentions is
// one of `userIds`.
bool isWallPost(const core::PostDto& post, const QStringList& userIds, const QString& ownServer);

// One of the members is `userId` with membership "join"; a member without
// an id counts as "@unknown:unknown".
bool hasJoinedMember(const std::vector<platform::matrix::RoomMember>& members, const QString& userId,
                     const QString& ownServer);

// The server part of an id (after its first ":"), empty without one.
QString serverOfUserId(const QString& id);

// The name shown before the profile is known: the text before the first
// ":" without any "@", or the id unchanged when it has no ":".
QString localpartName(const QString& id);

} // namespace tessaly::features::profile
