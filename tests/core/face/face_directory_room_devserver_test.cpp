// The face directory room on the development homeserver: two of our accounts
// and an encrypting matrix-nio peer as its members.
#include "core/matrix/room_push_rule_state.h"
#include "core/services/face/face_directory_exception.h"
#include "core/services/face/matrix_face_directory_backend.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_store.h"
#include "tests/platform/matrix/devserver_client.h"
#include "tests/platform/matrix/e2ee_peer_process.h"
#include "tests/platform/matrix/test_homeserver.h"
#include "tests/support/await_ceiling.h"
#include "tests/support/await_task.h"
#include "tests/support/next_signal.h"

#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;
using platform::matrix::MatrixClient;
using testing::awaitTask;

constexpr const char* kPassword = "pw-face-directory";
const QString kNotSecure = QStringLiteral("Phòng Danh bạ khuôn mặt không đạt yêu cầu bảo mật (không mã hoá hoặc "
                                          "sai loại). Đã dừng, không gửi dữ liệu. Hãy báo quản trị viên.");

struct Account {
    std::string userId;
    QTemporaryDir dir;
    std::unique_ptr<MatrixClient> client;
};

std::unique_ptr<Account> signIn(const testing::TestHomeserver& server, const char* prefix)
{
    auto account = std::make_unique<Account>();
    const std::string user = testing::uniqueLocalpart(prefix);
    account->userId = testing::registerDevserverAccount(server.url(), user, kPassword).value_or("");
    EXPECT_FALSE(account->userId.empty()) << prefix;
    account->client = testing::loggedInClient(server.url(), account->dir, user, kPassword, "face directory");
    return account;
}

FaceVector axis(int index)
{
    FaceVector vector(128, 0.0F);
    vector[index] = 1;
    return vector;
}

Json templateOf(std::vector<FaceVector> vectors)
{
    const QDateTime now = QDateTime::currentDateTime();
    return buildFaceTemplateContent("2026-11-01", now, now.addDays(365), vectors);
}

// What an account reads of the room.
struct Reading {
    std::vector<FaceDirectoryEvent> events;
    std::set<QString> members;
    FaceDirectory directory;
};

// The account's reading once `done` holds for it, read again after each sync.
Reading readingWhen(Account& account, const QString& roomId, const std::function<bool(const Reading&)>& done)
{
    MatrixFaceDirectoryBackend backend(account.client.get());
    const QDeadlineTimer ceiling(testing::kAwaitCeiling);
    for (;;) {
        Reading reading;
        reading.events = awaitTask(backend.loadEvents(roomId));
        reading.members = awaitTask(backend.joinedMembers(roomId));
        reading.directory = buildFaceDirectory(reading.events, reading.members, QDateTime::currentDateTime());
        if (done(reading) || ceiling.hasExpired())
            return reading;
        testing::waitUntil(account.client.get(), &MatrixClient::synced, [] { return true; });
    }
}

// The room's events as the server holds them, oldest first.
std::vector<Json> roomEvents(MatrixClient& client, const QString& roomId)
{
    const Json page =
        awaitTask(client.api()->messages(roomId.toStdString(), std::nullopt, platform::matrix::Direction::Backward, 100));
    const Json chunk = page.value("chunk", Json::array());
    std::vector<Json> events(chunk.begin(), chunk.end());
    std::reverse(events.begin(), events.end());
    return events;
}

Json stateContent(const Json& state, const char* type)
{
    for (const Json& event : state) {
        if (event.value("type", std::string()) == type && event.value("state_key", std::string()).empty())
            return event.value("content", Json::object());
    }
    return Json();
}

class FaceDirectoryRoomTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (server_.skipReason())
            GTEST_SKIP() << *server_.skipReason();
        ASSERT_FALSE(server_.url().isEmpty()) << server_.error().toStdString();
    }

    testing::TestHomeserver server_;
};

TEST_F(FaceDirectoryRoomTest, TheCreatedRoomIsTheEncryptedUnfederatedDirectory)
{
    const std::unique_ptr<Account> ann = signIn(server_, "face-ann");
    MatrixFaceDirectoryBackend backend(ann->client.get());
    const QString server = QString::fromStdString(ann->userId.substr(ann->userId.find(':') + 1));
    EXPECT_EQ(backend.directoryAlias().value_or(QString()), "#veska_face_directory_v2:" + server);

    const QString roomId = awaitTask(backend.joinOrCreate());
    EXPECT_EQ(backend.joinedRoomId().value_or(QString()), roomId);
    const Json resolved = awaitTask(ann->client->api()->resolveRoomAlias(backend.directoryAlias()->toStdString()));
    EXPECT_EQ(resolved.value("room_id", std::string()), roomId.toStdString());

    const Json state = awaitTask(ann->client->api()->roomState(roomId.toStdString()));
    const Json create = stateContent(state, "m.room.create");
    EXPECT_EQ(create.value("type", Json()), "im.veska.face_directory");
    EXPECT_EQ(create.value("m.federate", Json()), false);
    EXPECT_EQ(stateContent(state, "m.room.encryption").value("algorithm", Json()), "m.megolm.v1.aes-sha2");
    EXPECT_EQ(stateContent(state, "m.room.join_rules").value("join_rule", Json()), "public");
    EXPECT_EQ(stateContent(state, "m.room.history_visibility").value("history_visibility", Json()), "joined");
    EXPECT_EQ(stateContent(state, "m.room.guest_access").value("guest_access", Json()), "forbidden");
    EXPECT_EQ(stateContent(state, "m.room.name").value("name", Json()), "Danh bạ khuôn mặt (đã đồng ý) v2");
    EXPECT_EQ(stateContent(state, "m.room.topic").value("topic", Json()),
              "Phòng hệ thống của chức năng Gợi ý gắn thẻ. Chỉ chứa mẫu khuôn mặt đã mã hoá đầu-cuối của nhân viên "
              "tự nguyện bật chức năng.");

    // The room's own settings come after whatever the preset set, in their order.
    std::vector<std::string> settings;
    for (const Json& event : roomEvents(*ann->client, roomId)) {
        const std::string type = event.value("type", std::string());
        if (type == "m.room.encryption" || type == "m.room.join_rules" || type == "m.room.history_visibility" ||
            type == "m.room.guest_access") {
            std::erase(settings, type);
            settings.push_back(type);
        }
    }
    EXPECT_EQ(settings, (std::vector<std::string>{"m.room.encryption", "m.room.join_rules",
                                                  "m.room.history_visibility", "m.room.guest_access"}));

    EXPECT_TRUE(testing::waitUntil(ann->client.get(), &MatrixClient::synced, [&] {
        const auto rules = ann->client->database().accountData("m.push_rules");
        return rules && roomPushRuleState(*rules, roomId.toStdString()) == RoomPushRuleState::dontNotify;
    })) << "the room's notifications were never muted";
}

TEST_F(FaceDirectoryRoomTest, MembersReadEachOthersTemplatesUntilOneWithdraws)
{
    if (const auto reason = testing::peerUnavailable(testing::PeerProgram::nio))
        GTEST_SKIP() << *reason;
    const std::unique_ptr<Account> ann = signIn(server_, "face-ann");
    const std::unique_ptr<Account> bob = signIn(server_, "face-bob");
    MatrixFaceDirectoryBackend annRoom(ann->client.get());
    MatrixFaceDirectoryBackend bobRoom(bob->client.get());
    const QString roomId = awaitTask(annRoom.joinOrCreate());
    EXPECT_EQ(awaitTask(bobRoom.joinOrCreate()), roomId);

    // The peer reads what our accounts send once it knows both devices.
    const std::string peerUser = testing::uniqueLocalpart("face-nio");
    ASSERT_TRUE(testing::registerDevserverAccount(server_.url(), peerUser, kPassword));
    QTemporaryDir peerStore;
    testing::E2eePeer peer;
    ASSERT_TRUE(testing::ok(peer.run({{"command", "login"}, {"url", server_.url().toString().toStdString()},
                                      {"user", peerUser}, {"password", kPassword},
                                      {"store", peerStore.path().toStdString()}})));
    ASSERT_TRUE(testing::ok(peer.run({{"command", "join"}, {"room_id", roomId.toStdString()}})));
    for (const Account* account : {ann.get(), bob.get()}) {
        ASSERT_TRUE(testing::ok(peer.run({{"command", "await_devices"}, {"user", account->userId}, {"count", 1},
                                          {"timeout", testing::kAwaitCeilingSeconds}})));
    }

    const Json annTemplate = templateOf({axis(0), axis(1), axis(2)});
    const Json bobTemplate = templateOf({axis(3)});
    ASSERT_TRUE(awaitTask(annRoom.send(roomId, kFaceTemplateEventType, annTemplate)));
    const std::optional<QString> bobEvent = awaitTask(bobRoom.send(roomId, kFaceTemplateEventType, bobTemplate));
    ASSERT_TRUE(bobEvent);

    const QString annId = QString::fromStdString(ann->userId);
    const QString bobId = QString::fromStdString(bob->userId);
    const auto both = [&](const Reading& reading) {
        return reading.directory.contains(annId) && reading.directory.contains(bobId);
    };
    const FaceDirectory annSees = readingWhen(*ann, roomId, both).directory;
    ASSERT_TRUE(annSees.contains(annId) && annSees.contains(bobId));
    EXPECT_EQ(annSees.at(bobId).templates, std::vector<FaceVector>{axis(3)});
    EXPECT_EQ(annSees.at(bobId).eventId, *bobEvent);
    const FaceDirectory bobSees = readingWhen(*bob, roomId, both).directory;
    ASSERT_TRUE(bobSees.contains(annId));
    EXPECT_EQ(bobSees.at(annId).templates,
              (std::vector<FaceVector>{axis(0), axis(1), axis(2)}));

    const nlohmann::json read = peer.run({{"command", "room_events"}, {"room_id", roomId.toStdString()},
                                          {"sender", ann->userId}, {"type", kFaceTemplateEventType}, {"count", 1},
                                          {"timeout", testing::kAwaitCeilingSeconds}});
    ASSERT_TRUE(testing::ok(read));
    const nlohmann::json& event = read["events"][0];
    EXPECT_TRUE(event["encrypted"].get<bool>());
    EXPECT_EQ(event["keys"], nlohmann::json({"v", "model", "templates", "consent_version", "created_ts", "expires_ts"}));
    ASSERT_EQ(event["content"]["templates"].size(), 3U);
    for (const nlohmann::json& text : event["content"]["templates"])
        EXPECT_EQ(text.get<std::string>().size(), 684U);
    EXPECT_EQ(event["content"].dump(), nlohmann::json::parse(annTemplate.dump()).dump());

    // Withdrawal: the template redacted, the withdrawal sent, the room left.
    awaitTask(bobRoom.redact(roomId, *bobEvent));
    ASSERT_TRUE(awaitTask(bobRoom.send(roomId, kFaceWithdrawnEventType,
                                       buildFaceWithdrawnContent(QDateTime::currentDateTime()))));
    awaitTask(bobRoom.leave(roomId));
    const nlohmann::json redaction = peer.run({{"command", "room_events"}, {"room_id", roomId.toStdString()},
                                               {"sender", bob->userId}, {"type", "m.room.redaction"}, {"count", 1},
                                               {"timeout", testing::kAwaitCeilingSeconds}});
    ASSERT_TRUE(testing::ok(redaction));
    EXPECT_EQ(redaction["events"][0]["redacts"], bobEvent->toStdString());
    EXPECT_EQ(redaction["events"][0]["content"].value("reason", std::string()), "Rút lại đồng ý nhận diện khuôn mặt");

    // Ann's next reading after the withdrawal and the leave arrived.
    const Reading after = readingWhen(*ann, roomId, [&](const Reading& reading) {
        const bool withdrawn = std::any_of(reading.events.begin(), reading.events.end(), [&](const auto& event) {
            return event.sender == bobId && event.type == kFaceWithdrawnEventType;
        });
        return withdrawn && !reading.members.contains(bobId);
    });
    EXPECT_FALSE(after.members.contains(bobId));
    EXPECT_FALSE(after.directory.contains(bobId));
    EXPECT_TRUE(after.directory.contains(annId));
    peer.run({{"command", "quit"}});
}

// Someone else's room under the directory alias: federated, or unencrypted.
TEST(FaceDirectoryImpostorRoomTest, IsLeftWithNothingSent)
{
    struct Case {
        const char* name;
        Json creationContent;
        bool encrypted;
        // What a send into it, joined by hand, raises.
        QString sendRefusal;
    };
    const std::vector<Case> cases{
        {"federated", {{"type", "im.veska.face_directory"}}, true, kNotSecure},
        {"unencrypted",
         {{"type", "im.veska.face_directory"}, {"m.federate", false}},
         false,
         QStringLiteral("Phòng Danh bạ không mã hoá — đã chặn gửi.")},
        {"without the type", {{"m.federate", false}}, true, kNotSecure},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TestHomeserver server;
        if (server.skipReason())
            GTEST_SKIP() << *server.skipReason();
        ASSERT_FALSE(server.url().isEmpty()) << server.error().toStdString();
        const std::unique_ptr<Account> owner = signIn(server, "face-owner");
        const std::unique_ptr<Account> bob = signIn(server, "face-bob");
        Json body = {{"preset", "public_chat"},
                     {"room_alias_name", kFaceDirectoryAliasLocalpart},
                     {"creation_content", c.creationContent}};
        if (c.encrypted) {
            body["initial_state"] = Json::array(
                {{{"type", "m.room.encryption"}, {"state_key", ""}, {"content", {{"algorithm", "m.megolm.v1.aes-sha2"}}}}});
        }
        const QString roomId = QString::fromStdString(awaitTask(owner->client->api()->createRoom(body)));
        MatrixFaceDirectoryBackend backend(bob->client.get());

        try {
            awaitTask(backend.joinOrCreate());
            ADD_FAILURE() << "the room was taken for the directory";
        } catch (const FaceDirectoryException& error) {
            EXPECT_EQ(error.message(), kNotSecure);
        }
        const auto membership = [&] {
            const Json state = awaitTask(owner->client->api()->roomState(roomId.toStdString()));
            for (const Json& event : state) {
                if (event.value("type", std::string()) == "m.room.member" &&
                    event.value("state_key", std::string()) == bob->userId)
                    return event["content"].value("membership", std::string());
            }
            return std::string();
        };
        EXPECT_EQ(membership(), "leave");

        // Joined by other means, the room still takes nothing.
        awaitTask(bob->client->api()->join(roomId.toStdString()));
        ASSERT_TRUE(testing::waitUntil(bob->client.get(), &MatrixClient::synced, [&] {
            const auto room = bob->client->getRoomById(roomId.toStdString());
            return room && room->membership() == "join" && room->state("m.room.create");
        }));
        try {
            awaitTask(backend.send(roomId, kFaceTemplateEventType, templateOf({axis(0)})));
            ADD_FAILURE() << "the template was sent";
        } catch (const FaceDirectoryException& error) {
            EXPECT_EQ(error.message(), c.sendRefusal);
        }
        for (const Json& event : roomEvents(*owner->client, roomId)) {
            if (event.value("sender", std::string()) == bob->userId) {
                EXPECT_EQ(event.value("type", std::string()), "m.room.member");
            }
        }
        if (c.sendRefusal == kNotSecure) {
            EXPECT_EQ(membership(), "leave");
        }
    }
}

} // namespace
} // namespace tessaly::core
