/*
 * Carries out blocking through the Matrix client's ignore list, converting ids between QString and
 * std::string. The client is looked up through the service on each call and not kept.
 */
#include "core/rooms/people/users/matrix_user_provider.h"

#include "core/matrix/matrix_service.h"
#include "core/matrix/matrix_service_error.h"
#include "platform/matrix/matrix_client.h"

namespace tessaly::core {

platform::matrix::MatrixClient& MatrixUserProvider::client() const
{
    // A default-constructed provider has no service, so it can be created and compared, but its
    // calls raise here.
    if (!service_)
        throw MatrixServiceError(QStringLiteral("Matrix client not initialized"));
    return service_->client();
}

QCoro::Task<void> MatrixUserProvider::blockUser(QString userId)
{
    co_await client().ignoreUser(userId.toStdString());
}

QCoro::Task<void> MatrixUserProvider::unblockUser(QString userId)
{
    co_await client().unignoreUser(userId.toStdString());
}

QCoro::Task<QStringList> MatrixUserProvider::getBlockedUsers()
{
    QStringList out;
    for (const std::string& userId : client().ignoredUsers())
        out << QString::fromStdString(userId);
    co_return out;
}

} // namespace tessaly::core
