#pragma once

#include <QCoroTask>
#include <QPointer>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace tessaly::platform::matrix {

class ClientEncryption;
class MatrixApi;

// Where the verification manager's messages go out; tests put a fake here.
class VerificationSender {
public:
    virtual ~VerificationSender() = default;
    virtual QCoro::Task<void> sendToDevices(std::string userId, std::vector<std::string> deviceIds,
                                            std::string type, nlohmann::ordered_json content) = 0;
    // Returns the event id.
    virtual QCoro::Task<std::string> sendToRoom(std::string roomId, std::string type,
                                                nlohmann::ordered_json content) = 0;
};

// To-device messages in the clear, as verification messages may travel;
// room events encrypted when the room is.
class ApiVerificationSender : public VerificationSender {
public:
    ApiVerificationSender(std::shared_ptr<MatrixApi> api, QPointer<ClientEncryption> encryption);

    QCoro::Task<void> sendToDevices(std::string userId, std::vector<std::string> deviceIds, std::string type,
                                    nlohmann::ordered_json content) override;
    QCoro::Task<std::string> sendToRoom(std::string roomId, std::string type,
                                        nlohmann::ordered_json content) override;

private:
    std::shared_ptr<MatrixApi> api_;
    QPointer<ClientEncryption> encryption_;
};

} // namespace tessaly::platform::matrix
