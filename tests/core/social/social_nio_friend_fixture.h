/*
 * Adds a second account, driven by a matrix-nio process, to the social actions fixture, so that
 * tests can check encrypted exchange with an independent client. Set-up registers the account, and
 * a test then calls the join helper with a room before the friend can take part in it.
 */
#pragma once

#include "tests/core/social/social_actions_fixture.h"
#include "tests/platform/matrix/e2ee_peer_process.h"
#include "tests/support/await_ceiling.h"

#include <QTemporaryDir>

namespace tessaly::core {

// A friend reading and writing our friends timeline with matrix-nio's own end-to-end encryption.
class SocialNioFriendTest : public SocialActionsDevserverTest {
protected:
    void SetUp() override
    {
        SocialActionsDevserverTest::SetUp();
        // A skip or fatal failure in the base set-up only returns from that function, so it has to
        // be checked here before the server is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        if (const auto missing = testing::peerUnavailable(testing::PeerProgram::nio))
            GTEST_SKIP() << *missing;
        friendLocalpart_ = QString::fromStdString(testing::uniqueLocalpart("thu"));
        friendId_ = testing::registerPeerAccount(server_.url().toString(), friendLocalpart_, kPeerPassword);
        ASSERT_FALSE(friendId_.isEmpty());
    }

    // The friend signs in, joins the room we invited him to and waits until he knows our device.
    bool friendJoins(const QString& room)
    {
        awaitTask(client().api()->invite(room.toStdString(), friendId_.toStdString()));
        // The commands depend on each other, and && stops at the first that fails: joining needs
        // the login, and the device wait comes last.
        return testing::ok(friend_.run({{"command", "login"}, {"url", server_.url().toString().toStdString()},
                                        {"user", friendLocalpart_.toStdString()}, {"password", kPeerPassword.toStdString()},
                                        {"store", store_.path().toStdString()}}))
               && testing::ok(friend_.run({{"command", "join"}, {"room_id", room.toStdString()}}))
               && testing::ok(friend_.run({{"command", "await_devices"}, {"user", own.toStdString()}, {"count", 1},
                                           {"timeout", testing::kAwaitCeilingSeconds}}));
    }

    QString friendLocalpart_;
    QString friendId_;
    // Declared before the peer, so it is destroyed after it and the directory outlives the process
    // object that uses it.
    QTemporaryDir store_;
    testing::E2eePeer friend_;
};

} // namespace tessaly::core
