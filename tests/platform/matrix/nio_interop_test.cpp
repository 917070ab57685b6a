/*
 * Takes a matrix-nio peer and our own client through one exchange in both directions on a test
 * homeserver. Each peer step is its own process run to its end, so what one step did reaches the
 * next only through the server. Our side creates the room and invites nio, nio joins, writes and
 * renames itself, and only then does our sync loop start and have to find both results. The reply
 * goes out through the timeline while the loop still runs, and a last peer step looks for it.
 */
#include "platform/http/http_client.h"
#include "platform/matrix/matrix_store.h"
#include "platform/matrix/room.h"
#include "platform/matrix/sync_loop.h"
#include "platform/matrix/timeline.h"
#include "test_homeserver.h"
#include "tests/platform/matrix/nio_peer_process.h"
#include "timeline_waits.h"

#include "tests/support/await_task.h"
#include "tests/support/next_signal.h"

#include <QCoroSignal>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace tessaly::platform::matrix {
namespace {

using tessaly::testing::awaitTask;
using tessaly::testing::nioPeerSucceeded;
using tessaly::testing::ProcessResult;
using tessaly::testing::runNioPeer;

constexpr const char* kNioPassword = "nio-pw-123456";
constexpr const char* kNioOurPassword = "tessa-pw-123456";
const std::string kNioMessage = "Xin chào từ nio";
const std::string kNioName = "Nio Bạn";
const std::string kOurMessage = "Chào nio";

QString q(const std::string& text)
{
    return QString::fromStdString(text);
}

// An event whose content has no body compares as an empty string instead of throwing.
bool holdsMessage(const Timeline& timeline, const std::string& sender, const std::string& body)
{
    return std::any_of(timeline.items().begin(), timeline.items().end(), [&](const TimelineItem& item) {
        return item.event.sender == sender && item.event.type == "m.room.message" &&
               item.event.content.value("body", std::string()) == body;
    });
}

// Empty both for a user who isn't a member and for a member without a name; the test compares with
// a non-empty name, so either one fails it.
std::string displayNameOf(const Room& room, const std::string& userId)
{
    for (const RoomMember& member : room.members())
        if (member.userId == userId)
            return member.displayName;
    return {};
}

TEST(NioInteropTest, MessagesAndDisplayNameCrossBetweenNioAndOurClient)
{
    tessaly::testing::TestHomeserver server;
    ASSERT_FALSE(server.url().isEmpty()) << server.error().toStdString();
    const QString url = server.url().toString();
    const QString nioUser = q(tessaly::testing::uniqueLocalpart("nio-peer"));
    const std::string ourUser = tessaly::testing::uniqueLocalpart("tessa");

    // nio also creates our account, so each client only logs in with its password.
    const ProcessResult nioRegistered = runNioPeer({"register", url, nioUser, kNioPassword});
    ASSERT_TRUE(nioPeerSucceeded(nioRegistered));
    // The register step prints the full user id, and trimming drops the line end. The invitation
    // needs this id, while later peer steps sign in with the short name.
    const std::string nioUserId = nioRegistered.standardOutput.trimmed().toStdString();
    ASSERT_TRUE(nioPeerSucceeded(runNioPeer({"register", url, q(ourUser), kNioOurPassword})));

    http::HttpClient http;
    MatrixApi api(http, server.url());
    const LoginResult login = awaitTask(api.loginWithPassword(ourUser, kNioOurPassword));
    const std::string roomId = awaitTask(api.createRoom({{"name", "Interop"}}));
    awaitTask(api.invite(roomId, nioUserId));

    ASSERT_TRUE(nioPeerSucceeded(runNioPeer({"join-send-rename", url, nioUser, kNioPassword, q(roomId), q(kNioMessage), q(kNioName)})));

    QTemporaryDir dir;
    MatrixStore store(dir.filePath("tessa.db").toStdString());
    SyncLoop loop(api, store);
    loop.setFilter({{"room", {{"timeline", {{"limit", 50}}}}}});
    Timeline timeline(api, store, roomId);
    // Connected before the loop starts, since a signal emitted earlier would not be delivered
    // again.
    QObject::connect(&loop, &SyncLoop::synced, &timeline, &Timeline::applySync);
    const Room room(store, roomId);
    loop.start();

    // The message and the new name may arrive in different syncs, so the wait ends only when both
    // are there. The two EXPECTs before the ASSERT show which one was missing.
    const bool seen = tessaly::testing::waitUntil(&loop, &SyncLoop::synced, [&] {
        return holdsMessage(timeline, nioUserId, kNioMessage) && displayNameOf(room, nioUserId) == kNioName;
    });
    EXPECT_TRUE(holdsMessage(timeline, nioUserId, kNioMessage));
    EXPECT_EQ(displayNameOf(room, nioUserId), kNioName);
    ASSERT_TRUE(seen);

    const std::string txn = timeline.send("m.room.message", {{"msgtype", "m.text"}, {"body", kOurMessage}});
    ASSERT_TRUE(awaitTask(tessaly::testing::reachStatus(&timeline, txn, TimelineItem::Status::Synced)));
    loop.stop();

    // The sender is passed as the full id from our login, not as the localpart the account was
    // registered with.
    EXPECT_TRUE(nioPeerSucceeded(runNioPeer({"expect", url, nioUser, kNioPassword, q(roomId), q(kOurMessage), q(login.userId)})));
}

} // namespace
} // namespace tessaly::platform::matrix
