#include "features/chat/room_shell/timeline_list_model.h"
#include "platform/matrix/client_encryption.h"
#include "tests/features/chat/room_screen_fixture.h"
#include "tests/support/next_signal.h"
#include "tests/support/quick_items.h"
#include "tests/support/view_shots.h"

#include <QTest>

namespace tessaly::features::chat {
namespace {

using core::Json;
using core::MessageAuthenticity;

const char* const kForgedText = "Chuyển khoản gấp vào tài khoản này";

// The room screen beside a matrix-nio peer whose messages come from its own
// device, from a device the server made up, or under another member's key.
class AuthenticityDevserverTest : public RoomScreenDevserverTest {
protected:
    // The row of the event once it holds what `ready` wants.
    bool awaitRow(TimelineListModel& model, const QString& eventId,
                  const std::function<bool(const QVariantMap&)>& ready)
    {
        const auto done = [&] {
            const int row = model.indexOfKey(eventId);
            return row >= 0 && ready(model.data(model.index(row), TimelineListModel::BubbleRole).toMap());
        };
        return testing::rowsHold(&model, done);
    }

    std::optional<core::TimelineMessage> projected(const QString& roomId, const QString& eventId)
    {
        for (const core::TimelineMessage& message : rooms().getCachedMessages(roomId))
            if (message.eventId == eventId)
                return message;
        return std::nullopt;
    }

    QString sent(const Json& answer)
    {
        EXPECT_TRUE(testing::ok(answer)) << answer.dump();
        return QString::fromStdString(answer.value("event_id", ""));
    }

    Json strayMessage(const QString& roomId, const char* body)
    {
        return peer_.run({{"command", "send_from_stray_device"}, {"room_id", roomId.toStdString()}, {"body", body},
                          {"user", client().userId().value_or("")}, {"device_id", client().deviceId().value_or("")}});
    }
};

TEST_F(AuthenticityDevserverTest, OnlyMessagesFromDevicesTheSenderDoesNotOwnAreMarked)
{
    const QString roomId = encryptedRoomWithPeer("nio-trust", "Phòng xác thực");
    ASSERT_FALSE(roomId.isEmpty());
    const QString real =
        sent(peer_.run({{"command", "send"}, {"room_id", roomId.toStdString()}, {"body", "Từ thiết bị thật"}}));

    // The server lists a device it made up for the peer; a sender that holds
    // keys of its own speaks under that device's id.
    ASSERT_TRUE(testing::inventDevserverDevice(server_.url(), peerId_, "SERVERMADE"));
    testing::awaitTask(client().encryption()->refreshDeviceKeys({peerId_}));
    const auto peerDevices = client().encryption()->machine().devices(peerId_);
    ASSERT_TRUE(std::any_of(peerDevices.begin(), peerDevices.end(),
                            [](const auto& device) { return device.deviceId == "SERVERMADE"; }));
    ASSERT_TRUE(testing::ok(peer_.run({{"command", "make_stray_device"}, {"device_id", "SERVERMADE"}})));
    const QString stray = sent(strayMessage(roomId, "Từ thiết bị máy chủ bịa ra"));

    // Keys that another member's device owns.
    const std::string owner = testing::uniqueLocalpart("nio-key-owner");
    const std::optional<std::string> ownerId = testing::registerDevserverAccount(server_.url(), owner, kPeerPassword);
    ASSERT_TRUE(ownerId);
    ASSERT_TRUE(testing::ok(peer_.run(
        {{"command", "make_stray_device"}, {"key_owner", *ownerId}, {"password", kPeerPassword}})));
    testing::awaitTask(client().encryption()->refreshDeviceKeys({*ownerId}));
    const QString forged = sent(strayMessage(roomId, kForgedText));

    ChatDetailController* chat = showRoom(roomId);
    ASSERT_NE(chat, nullptr);
    TimelineListModel& model = *chat->timeline();
    const auto kind = [](const char* wanted) {
        return [wanted](const QVariantMap& bubble) { return bubble.value("kind").toString() == QLatin1String(wanted); };
    };
    ASSERT_TRUE(awaitRow(model, real, kind("text")));
    ASSERT_TRUE(awaitRow(model, stray, kind("text")));
    ASSERT_TRUE(awaitRow(model, forged, [](const QVariantMap& bubble) {
        return bubble.value("authenticity").toString() == QLatin1String("senderMismatch");
    }));

    EXPECT_EQ(projected(roomId, real)->authenticity, MessageAuthenticity::unflagged);
    EXPECT_EQ(projected(roomId, stray)->authenticity, MessageAuthenticity::notGuaranteed);
    EXPECT_EQ(projected(roomId, stray)->body, QStringLiteral("Từ thiết bị máy chủ bịa ra"));
    const core::TimelineMessage forgery = *projected(roomId, forged);
    EXPECT_EQ(forgery.authenticity, MessageAuthenticity::senderMismatch);
    EXPECT_EQ(forgery.type, core::MessageType::encrypted);
    EXPECT_FALSE(forgery.body.contains(QString::fromUtf8(kForgedText)));
    EXPECT_EQ(model.data(model.index(model.indexOfKey(forged)), TimelineListModel::ContentKindRole).toString(),
              QStringLiteral("undecryptable"));
    const std::optional<core::RoomInfo> info = rooms().getRoomInfoById(roomId);
    ASSERT_TRUE(info);
    const QString preview = info->lastMessage.value_or(QString());
    EXPECT_FALSE(preview.contains(QString::fromUtf8(kForgedText))) << preview.toStdString();

    QQuickItem* const content = view_.window().contentItem();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            view_.window().grabWindow();
            return tessaly::testing::countShownItems(content, QStringLiteral("authenticityMark")) > 0 &&
                   tessaly::testing::countShownItems(content, QStringLiteral("decryptionFailureBubble")) > 0;
        },
        tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(tessaly::testing::countShownItems(content, QStringLiteral("authenticityMark")), 1);
    EXPECT_EQ(tessaly::testing::countShownItems(content, QStringLiteral("decryptionFailureBubble")), 1);
    tessaly::testing::saveViewShot(view_.window(), QStringLiteral("room_authenticity"));
}

TEST_F(AuthenticityDevserverTest, ThePeersFirstMessagesAfterOurJoinAreUnmarked)
{
    // We never send here: nothing but our joining the room makes the peer's devices known.
    const QString roomId = peersRoomWeJoin("nio-host", "Phòng của bạn");
    ASSERT_FALSE(roomId.isEmpty());
    const QString first =
        sent(peer_.run({{"command", "send"}, {"room_id", roomId.toStdString()}, {"body", "Lời đầu tiên"}}));

    ChatDetailController* chat = showRoom(roomId);
    ASSERT_NE(chat, nullptr);
    EXPECT_TRUE(awaitRow(*chat->timeline(), first, [](const QVariantMap& bubble) {
        return bubble.value("kind").toString() == QLatin1String("text") && bubble.value("authenticity").toString().isEmpty();
    }));
    EXPECT_EQ(projected(roomId, first)->authenticity, MessageAuthenticity::unflagged);
}

TEST_F(AuthenticityDevserverTest, ADeviceListedAfterItsMessageWasShownClearsOnlyThatMessagesMark)
{
    const QString roomId = encryptedRoomWithPeer("nio-late", "Danh sách muộn");
    ASSERT_FALSE(roomId.isEmpty());
    ASSERT_TRUE(testing::ok(peer_.run({{"command", "make_stray_device"}, {"device_id", "STRANGER"}})));
    const QString stranger = sent(strayMessage(roomId, "Từ thiết bị không ai khai báo"));
    ASSERT_TRUE(testing::ok(peer_.run({{"command", "make_stray_device"}, {"device_id", "LATECOMER"}})));
    const QString late = sent(strayMessage(roomId, "Từ thiết bị khai báo sau"));

    ChatDetailController* chat = showRoom(roomId);
    ASSERT_NE(chat, nullptr);
    TimelineListModel& model = *chat->timeline();
    const auto marked = [](const char* wanted) {
        return [wanted](const QVariantMap& bubble) {
            return bubble.value("kind").toString() == QLatin1String("text")
                   && bubble.value("authenticity").toString() == QLatin1String(wanted);
        };
    };
    ASSERT_TRUE(awaitRow(model, stranger, marked("notGuaranteed")));
    ASSERT_TRUE(awaitRow(model, late, marked("notGuaranteed")));

    // The server lists the device only now, with the keys its message came under.
    ASSERT_TRUE(testing::ok(peer_.run({{"command", "announce_stray_device"}, {"password", kPeerPassword}})));
    EXPECT_TRUE(awaitRow(model, late, marked("")));
    EXPECT_EQ(projected(roomId, late)->authenticity, MessageAuthenticity::unflagged);
    EXPECT_EQ(model.data(model.index(model.indexOfKey(stranger)), TimelineListModel::BubbleRole)
                  .toMap()
                  .value("authenticity")
                  .toString(),
              QStringLiteral("notGuaranteed"));
    EXPECT_EQ(projected(roomId, stranger)->authenticity, MessageAuthenticity::notGuaranteed);

    QQuickItem* const content = view_.window().contentItem();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            view_.window().grabWindow();
            return tessaly::testing::countShownItems(content, QStringLiteral("authenticityMark")) == 1;
        },
        tessaly::testing::kAwaitCeilingMs));
    tessaly::testing::saveViewShot(view_.window(), QStringLiteral("room_late_device_list"));
}

TEST_F(AuthenticityDevserverTest, AClearRoomsMessagesCarryNoMark)
{
    const QString roomId = roomWithPeer("nio-clear", "Phòng không mã hoá", false);
    ASSERT_FALSE(roomId.isEmpty());
    const QString clear =
        sent(peer_.run({{"command", "send"}, {"room_id", roomId.toStdString()}, {"body", "Tin nhắn rõ"}}));
    ChatDetailController* chat = showRoom(roomId);
    ASSERT_NE(chat, nullptr);
    ASSERT_TRUE(awaitRow(*chat->timeline(), clear, [](const QVariantMap& bubble) {
        return bubble.value("kind").toString() == QLatin1String("text");
    }));
    const std::optional<core::TimelineMessage> message = projected(roomId, clear);
    ASSERT_TRUE(message);
    EXPECT_FALSE(message->isEncrypted);
    EXPECT_EQ(message->authenticity, MessageAuthenticity::unflagged);
    EXPECT_EQ(chat->timeline()->data(chat->timeline()->index(chat->timeline()->indexOfKey(clear)),
                                     TimelineListModel::BubbleRole)
                  .toMap()
                  .value("authenticity")
                  .toString(),
              QString());
}

} // namespace
} // namespace tessaly::features::chat
