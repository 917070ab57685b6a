#pragma once

#include "core/face/face_directory_backend.h"
#include "core/face/face_templates.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <nlohmann/json.hpp>

#include <optional>
#include <set>
#include <vector>

namespace tessaly::platform::matrix {
class MatrixClient;
class MatrixError;
class Room;
} // namespace tessaly::platform::matrix

namespace tessaly::core {

inline constexpr const char* kFaceDirectoryAliasLocalpart = "veska_face_directory_v2";
inline constexpr const char* kFaceConsentMetaType = "im.veska.face_consent_meta";

// Every Matrix operation on the homeserver's face directory room, over the
// signed-in client. Nothing goes into a room before it proved to be the
// encrypted, unfederated directory room.
class MatrixFaceDirectoryBackend final : public FaceDirectoryBackend {
public:
    explicit MatrixFaceDirectoryBackend(platform::matrix::MatrixClient* client);

    // "#veska_face_directory_v2:" and the server of the signed-in user; none without one.
    std::optional<QString> directoryAlias() const;

    // Joins the room under the alias, or creates it, and returns its id once
    // it checked out; a room that does not is left.
    QCoro::Task<QString> joinOrCreate() override;
    std::optional<QString> joinedRoomId() const override;
    QCoro::Task<std::set<QString>> joinedMembers(QString roomId) override;
    QCoro::Task<std::vector<FaceDirectoryEvent>> loadEvents(QString roomId) override;
    QCoro::Task<std::optional<QString>> send(QString roomId, QString type, nlohmann::ordered_json content) override;
    // A rate limit is waited out a few times; a lost membership joins again
    // and tries once more, quietly.
    QCoro::Task<void> redact(QString roomId, QString eventId) override;
    QCoro::Task<void> leave(QString roomId) override;

    // The consent record as the last sync brought it; no request.
    std::optional<nlohmann::ordered_json> getAccountConsentMeta() const override;
    // A failure is logged and gives false.
    QCoro::Task<bool> setAccountConsentMeta(nlohmann::ordered_json record) override;

    // Of the directory type, closed to other servers and encrypted with Megolm.
    static bool isTrustedDirectoryRoom(const platform::matrix::Room& room);

private:
    // M_FORBIDDEN or "not in room": the membership was lost, and the room is public.
    static bool isLostMembership(const platform::matrix::MatrixError& error);
    QCoro::Task<std::string> create(std::string alias);
    QCoro::Task<void> awaitJoined(std::string roomId);
    QCoro::Task<std::optional<platform::matrix::Room>> awaitTrusted(platform::matrix::Room room);
    // After a refusal that means the membership was lost.
    QCoro::Task<void> rejoinQuietly(std::string roomId);
    // Leaves the room and raises the security refusal.
    QCoro::Task<void> refuseRoom(std::string roomId);

    QPointer<platform::matrix::MatrixClient> client_;
};

} // namespace tessaly::core
