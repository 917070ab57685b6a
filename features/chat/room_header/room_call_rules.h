#pragma once

#include <QString>
#include <optional>

namespace tessaly::platform::matrix {
class Room;
}

namespace tessaly::features::chat {

// A text that names one Matrix user: "@localpart:server", never the
// placeholder of a member without id.
bool isCallableUserId(const QString& userId);

// Whom a call, the profile or the personal wall of a room aims at: the
// account's m.direct partner of a one-to-one room while that user is a
// member, else the first other joined or invited member. None when the room
// has no such member: the room id is never taken for a user.
std::optional<QString> roomCalleeUserId(const platform::matrix::Room& room, const QString& ownUserId, bool isDirect);

// Which way a call button goes.
enum class CallRoute {
    refusedUnavailable, // the peer's account is not active
    kindUnknown,        // the room list has not described the room yet
    group,              // the meeting-link dialog
    direct,             // a call to the callee
    noCallee,           // a direct room without another member
};

struct CallButtonFacts {
    bool kindKnown = false;
    bool isGroup = false;
    bool peerUnavailable = false;
    std::optional<QString> callee;
};

CallRoute routeCallButton(const CallButtonFacts& facts);
// The snackbar text of a refused route; empty for group and direct.
QString callRefusalText(CallRoute route, bool video);

} // namespace tessaly::features::chat
