#pragma once

#include "core/services/read_receipt_privacy.h"
#include "platform/matrix/matrix_api.h"
#include "platform/matrix/matrix_client.h"
#include "platform/ui/app_lifecycle.h"
#include "tests/core/rooms/room_service_fixture.h"
#include "tests/support/await_task.h"

#include <QMap>
#include <QString>
#include <string>

namespace tessaly::testing {

// A public room of the signed-in user with a root and the user's own reply in its thread.
struct OwnThread {
    QString roomId;
    QString rootId;
    QString replyId;
};

inline QString sendOwnMessage(platform::matrix::MatrixClient& client, const QString& roomId, nlohmann::ordered_json content)
{
    static int transaction = 0;
    const std::string txn = "own-thread-" + std::to_string(++transaction);
    return QString::fromStdString(awaitTask(
        client.api()->sendMessageEvent(roomId.toStdString(), "m.room.message", txn, std::move(content))));
}

inline OwnThread createOwnThread(platform::matrix::MatrixClient& client)
{
    using Json = nlohmann::ordered_json;
    OwnThread thread;
    Json body = {{"name", "Luồng"}, {"preset", "public_chat"}};
    thread.roomId = QString::fromStdString(awaitTask(client.api()->createRoom(std::move(body))));
    thread.rootId = sendOwnMessage(client, thread.roomId, {{"msgtype", "m.text"}, {"body", "Gốc"}});
    const std::string root = thread.rootId.toStdString();
    Json relation = {{"rel_type", "m.thread"},
                     {"event_id", root},
                     {"is_falling_back", true},
                     {"m.in_reply_to", {{"event_id", root}}}};
    thread.replyId = sendOwnMessage(client, thread.roomId,
                                    {{"msgtype", "m.text"}, {"body", "Trả lời"}, {"m.relates_to", std::move(relation)}});
    return thread;
}

// The user's receipts in the room as a fresh sync shows them: type, "/" and
// thread id → the event receipted.
inline QMap<QString, QString> ownReceiptsIn(platform::matrix::MatrixClient& client, const QString& roomId)
{
    using Json = nlohmann::ordered_json;
    platform::matrix::SyncParams params;
    params.timeout = std::chrono::milliseconds(0);
    const Json sync = awaitTask(client.api()->sync(params));
    const std::string user = client.userId().value_or(std::string());
    QMap<QString, QString> receipts;
    for (const Json& event : sync["rooms"]["join"][roomId.toStdString()]["ephemeral"]["events"])
        if (event["type"] == "m.receipt")
            for (const auto& [eventId, byType] : event["content"].items())
                for (const auto& [type, readers] : byType.items())
                    if (readers.contains(user)) {
                        QString key = QString::fromStdString(type);
                        key += u'/' + QString::fromStdString(readers[user].value("thread_id", ""));
                        receipts.insert(key, QString::fromStdString(eventId));
                    }
    return receipts;
}

} // namespace tessaly::testing

namespace tessaly::core {

// The signed-in room service in the foreground, with a thread of its own,
// sharing no read receipts unless a test turns them on.
class OwnThreadDevserverTest : public RoomServiceDevserverTest {
protected:
    void SetUp() override
    {
        RoomServiceDevserverTest::SetUp();
        if (HasFatalFailure())
            return;
        platform::AppLifecycle::instance().report(platform::AppLifecycleState::resumed);
        userId_ = QString::fromStdString(client().userId().value_or(std::string()));
        ReadReceiptPrivacy::setEnabled(false, userId_);
        thread_ = testing::createOwnThread(client());
    }

    QMap<QString, QString> ownReceipts() { return testing::ownReceiptsIn(client(), thread_.roomId); }
    QString privateKey() const { return QStringLiteral("m.read.private/") + thread_.rootId; }
    QString privateReceipt() { return ownReceipts().value(privateKey()); }
    // Points our private threaded receipt at the root, so that a second send shows.
    void movePrivateReceiptToRoot()
    {
        const std::string root = thread_.rootId.toStdString();
        awaitTask(client().api()->sendReceipt(thread_.roomId.toStdString(), "m.read.private", root, root));
        ASSERT_EQ(privateReceipt(), thread_.rootId);
    }

    QString userId_;
    testing::OwnThread thread_;
};

} // namespace tessaly::core
