#include "platform/matrix/matrix_api.h"

namespace tessaly::platform::matrix {

QCoro::Task<void> MatrixApi::changePassword(const std::string& newPassword, std::optional<Json> auth,
                                            bool logoutDevices)
{
    Json body = Json::object();
    if (auth)
        body["auth"] = std::move(*auth);
    body["logout_devices"] = logoutDevices;
    body["new_password"] = newPassword;
    return callVoid("POST", endpoint("account", "password"), std::move(body));
}

QCoro::Task<void> MatrixApi::deactivateAccount(std::optional<Json> auth, bool erase)
{
    Json body = Json::object();
    if (auth)
        body["auth"] = std::move(*auth);
    body["erase"] = erase;
    return callVoid("POST", endpoint("account", "deactivate"), std::move(body));
}

} // namespace tessaly::platform::matrix
