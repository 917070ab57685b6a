#pragma once

#include "tests/core/rooms/room_service_fixture.h"
#include "tests/core/rooms/sending/server_bodies.h"
#include "tests/platform/matrix/devserver_client.h"
#include "tests/platform/matrix/nio_peer_process.h"
#include "tests/support/await_ceiling.h"

#include <QTest>
#include <QUrl>

namespace tessaly::features::chat {

// The room service over our signed-in account, with a matrix-nio peer
// registered on the same devserver.
class NioPeerDevserverTest : public core::RoomServiceDevserverTest {
protected:
    void SetUp() override
    {
        core::RoomServiceDevserverTest::SetUp();
        nioUserId_ = tessaly::testing::registerPeerAccount(url(), nioUser_, nioPassword_);
        ASSERT_FALSE(nioUserId_.isEmpty());
    }

    QString url() const { return server_.url().toString(); }
    // Our thread reply, refused by the server for lack of the right to send:
    // the id of its failed message, with the refusal lifted again.
    QString refusedThreadReply(const QString& roomId, const QString& rootId, const QString& body)
    {
        tessaly::testing::refuseDevserverRequests(server_.url(), QUrl::toPercentEncoding(roomId).toStdString() + "/send/",
                                                  {{"errcode", "M_FORBIDDEN"}, {"status", 403}});
        EXPECT_ANY_THROW(tessaly::testing::awaitTask(rooms().sendThreadReply(roomId, rootId, body)));
        tessaly::testing::clearDevserverRefusals(server_.url());
        for (const core::TimelineMessage& message : rooms().getCachedMessages(roomId))
            if (message.body == body && message.status == core::MessageStatus::error)
                return message.eventId;
        return {};
    }
    // The failed message went on its retry, and the server holds it once.
    ::testing::AssertionResult sentOnceAfterRetry(const QString& roomId, const QString& failedId, const QString& body,
                                                  const std::function<void()>& settle)
    {
        const bool sent = QTest::qWaitFor(
            [&] {
                settle();
                const std::optional<core::TimelineMessage> message = rooms().getMessageById(roomId, failedId);
                return !message || message->status != core::MessageStatus::error;
            },
            tessaly::testing::kAwaitCeilingMs);
        if (!sent)
            return ::testing::AssertionFailure() << "the retry never went";
        const std::size_t copies = core::serverIdsWithBody(client(), roomId, body.toStdString()).size();
        if (copies != 1)
            return ::testing::AssertionFailure() << "the server holds " << copies << " copies";
        return ::testing::AssertionSuccess();
    }
    // Our room with the peer joined in it, its timeline open for the test.
    QString sharedRoom(const char* name)
    {
        const QString roomId = createRoom(name);
        tessaly::testing::awaitTask(client().api()->invite(roomId.toStdString(), nioUserId_.toStdString()));
        EXPECT_TRUE(tessaly::testing::nioPeerSucceeded(nio({"join", roomId})));
        rooms().retainRoomTimeline(roomId);
        rooms().getOrCreateTimeline(roomId);
        return roomId;
    }
    // The peer's room, with us joined at the default level of 0, its timeline open.
    QString peersRoom(const QString& name)
    {
        const tessaly::testing::ProcessResult created = nio({"create", name, ownId()});
        EXPECT_TRUE(tessaly::testing::nioPeerSucceeded(created));
        const QString roomId = created.standardOutput.trimmed();
        EXPECT_TRUE(QTest::qWaitFor([&] { return rooms().getRoomById(roomId).has_value(); }, tessaly::testing::kAwaitCeilingMs));
        tessaly::testing::awaitTask(client().api()->join(roomId.toStdString()));
        EXPECT_TRUE(QTest::qWaitFor([&] { return rooms().getRoomById(roomId)->membership() == "join"; }, tessaly::testing::kAwaitCeilingMs));
        rooms().retainRoomTimeline(roomId);
        rooms().getOrCreateTimeline(roomId);
        return roomId;
    }
    // The room's events as the peer's sync shows them.
    core::Json peerTimeline(const QString& roomId) const
    {
        const tessaly::testing::ProcessResult dumped = nio({"dump", roomId});
        EXPECT_TRUE(tessaly::testing::nioPeerSucceeded(dumped));
        return core::Json::parse(dumped.standardOutput.toStdString(), nullptr, false);
    }
    // The peer's first event of the room with that body, null when there is none.
    core::Json peerEvent(const QString& roomId, const QString& body) const
    {
        for (const core::Json& event : peerTimeline(roomId))
            if (event["content"].value("body", "") == body.toStdString())
                return event;
        return core::Json();
    }
    // The peer's reply in the thread of the root; its event id.
    QString nioRepliesInThread(const QString& roomId, const QString& rootId, const QString& body)
    {
        const std::string root = rootId.toStdString();
        const core::Json content = {{"msgtype", "m.text"},
                                    {"body", body.toStdString()},
                                    {"m.relates_to",
                                     {{"rel_type", "m.thread"},
                                      {"event_id", root},
                                      {"is_falling_back", true},
                                      {"m.in_reply_to", {{"event_id", root}}}}}};
        const tessaly::testing::ProcessResult sent =
            nio({"send", roomId, QStringLiteral("m.room.message"), QString::fromStdString(content.dump())});
        EXPECT_TRUE(tessaly::testing::nioPeerSucceeded(sent));
        return sent.standardOutput.trimmed();
    }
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
