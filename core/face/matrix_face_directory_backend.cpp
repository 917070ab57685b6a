/*
 * Finds or creates the face directory room on the user's own server and sends events to it.
 * joinOrCreate resolves the alias, joins or creates the room, then waits for the membership and
 * the room state to reach the client; a room that does not meet the requirements is left through
 * refuseRoom, which throws. send looks the room up and checks it again before its first attempt.
 * The methods are coroutines and hold the client in a QPointer, which turns null if the client is
 * destroyed while they are suspended.
 */
#include "core/face/matrix_face_directory_backend.h"

#include "core/social/rooms/matrix_social_room_events.h"
#include "core/social/rooms/matrix_social_room_send.h"
#include "core/matrix/room_push_rule_state.h"
#include "core/rooms/face_directory_room.h"
#include "core/face/face_directory_exception.h"
#include "core/utils/debug_console.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_error.h"
#include "platform/matrix/matrix_ids.h"
#include "platform/matrix/room.h"

#include <QCoroTimer>
#include <QElapsedTimer>

#include <chrono>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;
using platform::matrix::MatrixError;
using platform::matrix::Room;

constexpr const char* kDirectoryRoomType = "im.veska.face_directory";
constexpr const char* kMegolm = "m.megolm.v1.aes-sha2";
constexpr std::chrono::milliseconds kJoinWait{15000};
constexpr std::chrono::milliseconds kStatePause{500};
// At most four pauses of 500 ms, so the room state gets about two seconds to arrive.
constexpr int kStateChecks = 4;

const QString kNotSignedIn = QStringLiteral("Chưa đăng nhập.");
const QString kNotEntered = QStringLiteral("Không vào được phòng Danh bạ khuôn mặt.");
const QString kNotSecure = QStringLiteral("Phòng Danh bạ khuôn mặt không đạt yêu cầu bảo mật (không mã hoá hoặc "
                                          "sai loại). Đã dừng, không gửi dữ liệu. Hãy báo quản trị viên.");
const QString kUnknownRoom = QStringLiteral("Chưa vào phòng Danh bạ.");
const QString kUnencrypted = QStringLiteral("Phòng Danh bạ không mã hoá — đã chặn gửi.");

bool joined(const std::optional<Room>& room)
{
    return room && room->membership() == "join";
}

// Empty when the event is missing, its content is not an object or the algorithm is not a string,
// so callers can read an empty result as not encrypted.
std::string encryptionAlgorithm(const Room& room)
{
    const auto encryption = room.state("m.room.encryption");
    const Json algorithm = encryption && encryption->content.is_object() ? encryption->content.value("algorithm", Json())
                                                                          : Json();
    return algorithm.is_string() ? algorithm.get<std::string>() : std::string();
}

// The alias here is the local part alone, since the server adds its own name. Private visibility
// keeps the room out of the public room list, while the public join rule lets users of the server
// enter without an invitation.
Json creationRequest(const std::string& alias)
{
    const auto state = [](const char* type, Json content) {
        return Json{{"type", type}, {"state_key", ""}, {"content", std::move(content)}};
    };
    Json body = Json::object();
    body["preset"] = "public_chat";
    body["visibility"] = "private";
    body["name"] = "Danh bạ khuôn mặt (đã đồng ý) v2";
    body["topic"] = "Phòng hệ thống của chức năng Gợi ý gắn thẻ. Chỉ chứa mẫu khuôn mặt đã mã hoá đầu-cuối của "
                    "nhân viên tự nguyện bật chức năng.";
    body["room_alias_name"] = alias;
    // isTrustedDirectoryRoom asks for the same m.federate value. The create event cannot be
    // changed later, so a room made without it would never pass.
    body["creation_content"] = Json{{"type", kDirectoryRoomType}, {"m.federate", false}};
    // Encryption belongs to the initial state, so it is on before the first event is sent. With
    // history visible to joined members only, newcomers cannot read templates sent before they
    // came.
    body["initial_state"] = Json::array({
        state("m.room.encryption", {{"algorithm", kMegolm}}),
        state("m.room.join_rules", {{"join_rule", "public"}}),
        state("m.room.history_visibility", {{"history_visibility", "joined"}}),
        state("m.room.guest_access", {{"guest_access", "forbidden"}}),
    });
    return body;
}

} // namespace

MatrixFaceDirectoryBackend::MatrixFaceDirectoryBackend(platform::matrix::MatrixClient* client) : client_(client) {}

// The server name is all that follows the first colon of the user id, so a port stays part of it:
// @an:server:8448 gives server:8448. None without a client or a valid id.
std::optional<QString> MatrixFaceDirectoryBackend::directoryAlias() const
{
    const std::string userId = client_ ? client_->userId().value_or(std::string()) : std::string();
    const std::size_t colon = userId.find(':');
    if (!platform::matrix::isValidUserId(userId) || colon == std::string::npos || colon + 1 == userId.size())
        return std::nullopt;
    return QStringLiteral("#%1:%2").arg(QString::fromLatin1(kFaceDirectoryAliasLocalpart), QString::fromStdString(userId.substr(colon + 1)));
}

bool MatrixFaceDirectoryBackend::isTrustedDirectoryRoom(const Room& room)
{
    if (!isFaceDirectoryRoom(room) || encryptionAlgorithm(room) != kMegolm)
        return false;
    const auto create = room.state("m.room.create");
    // The flag must be present and false: a missing key reads as null and fails, in line with
    // Matrix, where rooms federate by default.
    return create->content.value("m.federate", Json()) == false;
}

QCoro::Task<QString> MatrixFaceDirectoryBackend::joinOrCreate()
{
    const std::optional<QString> alias = directoryAlias();
    if (!alias)
        throw FaceDirectoryException(kNotSignedIn);
    QPointer<platform::matrix::MatrixClient> client = client_;
    std::string roomId;
    try {
        const Json resolved = co_await client->api()->resolveRoomAlias(alias->toStdString());
        roomId = resolved.value("room_id", std::string());
    } catch (const MatrixError& error) {
        // Only this code means that no room exists yet. Other errors, such as a failed connection,
        // must not lead to creating one.
        if (error.errcode() != "M_NOT_FOUND")
            throw;
    }
    if (!roomId.empty()) {
        // A failed join is not final here, as the user may already be a member; the membership
        // test further down decides.
        try {
            co_await client->api()->join(roomId);
        } catch (const std::exception& error) {
            debugConsole(QStringLiteral("ℹ️ FaceDirectoryBackend.joinOrCreate join note: %1").arg(error.what()));
        }
    } else {
        roomId = co_await create(alias->toStdString());
    }
    co_await awaitJoined(roomId);
    // A room we were refused (a ban) is known as left: it was not entered either.
    std::optional<Room> room = client ? client->getRoomById(roomId) : std::nullopt;
    if (!joined(room))
        throw FaceDirectoryException(kNotEntered);
    // refuseRoom ends in an exception, so nothing below runs for a refused room.
    if (!co_await awaitTrusted(*room))
        co_await refuseRoom(roomId);
    // Muting the room is an extra: if it fails, the room has still been entered and its id is
    // returned.
    try {
        co_await applyRoomPushRuleState(*client->api(), roomId, RoomPushRuleState::dontNotify);
    } catch (const std::exception&) {
    }
    co_return QString::fromStdString(roomId);
}

// Creates the room, or joins the existing one if the alias was taken after the caller's lookup.
// The parameter is the full alias needed for resolving, while the creation request gets the local
// part.
QCoro::Task<std::string> MatrixFaceDirectoryBackend::create(std::string alias)
{
    QPointer<platform::matrix::MatrixClient> client = client_;
    // co_await is not allowed inside a catch handler, so the error is kept and the second lookup
    // runs after the handler.
    std::exception_ptr refusal;
    try {
        co_return co_await client->api()->createRoom(creationRequest(kFaceDirectoryAliasLocalpart));
    } catch (const MatrixError& error) {
        if (error.errcode() != "M_ROOM_IN_USE")
            throw;
        refusal = std::current_exception();
    }
    // Another device made the room meanwhile: ours is theirs.
    std::string roomId;
    try {
        roomId = (co_await client->api()->resolveRoomAlias(alias)).value("room_id", std::string());
    } catch (const std::exception&) {
    }
    // If the lookup fails too, the caller gets the server's original refusal.
    if (roomId.empty())
        std::rethrow_exception(refusal);
    co_await client->api()->join(roomId);
    co_return roomId;
}

// Waits sync by sync until the client lists the room as joined, for 15 seconds in all: each wait
// gets what is left, so 4 seconds used leave 11. A timeout returns normally, so the caller has to
// test the membership itself.
QCoro::Task<void> MatrixFaceDirectoryBackend::awaitJoined(std::string roomId)
{
    QPointer<platform::matrix::MatrixClient> client = client_;
    QElapsedTimer waited;
    waited.start();
    while (client && !joined(client->getRoomById(roomId)) && waited.elapsed() < kJoinWait.count())
        co_await nextSyncWithin(client.data(), kJoinWait - std::chrono::milliseconds(waited.elapsed()));
}

// Fetches the room again after each pause and keeps the last known one if the client does not
// return it. None means that the state did not fit in time or that the client is gone.
QCoro::Task<std::optional<Room>> MatrixFaceDirectoryBackend::awaitTrusted(Room room)
{
    QPointer<platform::matrix::MatrixClient> client = client_;
    std::optional<Room> current(room);
    // The room's state may still be on its way with the next syncs.
    for (int check = 0; check < kStateChecks && !isTrustedDirectoryRoom(*current); ++check) {
        co_await QCoro::sleepFor(kStatePause);
        if (!client)
            co_return std::nullopt;
        if (std::optional<Room> again = client->getRoomById(room.id()))
            current.emplace(*again);
    }
    // Needed after the loop as well, since the last pause may have brought the missing state.
    if (!isTrustedDirectoryRoom(*current))
        co_return std::nullopt;
    co_return current;
}

// Leaves first, so the user does not remain a member of a room that was turned down. Callers rely
// on this never returning normally.
QCoro::Task<void> MatrixFaceDirectoryBackend::refuseRoom(std::string roomId)
{
    co_await leave(QString::fromStdString(roomId));
    throw FaceDirectoryException(kNotSecure);
}

QCoro::Task<std::optional<QString>> MatrixFaceDirectoryBackend::send(QString roomId, QString type, Json content)
{
    QPointer<platform::matrix::MatrixClient> client = client_;
    const std::string id = roomId.toStdString();
    const std::optional<Room> room = client ? client->getRoomById(id) : std::nullopt;
    if (!room)
        throw FaceDirectoryException(kUnknownRoom);
    // An unencrypted room stops the send but is not left; an encrypted one that fails the wider
    // check below is.
    if (encryptionAlgorithm(*room).empty())
        throw FaceDirectoryException(kUnencrypted);
    if (!isTrustedDirectoryRoom(*room))
        co_await refuseRoom(id);
    std::string eventId;
    bool lost = false;
    try {
        // The content is not moved here, because the second attempt may need it again.
        eventId = co_await sendSocialRoomEvent(client.data(), id, type.toStdString(), content);
    } catch (const MatrixError& error) {
        // Only a lost membership earns another attempt, after one new join; an error from that
        // attempt goes to the caller.
        if (!isLostMembership(error))
            throw;
        lost = true;
    }
    if (lost) {
        co_await client->api()->join(id);
        eventId = co_await sendSocialRoomEvent(client.data(), id, type.toStdString(), std::move(content));
    }
    co_return eventId.empty() ? std::nullopt : std::optional<QString>(QString::fromStdString(eventId));
}

} // namespace tessaly::core
