#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <optional>

namespace tessaly::core {

class MatrixService;

// The attachment of a room event as the room service hands it out. Plain
// attachments are downloaded with the session's authentication; encrypted
// ones give nothing, since this build cannot decrypt attachments yet, and
// their ciphertext is never passed on. Absent as well when the event is
// unknown or has no attachment (the failure goes to the console). Raises
// MatrixServiceError "Matrix client not initialized" without a client.
QCoro::Task<std::optional<QByteArray>> downloadAttachmentBytes(MatrixService& session, QString roomId,
                                                               QString eventId);

} // namespace tessaly::core
