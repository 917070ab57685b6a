#pragma once

#include "tests/core/voip/call_endpoint_fixture.h"
#include "tests/core/voip/call_peer_program.h"

namespace tessaly::core {

// The test process and a call peer program, both signed in to the
// development homeserver, in an encrypted direct room made by createDM, each
// with the engine's test media.
class CallPeersTest : public CallEndpointTest {
protected:
    explicit CallPeersTest(const QStringList& devserverFlags = {}) : CallEndpointTest(devserverFlags) {}

    void SetUp() override
    {
        CallEndpointTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        peerId_ = peer_.registerAccount(server_.url(), testing::uniqueLocalpart("callee"));
        ASSERT_FALSE(peerId_.empty());
        roomId_ = directRoomWith(peer_, peerId_);
        startEndpoint();
    }

    // A direct room with the program's user, joined by it, its manager ready.
    QString directRoomWith(CallPeerProgram& program, const std::string& userId)
    {
        const QString roomId = awaitTask(rooms().createDM(QString::fromStdString(userId)));
        EXPECT_TRUE(program.joinAndPrepare(roomId));
        EXPECT_TRUE(joined(roomId, userId));
        return roomId;
    }

    CallPeerProgram peer_;
    std::string peerId_;
    QString roomId_;
};

} // namespace tessaly::core
