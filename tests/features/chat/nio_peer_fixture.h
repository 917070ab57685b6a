#pragma once

#include "tests/core/rooms/room_service_fixture.h"
#include "tests/platform/matrix/nio_peer_process.h"

namespace tessaly::features::chat {

// The room service over our signed-in account, with a matrix-nio peer
// registered on the same devserver.
class NioPeerDevserverTest : public core::RoomServiceDevserverTest {
protected:
    void SetUp() override
    {
        core::RoomServiceDevserverTest::SetUp();
        const tessaly::testing::ProcessResult registered =
            tessaly::testing::runNioPeer({"register", url(), nioUser_, nioPassword_});
        ASSERT_TRUE(tessaly::testing::nioPeerSucceeded(registered));
        nioUserId_ = registered.standardOutput.trimmed();
    }

    QString url() const { return server_.url().toString(); }
    QString ownId() const { return session().userId().value_or(QString()); }
    // One command of the peer's script, signed in as the peer.
    tessaly::testing::ProcessResult nio(QStringList arguments) const
    {
        arguments.insert(1, url());
        arguments.insert(2, nioUser_);
        arguments.insert(3, nioPassword_);
        return tessaly::testing::runNioPeer(arguments);
    }

    QString nioUser_ = QString::fromStdString(tessaly::testing::uniqueLocalpart("nio"));
    QString nioPassword_ = QStringLiteral("pw-nio-peer-1");
    QString nioUserId_;
};

} // namespace tessaly::features::chat
