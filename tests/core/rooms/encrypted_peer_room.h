#pragma once

#include "tests/core/rooms/room_service_fixture.h"
#include "tests/platform/matrix/devserver_client.h"
#include "tests/platform/matrix/e2ee_peer_process.h"
#include "tests/support/await_ceiling.h"

#include <QTemporaryDir>

namespace tessaly::core {

// The room service beside an encrypting peer (matrix-nio unless told) of its own key store.
class EncryptedPeerRoomTest : public RoomServiceDevserverTest {
protected:
    explicit EncryptedPeerRoomTest(testing::PeerProgram program = testing::PeerProgram::nio) : peer_(program) {}

    // Our encrypted room, joined by the peer once our device is known to it;
    // `creation` adds to the room's creation body.
    QString encryptedRoomWithPeer(const char* peerPrefix, const char* roomName, const Json& creation = Json::object())
    {
        return roomWithPeer(peerPrefix, roomName, true, creation);
    }

    // The same, encrypted or in the clear.
    QString roomWithPeer(const char* peerPrefix, const char* roomName, bool encrypted,
                         const Json& creation = Json::object())
    {
        const std::string peerUser = testing::uniqueLocalpart(peerPrefix);
        const std::optional<std::string> peerId =
            testing::registerDevserverAccount(server_.url(), peerUser, kPeerPassword);
        EXPECT_TRUE(peerId);
        peerId_ = peerId.value_or("");
        const Json encryption = {
            {"type", "m.room.encryption"}, {"state_key", ""}, {"content", {{"algorithm", "m.megolm.v1.aes-sha2"}}}};
        Json body = {{"name", roomName}, {"invite", {peerId.value_or("")}}};
        if (encrypted)
            body["initial_state"] = Json::array({encryption});
        body.update(creation);
        const QString roomId = QString::fromStdString(awaitTask(client().api()->createRoom(body)));
        testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced,
                           [&] { return rooms().getRoomById(roomId).has_value(); });
        const std::string store = storeDir_.path().toStdString();
        const bool joined =
            testing::ok(peer_.run({{"command", "login"}, {"url", server_.url().toString().toStdString()},
                                   {"user", peerUser}, {"password", kPeerPassword}, {"store", store}}))
            && testing::ok(peer_.run({{"command", "join"}, {"room_id", roomId.toStdString()}}))
            && testing::ok(peer_.run({{"command", "await_devices"}, {"user", client().userId().value_or("")},
                                      {"count", 1}, {"timeout", testing::kAwaitCeilingSeconds}}));
        EXPECT_TRUE(joined);
        return roomId;
    }

    static constexpr const char* kPeerPassword = "pw-nio-peer";
    // The peer's user id, once the room was made.
    std::string peerId_;
    QTemporaryDir storeDir_;
    testing::E2eePeer peer_;
};

} // namespace tessaly::core
