/*
 * Takes a snapshot of the session when a media send starts and later compares it with the live
 * session.
 */
#include "core/rooms/media/media_send_intent.h"

#include "core/matrix/matrix_service.h"

namespace tessaly::core {

MediaSendIntent::MediaSendIntent(int generation, const platform::matrix::MatrixClient* client,
                                 std::optional<QString> userId, QString roomId)
    : generation_(generation), client_(client), userId_(std::move(userId)), roomId_(std::move(roomId))
{
}

MediaSendIntent MediaSendIntent::capture(const MatrixService& session, std::optional<QString> userId, QString roomId)
{
    return MediaSendIntent(session.sessionGeneration(), session.clientOrNull(), std::move(userId), std::move(roomId));
}

// All three must match. After a generation moves from 3 to 4, an intent captured at 3 is stale
// even for the same user; two absent user ids count as equal.
bool MediaSendIntent::isCurrent(const MatrixService& session, const std::optional<QString>& userId) const
{
    return session.sessionGeneration() == generation_ && userId == userId_ && session.clientOrNull() == client_;
}

} // namespace tessaly::core
