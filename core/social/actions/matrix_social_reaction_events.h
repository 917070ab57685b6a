#pragma once

#include <QCoroTask>
#include <QString>

#include <exception>
#include <string>
#include <vector>

namespace tessaly::platform::matrix {
class MatrixClient;
}

namespace tessaly::core {

// The redaction's id. Fails with the library's error.
QCoro::Task<std::string> redactSocialEvent(platform::matrix::MatrixClient* client, std::string roomId,
                                           std::string eventId, std::string reason);
// A failed redaction of the item ("bài viết", "bình luận") as the social error the user reads:
// the homeserver's refusal by its code and message, any other failure as a network error.
[[noreturn]] void throwRedactionRefusal(const std::exception_ptr& error, const QString& item);

// One of the user's reactions as the client holds it.
struct OwnReaction {
    std::string eventId;
    QString key;
};

// The user's reactions on the target among the room's stored events, not redacted, newest first;
// an encrypted one is read with the keys the client holds.
std::vector<OwnReaction> ownLiveReactions(platform::matrix::MatrixClient& client, const std::string& roomId,
                                          const std::string& targetId);

} // namespace tessaly::core
