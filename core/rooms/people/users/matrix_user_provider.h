#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

namespace tessaly::platform::matrix {
class MatrixClient;
}

namespace tessaly::core {

class MatrixService;

// Blocking: the account's Matrix ignored users. Each call throws
// MatrixServiceError "Matrix client not initialized" without a client; the
// client library's errors pass through.
class MatrixUserProvider {
public:
    MatrixUserProvider() = default;
    explicit MatrixUserProvider(MatrixService& service) : service_(&service) {}

    QCoro::Task<void> blockUser(QString userId);
    QCoro::Task<void> unblockUser(QString userId);
    QCoro::Task<QStringList> getBlockedUsers();

    bool operator==(const MatrixUserProvider&) const = default;

private:
    platform::matrix::MatrixClient& client() const;

    MatrixService* service_ = nullptr;
};

} // namespace tessaly::core
