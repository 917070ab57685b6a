/*
 * Adds a second account to the signed-in room service, so that a test can have someone else join a
 * room and reply in its threads through the same server. A test first calls joinedPeer with a room
 * the signed-in user may invite to, then passes the returned API to sendsInThread. The helpers
 * block until the server has answered, so what they did is done when they return.
 */
#pragma once

#include "platform/http/http_client.h"
#include "platform/state/provider_container.h"
#include "tests/core/rooms/room_service_fixture.h"

namespace tessaly::features::chat {

using tessaly::testing::eventually;

// The signed-in room service with Binh, a peer talking to the server directly.
class ThreadPeerDevserverTest : public core::RoomServiceDevserverTest {
protected:
    explicit ThreadPeerDevserverTest(const QStringList& devserverFlags = {})
        : core::RoomServiceDevserverTest(devserverFlags)
    {
    }

    // Binh, joined to the room, talking to the server directly.
    platform::matrix::MatrixApi& joinedPeer(const QString& roomId)
    {
        // Registration takes two requests: the first, without auth, is expected to come back with
        // a challenge, and its session id goes into the second together with the dummy step.
        const nlohmann::ordered_json body{{"username", tessaly::testing::uniqueLocalpart("binh")},
                                          {"password", "pw-binh-123"}};
        const auto first = tessaly::testing::awaitTask(binh_.registerAccount(body));
        nlohmann::ordered_json withAuth = body;
        withAuth["auth"] = {{"type", "m.login.dummy"}, {"session", first.auth->session.value_or("")}};
        const platform::matrix::LoginResult session = *tessaly::testing::awaitTask(binh_.registerAccount(withAuth)).session;
        binh_.setAccessToken(session.accessToken);
        binhId_ = QString::fromStdString(session.userId);
        // The invite comes from the signed-in user and must precede the join, which the peer makes
        // with the token set above.
        tessaly::testing::awaitTask(client().api()->invite(roomId.toStdString(), session.userId));
        tessaly::testing::awaitTask(binh_.join(roomId.toStdString()));
        return binh_;
    }

    static std::string sendsInThread(platform::matrix::MatrixApi& api, const QString& roomId, const QString& rootId,
                                     const std::string& text)
    {
        static int sent = 0;
        const std::string root = rootId.toStdString();
        const nlohmann::ordered_json content{{"msgtype", "m.text"},
                                             {"body", text},
                                             {"m.relates_to",
                                              {{"rel_type", "m.thread"},
                                               {"event_id", root},
                                               {"is_falling_back", true},
                                               {"m.in_reply_to", {{"event_id", root}}}}}};
        const std::string type = "m.room.message";
        // The counter is shared by all tests of the process, so two sends never reuse a
        // transaction id: the first is "thread-1", the next "thread-2".
        const std::string txn = "thread-" + std::to_string(++sent);
        return tessaly::testing::awaitTask(api.sendMessageEvent(roomId.toStdString(), type, txn, content));
    }

    platform::http::HttpClient http_;
    // Initialized from http_ and the base class's server_, so it must stay declared after http_.
    platform::matrix::MatrixApi binh_{http_, server_.url()};
    QString binhId_;
    platform::ProviderContainer providers_;
};

} // namespace tessaly::features::chat
