/*
 * Coroutine steps that wait for a sync to bring a room, take up an existing one-to-one room, and
 * write our m.direct account data. They take what they need from the client before the first wait,
 * as a QPointer, a shared API handle or copied strings, so the reference is not touched after a
 * suspension. Failed joins and invites are logged here, while account data errors other than
 * not-found reach the caller.
 */
#include "core/rooms/creation/room_creation_steps.h"

#include "core/utils/error_type_name.h"
#include "core/utils/debug_console.h"
#include "platform/matrix/matrix_api.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_error.h"

#include <QCoroSignal>
#include <QElapsedTimer>
#include <QPointer>
#include <algorithm>

namespace tessaly::core {

using Json = nlohmann::ordered_json;
using platform::matrix::Room;

QCoro::Task<void> awaitRoomKnown(platform::matrix::MatrixClient& client, QString roomId)
{
    QPointer<platform::matrix::MatrixClient> matrix(&client);
    QElapsedTimer waited;
    waited.start();
    // A sync wakes the loop to look again, with only the rest of the 4000 ms as the next limit:
    // after 1500 ms that is 2500. The QPointer is tested first because the client may be destroyed
    // during a wait.
    while (matrix && !matrix->getRoomById(roomId.toStdString()) && waited.elapsed() < 4000) {
        const auto left = std::chrono::milliseconds(4000 - waited.elapsed());
        co_await qCoro(matrix.data(), &platform::matrix::MatrixClient::synced, left);
    }
}

QCoro::Task<QString> joinExistingDM(platform::matrix::MatrixClient& client, Room room, QString userId)
{
    std::shared_ptr<platform::matrix::MatrixApi> api = client.api();
    const std::string roomId = room.id();
    const std::string membership = room.membership();
    if (membership == "invite" || membership == "leave") {
        try {
            co_await api->join(roomId);
        } catch (const std::exception& error) {
            debugConsole(QStringLiteral("Error joining existing DM: ") + errorText(error));
            co_return QString();
        }
    }
    const auto participants = room.participants();
    const bool present = std::any_of(participants.begin(), participants.end(), [&](const auto& member) {
        const QString id = member.userId.empty() ? QStringLiteral("@unknown:unknown") : QString::fromStdString(member.userId);
        return id == userId;
    });
    // A failed invite is only logged: our own membership already stands, so the room id is still
    // returned.
    if (!present) {
        try {
            co_await api->invite(roomId, userId.toStdString());
            debugConsole(QStringLiteral("🔄 Re-invited ") + userId + QStringLiteral(" to existing 1-1 room ")
                         + QString::fromStdString(roomId));
        } catch (const std::exception& error) {
            debugConsole(QStringLiteral("Notice checking 1-1 invite for ") + userId + QStringLiteral(": ")
                         + errorText(error));
        }
    }
    co_return QString::fromStdString(roomId);
}

QCoro::Task<void> recordDirectRoom(platform::matrix::MatrixClient& client, QString userId, QString roomId)
{
    std::shared_ptr<platform::matrix::MatrixApi> api = client.api();
    const std::string own = client.userId().value_or(std::string());
    const std::string type = "m.direct";
    Json direct = Json::object();
    // Not-found leaves the empty object, so a first entry can be made. Other errors must end the
    // step, since writing after them would replace the whole stored map with this one entry.
    try {
        direct = co_await api->accountData(own, type);
    } catch (const platform::matrix::MatrixError& error) {
        if (!platform::matrix::isNotFound(error))
            throw;
    }
    if (!direct.is_object())
        direct = Json::object();
    Json& rooms = direct[userId.toStdString()];
    if (!rooms.is_array())
        rooms = Json::array();
    if (std::find(rooms.begin(), rooms.end(), Json(roomId.toStdString())) == rooms.end())
        rooms.push_back(roomId.toStdString());
    co_await api->setAccountData(own, type, std::move(direct));
}

} // namespace tessaly::core
