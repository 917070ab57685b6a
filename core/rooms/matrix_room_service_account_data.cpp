#include "core/rooms/matrix_room_service.h"

#include "core/matrix/matrix_service.h"
#include "platform/matrix/matrix_api.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_store.h"

namespace tessaly::core {

// The server echoes account data only with the next sync; the stored copy
// follows at once so that a restart before then still reads what was saved.
QCoro::Task<void> MatrixRoomService::saveOwnAccountData(std::string type, nlohmann::ordered_json content)
{
    const std::string userId = session_.userId().value_or(QString()).toStdString();
    const std::shared_ptr<platform::matrix::MatrixApi> api = client().api();
    const std::function<bool()> isCurrent = currentSessionCheck();
    co_await api->setAccountData(userId, type, content);
    if (isCurrent())
        client().database().storeAccountData(type, content);
}

} // namespace tessaly::core
