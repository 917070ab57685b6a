#include "features/auth/logic/password_reset_client.h"

#include "core/matrix/matrix_service.h"
#include "core/matrix/matrix_service_error.h"
#include "platform/matrix/matrix_client.h"

namespace tessaly::features::auth {

platform::matrix::MatrixClient& passwordResetClient()
{
    auto& client = core::MatrixService::instance().client();
    if (client.homeserver().isEmpty())
        throw core::MatrixServiceError(QStringLiteral("Matrix client has no homeserver"));
    return client;
}

} // namespace tessaly::features::auth
