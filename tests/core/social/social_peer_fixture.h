#pragma once

#include "core/social/matrix_social_service.h"
#include "tests/core/social/social_devserver_fixture.h"
#include "tests/core/social/social_peer_plays.h"

namespace tessaly::core {

using testing::kPeerPassword;

// Our social rooms and a group chat, with a matrix-nio colleague who posts in them.
class SocialPeerDevserverTest : public SocialDevserverTest {
protected:
    void SetUp() override
    {
        SocialDevserverTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        own = QString::fromStdString(*client().userId());
        peerLocalpart = QString::fromStdString(testing::uniqueLocalpart("lan"));
        peerId = testing::registerPeerAccount(server_.url().toString(), peerLocalpart, kPeerPassword);
        ASSERT_FALSE(peerId.isEmpty());
    }

    // A room of ours the peer is invited to; known to our client once a sync brought it.
    QString createRoom(const char* name, Json extra = Json::object(), QStringList invitees = {})
    {
        invitees << peerId;
        Json body = {{"name", name}, {"invite", Json::array()}};
        for (const QString& invitee : invitees)
            body["invite"].push_back(invitee.toStdString());
        body.update(extra);
        const QString roomId = QString::fromStdString(awaitTask(client().api()->createRoom(body)));
        EXPECT_TRUE(testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced,
                                       [&] { return client().getRoomById(roomId.toStdString()).has_value(); }));
        return roomId;
    }

    // The peer joins the rooms and plays the plan; the ids its steps got.
    QStringList peerPlays(const QStringList& rooms, const Json& plan) const { return playAs(peerLocalpart, rooms, plan); }
    QStringList playAs(const QString& localpart, const QStringList& rooms, const Json& plan) const
    {
        return testing::playSocialPeer(server_.url().toString(), localpart, rooms, plan);
    }

    QString own;
    QString peerLocalpart;
    QString peerId;
};

} // namespace tessaly::core
