/*
 * Runs the room service against a devserver and checks what reaches the notification context store
 * as a room's state changes. The test sends state through the client's API, then cachedOnceWritten
 * waits on the writer's flushed signal and re-reads the store until a predicate holds. The
 * predicates test for the changed value itself, so a context cached before the change does not end
 * the wait.
 */
#include "core/notifications/notification_context_store.h"
#include "core/notifications/notification_context_writer.h"
#include "tests/core/rooms/room_service_fixture.h"
#include "tests/platform/matrix/devserver_client.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <functional>

namespace tessaly::core {
namespace {

// The room lists that the room service publishes, as the notification
// context cache keeps them for cards raised without the client.
class NotificationContextsDevserverTest : public RoomServiceDevserverTest {
protected:
    // The room's cached context once it passes the test; none when no write brings it in time.
    static std::optional<NotificationRoomContext> cachedOnceWritten(
        const QString& roomId, const std::function<bool(const NotificationRoomContext&)>& test)
    {
        // A context that is present but fails the test counts as none, so an outdated entry keeps
        // the wait going. The presence check comes first because the test dereferences the
        // context.
        const auto cached = [&] {
            auto context = NotificationContextStore::instance().readFresh(roomId, QDateTime::currentMSecsSinceEpoch());
            return context && test(*context) ? context : std::nullopt;
        };
        // Each check runs before the next write can start: both are on this thread.
        testing::waitUntil(&NotificationContextWriter::instance(), &NotificationContextWriter::flushed,
                           [&] { return cached().has_value(); });
        // Reads the store once more instead of using the wait's result, so a wait that ran out
        // gives nullopt and fails the caller's assertion.
        return cached();
    }

    void setState(const QString& roomId, const char* type, Json content)
    {
        awaitTask(client().api()->sendStateEvent(roomId.toStdString(), type, "", std::move(content)));
    }
};

TEST_F(NotificationContextsDevserverTest, ARoomsNameAvatarAndDirectFlagReachTheCacheAndFollowItsChanges)
{
    const QString group = createRoom("Phòng kế hoạch");
    setState(group, "m.room.avatar", Json{{"url", "mxc://localhost/ke-hoach"}});
    // The avatar is sent after the room was created with its name, so waiting for the avatar gives
    // one context in which name, avatar and direct flag can be checked together.
    const auto withAvatar = cachedOnceWritten(
        group, [](const NotificationRoomContext& c) { return c.avatarMxc == QStringLiteral("mxc://localhost/ke-hoach"); });
    ASSERT_TRUE(withAvatar);
    EXPECT_EQ(withAvatar->displayName, QStringLiteral("Phòng kế hoạch"));
    EXPECT_FALSE(withAvatar->isDirect);
    EXPECT_EQ(NotificationRoomContextPolicy::titleFor(*withAvatar), QStringLiteral("Phòng kế hoạch"));

    setState(group, "m.room.name", Json{{"name", "Phòng đã đổi tên"}});
    EXPECT_TRUE(cachedOnceWritten(
        group, [](const NotificationRoomContext& c) { return c.displayName == QStringLiteral("Phòng đã đổi tên"); }));

    const std::string peerUser = testing::uniqueLocalpart("binh");
    const std::optional<std::string> peerId = testing::registerDevserverAccount(server_.url(), peerUser, "pw-binh");
    ASSERT_TRUE(peerId);
    const std::string direct = awaitTask(client().api()->createRoom(
        Json{{"is_direct", true}, {"preset", "trusted_private_chat"}, {"invite", {*peerId}}}));
    // The room counts as direct for our account through this map from user id to room ids;
    // is_direct in the creation body only marks the invitation.
    awaitTask(client().api()->setAccountData(*client().userId(), "m.direct", Json{{*peerId, {direct}}}, std::nullopt));
    // Declared before the peer client so that the directory is removed only after the client using
    // it is gone.
    QTemporaryDir peerStore;
    const auto peer = testing::loggedInClient(server_.url(), peerStore, peerUser, "pw-binh", "peer");
    awaitTask(peer->api()->join(direct));
    const auto directContext = cachedOnceWritten(QString::fromStdString(direct),
                                                 [](const NotificationRoomContext& c) { return c.isDirect; });
    ASSERT_TRUE(directContext);
    // The direct room was created without a name, so the test asks only for some visible title and
    // not for a particular one.
    EXPECT_FALSE(directContext->displayName.trimmed().isEmpty());
}

} // namespace
} // namespace tessaly::core
