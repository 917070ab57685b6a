#include "platform/matrix/verification_sender.h"

#include "platform/matrix/client_encryption.h"
#include "platform/matrix/matrix_api.h"

#include <QUuid>
#include <stdexcept>

namespace tessaly::platform::matrix {
namespace {

std::string newTransactionId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

} // namespace

ApiVerificationSender::ApiVerificationSender(std::shared_ptr<MatrixApi> api, QPointer<ClientEncryption> encryption)
    : api_(std::move(api))
    , encryption_(std::move(encryption))
{
}

QCoro::Task<void> ApiVerificationSender::sendToDevices(std::string userId, std::vector<std::string> deviceIds,
                                                       std::string type, Json content)
{
    std::shared_ptr<MatrixApi> api = api_;
    Json devices = Json::object();
    for (const std::string& deviceId : deviceIds)
        devices[deviceId] = content;
    Json body{{"messages", {{userId, std::move(devices)}}}};
    const std::string txnId = newTransactionId();
    co_await api->sendToDevice(type, txnId, std::move(body));
}

QCoro::Task<std::string> ApiVerificationSender::sendToRoom(std::string roomId, std::string type, Json content)
{
    std::shared_ptr<MatrixApi> api = api_;
    QPointer<ClientEncryption> encryption = encryption_;
    if (!encryption)
        throw std::runtime_error("encryption stopped before the verification message could be sent");
    // The machine keeps the relation readable outside the ciphertext.
    OutgoingRoomEvent outgoing = co_await encryption->outgoingEvent(roomId, std::move(type), std::move(content));
    const std::string txnId = newTransactionId();
    co_return co_await api->sendMessageEvent(roomId, outgoing.type, txnId, std::move(outgoing.content));
}

} // namespace tessaly::platform::matrix
