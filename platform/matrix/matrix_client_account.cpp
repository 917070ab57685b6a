/*
 * Passes password change and account deactivation on to MatrixApi; each coroutine holds its own
 * shared pointer, so the API survives a reset of api_ during the wait.
 */
#include "platform/matrix/matrix_client.h"

namespace tessaly::platform::matrix {

QCoro::Task<void> MatrixClient::changePassword(std::string newPassword, std::optional<Json> auth, bool logoutDevices)
{
    auto connection = api();
    co_await connection->changePassword(newPassword, std::move(auth), logoutDevices);
}

QCoro::Task<void> MatrixClient::deactivateAccount(std::optional<Json> auth, bool erase)
{
    auto connection = api();
    co_await connection->deactivateAccount(std::move(auth), erase);
}

} // namespace tessaly::platform::matrix
