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
        const std::string peerUser = registerPeer(peerPrefix);
        const Json encryption = {
            {"type", "m.room.encryption"}, {"state_key", ""}, {"content", {{"algorithm", "m.megolm.v1.aes-sha2"}}}};
        Json body = {{"name", roomName}, {"invite", {peerId_}}};
        if (encrypted)
            body["initial_state"] = Json::array({encryption});
        body.update(creation);
        const QString roomId = QString::fromStdString(awaitTask(client().api()->createRoom(body)));
        testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced,
                           [&] { return rooms().getRoomById(roomId).has_value(); });
        const bool joined = peerLogin(peerUser)
                            && testing::ok(peer_.run({{"command", "join"}, {"room_id", roomId.toStdString()}}))
                            && peerKnowsOurDevice();
        EXPECT_TRUE(joined);
        return roomId;
    }

    // The peer's encrypted room, which we join once invited; empty when that failed.
    QString peersRoomWeJoin(const char* peerPrefix, const char* roomName)
    {
        const std::string peerUser = registerPeer(peerPrefix);
        if (!peerLogin(peerUser))
            return {};
        const Json created = peer_.run({{"command", "create_room"}, {"name", roomName},
                                        {"invite", Json::array({client().userId().value_or("")})}});
        const QString roomId = QString::fromStdString(created.value("room_id", std::string()));
        if (!testing::ok(created))
            return {};
        awaitTask(client().api()->join(roomId.toStdString()));
        const bool known = testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced,
                                              [&] { return rooms().getRoomById(roomId).has_value(); });
        return known && peerKnowsOurDevice() ? roomId : QString();
    }

    // Registers the peer's account, whose id goes to peerId_; its localpart.
    std::string registerPeer(const char* peerPrefix)
    {
        std::string peerUser = testing::uniqueLocalpart(peerPrefix);
        const std::optional<std::string> peerId =
            testing::registerDevserverAccount(server_.url(), peerUser, kPeerPassword);
        EXPECT_TRUE(peerId);
        peerId_ = peerId.value_or("");
        return peerUser;
    }

    bool peerLogin(const std::string& peerUser)
    {
        return testing::ok(peer_.run({{"command", "login"}, {"url", server_.url().toString().toStdString()},
                                      {"user", peerUser}, {"password", kPeerPassword},
                                      {"store", storeDir_.path().toStdString()}}));
    }

    // The peer shares its room keys with our device only once it lists it.
    bool peerKnowsOurDevice()
    {
        return testing::ok(peer_.run({{"command", "await_devices"}, {"user", client().userId().value_or("")},
                                      {"count", 1}, {"timeout", testing::kAwaitCeilingSeconds}}));
    }

    static constexpr const char* kPeerPassword = "pw-nio-peer";
    // The peer's user id, once the room was made.
    std::string peerId_;
    QTemporaryDir storeDir_;
    testing::E2eePeer peer_;
};

} // namespace tessaly::core
