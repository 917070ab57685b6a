#pragma once

#include "core/social/actions/matrix_social_reaction_events.h"
#include "core/social/matrix_social_service.h"
#include "platform/matrix/client_encryption.h"
#include "platform/matrix/matrix_store.h"
#include "tests/core/rooms/encrypted_peer_room.h"

#include <set>

namespace tessaly::core {

// A group room, in the clear or encrypted as the parameter says, shared with a matrix-nio colleague
// who posts in it and reads back, decrypted, what our account sends there.
class SocialReactionRoomTest : public EncryptedPeerRoomTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        EncryptedPeerRoomTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        MatrixSocialService::instance().resetForNewAccount();
        room_ = roomWithPeer("lan", "Nhóm dự án", GetParam()).toStdString();
        own_ = client().userId().value_or("");
    }

    static MatrixSocialService& social() { return MatrixSocialService::instance(); }

    // An event of the peer in our room or another one, once our client holds it readable.
    QString peerSends(const char* type, const Json& content, std::string room = {})
    {
        if (room.empty())
            room = room_;
        const Json sent = peer_.run({{"command", "send_event"}, {"room_id", room}, {"type", type}, {"content", content}});
        EXPECT_TRUE(testing::ok(sent));
        const std::string id = sent.value("event_id", "");
        EXPECT_TRUE(testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced, [&] {
            auto event = client().database().event(room, id);
            if (event && event->type == "m.room.encrypted")
                event = platform::matrix::StoredEvent(client().encryption()->decrypt(room, *event));
            return event && event->type == type;
        })) << type;
        return QString::fromStdString(id);
    }

    // One more room of ours with the peer, encrypted as the first one.
    std::string secondRoomWithPeer(const char* name)
    {
        Json body = {{"name", name}, {"invite", {peerId_}}};
        if (GetParam()) {
            body["initial_state"] = Json::array(
                {{{"type", "m.room.encryption"}, {"state_key", ""}, {"content", {{"algorithm", "m.megolm.v1.aes-sha2"}}}}});
        }
        const std::string id = awaitTask(client().api()->createRoom(body));
        EXPECT_TRUE(testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced,
                                       [&] { return client().getRoomById(id).has_value(); }));
        EXPECT_TRUE(testing::ok(peer_.run({{"command", "join"}, {"room_id", id}})));
        return id;
    }

    // Waits until our client holds exactly these live reactions of ours on the target.
    void awaitOwnKeys(const QString& target, const std::set<QString>& keys)
    {
        std::set<QString> held;
        const bool reached = testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced, [&] {
            held.clear();
            for (const OwnReaction& reaction : ownLiveReactions(client(), room_, target.toStdString()))
                held.insert(reaction.key);
            return held == keys;
        });
        EXPECT_TRUE(reached) << "held " << held.size() << " keys on " << target.toStdString();
    }

    // The first `count` events of that type our account sent, as the peer read them.
    Json ownEventsReadByPeer(const char* type, int count)
    {
        const Json answer = peer_.run({{"command", "room_events"}, {"room_id", room_}, {"sender", own_}, {"type", type},
                                       {"count", count}, {"timeout", testing::kAwaitCeilingSeconds}});
        EXPECT_TRUE(testing::ok(answer));
        return answer.value("events", Json::array());
    }

    std::string room_;
    std::string own_;
};

} // namespace tessaly::core
