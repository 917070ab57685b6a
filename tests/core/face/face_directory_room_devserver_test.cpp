// The face directory room on the development homeserver: two of our accounts
// and an encrypting matrix-nio peer as its members.
#include "core/matrix/room_push_rule_state.h"
#include "core/stores/draft_storage.h"
#include "core/face/face_directory_exception.h"
#include "core/face/face_tag_service.h"
#include "core/face/matrix_face_directory_backend.h"
#include "core/utils/debug_console.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_store.h"
#include "tests/core/face/face_directory_accounts.h"
#include "tests/core/temporary_preferences.h"
#include "tests/platform/matrix/devserver_client.h"
#include "tests/platform/matrix/e2ee_peer_process.h"
#include "tests/platform/matrix/test_homeserver.h"
#include "tests/support/await_ceiling.h"
#include "tests/support/await_task.h"
#include "tests/support/in_memory_secure_storage.h"
#include "tests/support/next_signal.h"

#include <QDeadlineTimer>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;
using platform::matrix::MatrixClient;
using testing::awaitTask;
using Account = FaceDirectoryAccount;

// Raised both when joining a room that fails the check and when sending into one, so the tests
// compare either refusal with it.
const QString kNotSecure = QStringLiteral("Phòng Danh bạ khuôn mặt không đạt yêu cầu bảo mật (không mã hoá hoặc "
                                          "sai loại). Đã dừng, không gửi dữ liệu. Hãy báo quản trị viên.");

// What an account reads of the room.
struct Reading {
    // The directory is computed from the events and members beside it, so all three belong to the
    // same pass.
    std::vector<FaceDirectoryEvent> events;
    std::set<QString> members;
    FaceDirectory directory;
};

// The account's reading once `done` holds for it, read again after each sync.
Reading readingWhen(Account& account, const QString& roomId, const std::function<bool(const Reading&)>& done)
{
    MatrixFaceDirectoryBackend backend(account.client.get());
    // Bounds the whole loop. When it runs out, the last reading is returned even though the
    // condition does not hold, so callers have to check the condition again themselves.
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

// Finds the room-wide event of a type, the one with an empty state key. If there is none the
// result is null, and calling value() on that throws, so a missing setting fails the test instead
// of passing unseen.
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
    // Tests that need a special server pass its flags through a derived fixture, since the server
    // is a member and is built before SetUp runs.
    explicit FaceDirectoryRoomTest(const QStringList& devserverFlags = {}) : server_(devserverFlags) {}

    void SetUp() override
    {
        // A server that cannot be run here skips the test, while one that was expected to run and
        // has no address fails it. Either way the test body does not start.
        if (server_.skipReason())
            GTEST_SKIP() << *server_.skipReason();
        ASSERT_FALSE(server_.url().isEmpty()) << server_.error().toStdString();
    }

    // GoogleTest builds a new fixture for each test, so every test starts with its own server
    // object and the fixed directory alias is still free.
    testing::TestHomeserver server_;
};

TEST_F(FaceDirectoryRoomTest, TheCreatedRoomIsTheEncryptedUnfederatedDirectory)
{
    const std::unique_ptr<Account> ann = signInToFaceDirectory(server_, "face-ann");
    MatrixFaceDirectoryBackend backend(ann->client.get());
    // Cuts at the first colon, so a port stays part of the server name: "@u:host:1" gives
    // "host:1".
    const QString server = QString::fromStdString(ann->userId.substr(ann->userId.find(':') + 1));
    EXPECT_EQ(backend.directoryAlias().value_or(QString()), "#veska_face_directory_v2:" + server);

    const QString roomId = awaitTask(backend.joinOrCreate());
    // The backend must name the room as soon as the join has finished, with no further sync
    // awaited here.
    EXPECT_EQ(backend.joinedRoomId().value_or(QString()), roomId);
    // Asks the server itself, so the alias is proven to be registered and not just remembered by
    // the client.
    const Json resolved = awaitTask(ann->client->api()->resolveRoomAlias(backend.directoryAlias()->toStdString()));
    EXPECT_EQ(resolved.value("room_id", std::string()), roomId.toStdString());

    const Json state = awaitTask(ann->client->api()->roomState(roomId.toStdString()));
    const Json create = stateContent(state, "m.room.create");
    EXPECT_EQ(create.value("type", Json()), "im.veska.face_directory");
    // Matrix rooms are federated unless this is false, so the key has to be present. The null
    // default keeps a missing key from comparing equal to false.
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
    // Keeps the position of the last event of each type: an earlier entry is erased before the
    // type is added again. Join rules, encryption, join rules therefore ends as encryption, join
    // rules.
    for (const Json& event : serverRoomEvents(*ann->client, roomId)) {
        const std::string type = event.value("type", std::string());
        if (type == "m.room.encryption" || type == "m.room.join_rules" || type == "m.room.history_visibility" ||
            type == "m.room.guest_access") {
            std::erase(settings, type);
            settings.push_back(type);
        }
    }
    EXPECT_EQ(settings, (std::vector<std::string>{"m.room.encryption", "m.room.join_rules",
                                                  "m.room.history_visibility", "m.room.guest_access"}));

    // The push rule comes back to the client through sync as account data, so it is waited for.
    EXPECT_TRUE(testing::waitUntil(ann->client.get(), &MatrixClient::synced, [&] {
        const auto rules = ann->client->database().accountData("m.push_rules");
        return rules && roomPushRuleState(*rules, roomId.toStdString()) == RoomPushRuleState::dontNotify;
    })) << "the room's notifications were never muted";
}

// Follows one directory through publishing, a late joiner, republishing and withdrawal. The order
// of joins and sends matters, because an encrypted event can be read by those who were members
// when it was sent.
TEST_F(FaceDirectoryRoomTest, MembersReadEachOthersTemplatesUntilOneWithdraws)
{
    if (const auto reason = testing::peerUnavailable(testing::PeerProgram::nio))
        GTEST_SKIP() << *reason;
    const std::unique_ptr<Account> ann = signInToFaceDirectory(server_, "face-ann");
    const std::unique_ptr<Account> bob = signInToFaceDirectory(server_, "face-bob");
    const QString annId = QString::fromStdString(ann->userId);
    const QString bobId = QString::fromStdString(bob->userId);
    MatrixFaceDirectoryBackend annRoom(ann->client.get());
    MatrixFaceDirectoryBackend bobRoom(bob->client.get());
    const QString roomId = awaitTask(annRoom.joinOrCreate());

    // The peer joins first and reads what our accounts send.
    const std::string peerUser = testing::uniqueLocalpart("face-nio");
    ASSERT_TRUE(testing::registerDevserverAccount(server_.url(), peerUser, kFaceDirectoryPassword));
    QTemporaryDir peerStore;
    testing::E2eePeer peer;
    ASSERT_TRUE(testing::ok(peer.run({{"command", "login"}, {"url", server_.url().toString().toStdString()},
                                      {"user", peerUser}, {"password", kFaceDirectoryPassword},
                                      {"store", peerStore.path().toStdString()}})));
    ASSERT_TRUE(testing::ok(peer.run({{"command", "join"}, {"room_id", roomId.toStdString()}})));
    // The peer must know ann's device before she sends, so that the event it reads further down
    // comes from a device it has seen.
    ASSERT_TRUE(testing::ok(peer.run({{"command", "await_devices"}, {"user", ann->userId}, {"count", 1},
                                      {"timeout", testing::kAwaitCeilingSeconds}})));

    const Json annTemplate = faceTemplateOf({faceAxis(0), faceAxis(1), faceAxis(2)});
    // The event id is kept because readings identify a template by the event that carried it.
    const std::optional<QString> annFirst = awaitTask(annRoom.send(roomId, kFaceTemplateEventType, annTemplate));
    ASSERT_TRUE(annFirst);

    // Bob joins through the alias after ann published: her template is history he cannot read.
    EXPECT_EQ(awaitTask(bobRoom.joinOrCreate()), roomId);
    const std::optional<QString> bobEvent = awaitTask(bobRoom.send(roomId, kFaceTemplateEventType, faceTemplateOf({faceAxis(3)})));
    ASSERT_TRUE(bobEvent);
    // Waiting for bob's own template gives the absence of ann's a meaning: a reading taken before
    // any of the events arrived would lack hers as well.
    const Reading bobBefore =
        readingWhen(*bob, roomId, [&](const Reading& reading) { return reading.directory.contains(bobId); });
    EXPECT_TRUE(bobBefore.directory.contains(bobId));
    EXPECT_FALSE(bobBefore.directory.contains(annId));

    // Asserted again after each use, because a reading that ran out of time is returned too.
    const auto both = [&](const Reading& reading) {
        return reading.directory.contains(annId) && reading.directory.contains(bobId);
    };
    const Reading annReading = readingWhen(*ann, roomId, both);
    ASSERT_TRUE(both(annReading));
    EXPECT_EQ(annReading.directory.at(bobId).templates, std::vector<FaceVector>{faceAxis(3)});
    EXPECT_EQ(annReading.directory.at(bobId).eventId, *bobEvent);
    // Bob joined after ann published, so she has to send again. The same question is answered with
    // false once her second template is among her events.
    ASSERT_TRUE(shouldRepublishFaceTemplate(annReading.events, annId));

    // The content is unchanged, but the new event is encrypted with bob in the room. The directory
    // must now point to this event and not to the first.
    const std::optional<QString> annAgain = awaitTask(annRoom.send(roomId, kFaceTemplateEventType, annTemplate));
    ASSERT_TRUE(annAgain);
    const Reading bobReading = readingWhen(*bob, roomId, both);
    ASSERT_TRUE(both(bobReading));
    EXPECT_EQ(bobReading.directory.at(annId).eventId, *annAgain);
    EXPECT_EQ(bobReading.directory.at(annId).templates, (std::vector<FaceVector>{faceAxis(0), faceAxis(1), faceAxis(2)}));
    // Waits until the second template shows up in ann's own events. Asking earlier would judge the
    // old list and still say that she must republish.
    EXPECT_FALSE(shouldRepublishFaceTemplate(
        readingWhen(*ann, roomId, [&](const Reading& reading) {
            return std::any_of(reading.events.begin(), reading.events.end(),
                               [&](const FaceDirectoryEvent& event) { return event.eventId == *annAgain; });
        }).events,
        annId));

    // An independent client reads the first template, which shows that the event on the wire is
    // proper Matrix encryption and not something that just our own code can open.
    const nlohmann::json read = peer.run({{"command", "room_events"}, {"room_id", roomId.toStdString()},
                                          {"sender", ann->userId}, {"type", kFaceTemplateEventType}, {"count", 1},
                                          {"timeout", testing::kAwaitCeilingSeconds}});
    ASSERT_TRUE(testing::ok(read));
    const nlohmann::json& event = read["events"][0];
    EXPECT_TRUE(event["encrypted"].get<bool>());
    // The names are compared as an array, so their order counts as well as their presence.
    EXPECT_EQ(event["keys"], nlohmann::json({"v", "model", "templates", "consent_version", "created_ts", "expires_ts"}));
    ASSERT_EQ(event["content"]["templates"].size(), 3U);
    for (const nlohmann::json& text : event["content"]["templates"])
        EXPECT_EQ(text.get<std::string>().size(), 684U);
    // The sent content keeps insertion order, while the peer's answer is held with sorted keys.
    // Parsing the sent text into the sorting type gives both dumps the same key order.
    EXPECT_EQ(event["content"].dump(), nlohmann::json::parse(annTemplate.dump()).dump());

    // Withdrawal: the template redacted, the withdrawal sent, the room left.
    awaitTask(bobRoom.redact(roomId, *bobEvent));
    // Has to come before the leave, since the server accepts events from members of the room and
    // from nobody else.
    ASSERT_TRUE(awaitTask(bobRoom.send(roomId, kFaceWithdrawnEventType,
                                       buildFaceWithdrawnContent(QDateTime::currentDateTime()))));
    awaitTask(bobRoom.leave(roomId));
    const nlohmann::json redaction = peer.run({{"command", "room_events"}, {"room_id", roomId.toStdString()},
                                               {"sender", bob->userId}, {"type", "m.room.redaction"}, {"count", 1},
                                               {"timeout", testing::kAwaitCeilingSeconds}});
    ASSERT_TRUE(testing::ok(redaction));
    // The redaction must name bob's template event, as seen by a client other than ours.
    EXPECT_EQ(redaction["events"][0]["redacts"], bobEvent->toStdString());
    EXPECT_EQ(redaction["events"][0]["content"].value("reason", std::string()), "Rút lại đồng ý nhận diện khuôn mặt");

    // Ann's next reading after the withdrawal and the leave arrived.
    const Reading after = readingWhen(*ann, roomId, [&](const Reading& reading) {
        // The withdrawal and the leave are separate events and may arrive in different syncs, so
        // the reading waits for both.
        const bool withdrawn = std::any_of(reading.events.begin(), reading.events.end(), [&](const auto& event) {
            return event.sender == bobId && event.type == kFaceWithdrawnEventType;
        });
        return withdrawn && !reading.members.contains(bobId);
    });
    EXPECT_FALSE(after.members.contains(bobId));
    // Bob's template is gone from the directory, while ann's is untouched by his withdrawal.
    EXPECT_FALSE(after.directory.contains(bobId));
    EXPECT_TRUE(after.directory.contains(annId));
    peer.run({{"command", "quit"}});
}

TEST_F(FaceDirectoryRoomTest, ConsentRecordAndRefusalsBeforeAnyRequest)
{
    QTemporaryDir signedOutDir;
    // This client is created but never logged in, so it has no user id to take a server name from,
    // and hence no alias.
    const std::unique_ptr<MatrixClient> signedOut = testing::devserverClient(server_.url(), signedOutDir);
    MatrixFaceDirectoryBackend nobody(signedOut.get());
    EXPECT_FALSE(nobody.directoryAlias());
    try {
        awaitTask(nobody.joinOrCreate());
        // Reached when nothing was thrown; without it the test would pass silently in that case.
        ADD_FAILURE() << "a room without a user";
    } catch (const FaceDirectoryException& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Chưa đăng nhập."));
    }

    const std::unique_ptr<Account> ann = signInToFaceDirectory(server_, "face-ann");
    MatrixFaceDirectoryBackend backend(ann->client.get());
    // Everything after the alias's first colon is the server name, so this is a well-formed room
    // id on the right server that the client has never met.
    const QString unknown = QStringLiteral("!unknown:") + backend.directoryAlias()->section(':', 1);
    try {
        awaitTask(backend.send(unknown, kFaceTemplateEventType, faceTemplateOf({faceAxis(0)})));
        ADD_FAILURE() << "sent into a room the client does not know";
    } catch (const FaceDirectoryException& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Chưa vào phòng Danh bạ."));
    }
    // Reading an unknown room gives empty results, while sending into it raises an error.
    EXPECT_TRUE(awaitTask(backend.loadEvents(unknown)).empty());
    EXPECT_TRUE(awaitTask(backend.joinedMembers(unknown)).empty());
    EXPECT_FALSE(backend.joinedRoomId());

    // The record is replaced whole and read back from sync.
    EXPECT_FALSE(backend.getAccountConsentMeta());
    awaitTask(backend.setAccountConsentMeta({{"state", "granted"}, {"version", "2026-11-01"}}));
    // Has no version on purpose: if the second write were merged into the first, the old version
    // would remain and the comparison would fail.
    const Json revoked = {{"state", "revoked"}};
    awaitTask(backend.setAccountConsentMeta(revoked));
    // The record is read from what sync delivered, so a read straight after the write may still
    // show the old one.
    EXPECT_TRUE(testing::waitUntil(ann->client.get(), &MatrixClient::synced,
                                   [&] { return backend.getAccountConsentMeta() == revoked; }))
        << backend.getAccountConsentMeta().value_or(Json()).dump();
}

TEST_F(FaceDirectoryRoomTest, ARedactionAfterTheMembershipWasLostJoinsAgainFirst)
{
    const std::unique_ptr<Account> ann = signInToFaceDirectory(server_, "face-ann");
    const std::unique_ptr<Account> bob = signInToFaceDirectory(server_, "face-bob");
    // The temporary backend lives until the end of the full expression, which includes the wait,
    // so the coroutine does not outlive it.
    const QString roomId = awaitTask(MatrixFaceDirectoryBackend(ann->client.get()).joinOrCreate());
    MatrixFaceDirectoryBackend bobRoom(bob->client.get());
    ASSERT_EQ(awaitTask(bobRoom.joinOrCreate()), roomId);
    const std::optional<QString> eventId = awaitTask(bobRoom.send(roomId, kFaceTemplateEventType, faceTemplateOf({faceAxis(0)})));
    ASSERT_TRUE(eventId);
    // Leaves through the plain API, so the backend is not involved and has to notice the lost
    // membership from the client's state.
    awaitTask(bob->client->api()->leave(roomId.toStdString()));
    // Without this wait the client could still believe it is joined, and the path that joins again
    // would not be taken.
    ASSERT_TRUE(testing::waitUntil(bob->client.get(), &MatrixClient::synced, [&] {
        return bob->client->getRoomById(roomId.toStdString())->membership() == "leave";
    }));

    awaitTask(bobRoom.redact(roomId, *eventId));
    // Fetched by ann straight from the server, so the result does not depend on bob's view of the
    // room.
    const Json redacted = awaitTask(ann->client->api()->event(roomId.toStdString(), eventId->toStdString()));
    EXPECT_TRUE(redacted.value("unsigned", Json::object()).contains("redacted_because")) << redacted.dump();
    // Redaction strips the content, so the encrypted payload is no longer served.
    EXPECT_EQ(redacted.value("content", Json::object()), Json::object());
    const Json state = awaitTask(ann->client->api()->roomState(roomId.toStdString()));
    const auto bobMember = std::find_if(state.begin(), state.end(), [&](const Json& event) {
        return event.value("type", std::string()) == "m.room.member" &&
               event.value("state_key", std::string()) == bob->userId;
    });
    // Fatal, because the iterator is dereferenced next.
    ASSERT_NE(bobMember, state.end());
    // The redaction joined the room again and did not leave it afterwards.
    EXPECT_EQ((*bobMember)["content"].value("membership", std::string()), "join");
}

TEST_F(FaceDirectoryRoomTest, ABannedUserIsToldTheRoomCouldNotBeEntered)
{
    const std::unique_ptr<Account> ann = signInToFaceDirectory(server_, "face-ann");
    const std::unique_ptr<Account> bob = signInToFaceDirectory(server_, "face-bob");
    const QString roomId = awaitTask(MatrixFaceDirectoryBackend(ann->client.get()).joinOrCreate());
    // Ann may ban because she created the room, which gives her the highest power level.
    awaitTask(ann->client->api()->ban(roomId.toStdString(), bob->userId));

    // Has to exist before the join, or the note printed during it would be missed.
    DebugConsoleCapture console;
    try {
        awaitTask(MatrixFaceDirectoryBackend(bob->client.get()).joinOrCreate());
        ADD_FAILURE() << "a banned user entered the room";
    } catch (const FaceDirectoryException& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Không vào được phòng Danh bạ khuôn mặt."));
    }
    const QString note = QStringLiteral("ℹ️ FaceDirectoryBackend.joinOrCreate join note: ");
    // Just the start of the line is compared, so the test does not depend on the detail that
    // follows it.
    EXPECT_TRUE(std::any_of(console.lines().begin(), console.lines().end(),
                            [&](const QString& line) { return line.startsWith(note); }))
        << console.lines().join('\n').toStdString();
}

// Moves the clock over three days: enabled on 1 December, withdrawn on the 2nd with the server out
// of reach, and finished by maintenance on the 3rd.
TEST_F(FaceDirectoryRoomTest, AWithdrawalTheServerMissedIsFinishedByTheNextMaintenance)
{
    const std::unique_ptr<Account> ann = signInToFaceDirectory(server_, "face-owed");
    const QString annId = QString::fromStdString(ann->userId);
    testing::TemporaryPreferences preferences;
    testing::InMemorySecureStorage secure;
    const auto vault = std::make_shared<EncryptedJsonVault>(
        QStringLiteral("face_tag"), std::make_shared<PreferenceDraftStorage>(), SecureDraftKeys(secure));
    // The service's clock reads this variable by reference, so assigning to it moves the service's
    // time. It is declared before the service for that reason.
    QDateTime now(QDate(2026, 12, 1), QTime(9, 0));
    MatrixClient* client = ann->client.get();
    // No engine is given, as the vectors are passed in ready-made. The factory makes a new backend
    // on the same client whenever it is called.
    FaceTagService tags(
        annId, vault, nullptr, [client] { return std::make_unique<MatrixFaceDirectoryBackend>(client); },
        [&now] { return now; });
    awaitTask(tags.enable({faceAxis(0)}));
    const QString roomId = MatrixFaceDirectoryBackend(client).joinedRoomId().value_or(QString());
    ASSERT_FALSE(roomId.isEmpty());
    // Reads the client's local copy of the record, which is why it can still answer while the
    // server is out of reach. A missing record gives an empty string.
    const auto consentStatus = [client] {
        return MatrixFaceDirectoryBackend(client).getAccountConsentMeta().value_or(Json()).value("status", "");
    };
    ASSERT_EQ(consentStatus(), "granted");

    // The server out of reach: an address that refuses connections.
    const QUrl homeserver = client->homeserver();
    QUrl refused;
    {
        // Listening makes the system choose a free port. The server closes at the end of this
        // block, so later connections to that port are refused at once instead of timing out.
        QTcpServer closed;
        ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
        refused = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort()));
    }
    client->setHomeserver(refused);
    // Kept apart from the moving clock, because the record must later carry this moment and not
    // the time at which the withdrawal was finished.
    const QDateTime withdrawn = now.addDays(1);
    now = withdrawn;
    // The caller is told of the failure, yet the withdrawal already counts on the device, as the
    // next checks show.
    EXPECT_THROW(awaitTask(tags.withdraw()), FaceDirectoryException);
    // The marker is the whole entry: the templates are gone from the vault although the server has
    // not heard of the withdrawal.
    EXPECT_EQ(awaitTask(vault->read(annId)), (StoreJson{{"withdrawal_pending", withdrawn.toMSecsSinceEpoch()}}));
    // The grant the device still holds from the server is not taken back.
    EXPECT_EQ(consentStatus(), "granted");
    EXPECT_EQ(awaitTask(tags.loadState()).status, FaceConsentStatus::off);
    // Maintenance that cannot reach the server does not throw. It reports off and keeps the
    // marker, so a later run can try again.
    EXPECT_EQ(awaitTask(tags.maintain()).status, FaceConsentStatus::off);
    EXPECT_TRUE(awaitTask(vault->read(annId)));

    client->setHomeserver(homeserver);
    now = withdrawn.addDays(1);
    EXPECT_EQ(awaitTask(tags.maintain()).status, FaceConsentStatus::off);
    // The entry is removed now that nothing is owed to the server.
    EXPECT_EQ(awaitTask(vault->read(annId)), std::nullopt);
    // Read from the server, not from the local copy. The record carries 2 December, although
    // maintenance ran on the 3rd.
    EXPECT_EQ(awaitTask(client->api()->accountData(ann->userId, kFaceConsentMetaType)),
              revokedFaceConsentMeta(withdrawn));
    const std::vector<Json> events = serverRoomEvents(*client, roomId);
    const auto sentBy = [&](const char* type) {
        return std::count_if(events.begin(), events.end(), [&](const Json& event) {
            return event.value("sender", std::string()) == ann->userId && event.value("type", std::string()) == type;
        });
    };
    // The template redacted, the withdrawal sent after it, the room left.
    EXPECT_EQ(sentBy("m.room.redaction"), 1);
    // The template and the withdrawal. A redacted event loses its content but keeps its type, so
    // the template is still counted here.
    EXPECT_EQ(sentBy("m.room.encrypted"), 2);
    EXPECT_TRUE(testing::waitUntil(client, &MatrixClient::synced, [&] {
        return client->getRoomById(roomId.toStdString())->membership() == "leave";
    }));
}

// The first alias lookup is answered only once released.
class FaceDirectoryCreationRaceTest : public FaceDirectoryRoomTest {
protected:
    // Holds back the first answer under the alias lookup path; the lookups after it are answered
    // normally.
    FaceDirectoryCreationRaceTest()
        : FaceDirectoryRoomTest({QStringLiteral("--hold-path"), QStringLiteral("/directory/room/"),
                                 QStringLiteral("--hold-first"), QStringLiteral("1")})
    {
    }
};

// Reproduces two accounts creating the directory at once: bob acts on an answer that was true when
// given and is outdated by the time he gets it.
TEST_F(FaceDirectoryCreationRaceTest, ACreationRefusedForATakenAliasJoinsTheOtherRoom)
{
    const std::unique_ptr<Account> ann = signInToFaceDirectory(server_, "face-ann");
    const std::unique_ptr<Account> bob = signInToFaceDirectory(server_, "face-bob");
    MatrixFaceDirectoryBackend bobRoom(bob->client.get());
    // Bob learns that there is no room, but only after ann made it.
    QCoro::Task<QString> bobJoin = bobRoom.joinOrCreate();
    // A QCoro task starts running when it is called, so bob's lookup is already on its way.
    // Waiting for the held answer makes sure that his lookup is the first one and ann's the
    // second.
    ASSERT_EQ(testing::awaitHeldAnswers(server_.url()), 1);
    const QString roomId = awaitTask(MatrixFaceDirectoryBackend(ann->client.get()).joinOrCreate());
    // Bob now hears that there is no room and tries to create one, which the server refuses
    // because ann's holds the alias.
    ASSERT_EQ(testing::releaseHeldAnswers(server_.url()), 1);

    // The task can be moved but not copied, and moving it in hands it over to the wait.
    EXPECT_EQ(awaitTask(std::move(bobJoin)), roomId);
    EXPECT_EQ(bobRoom.joinedRoomId().value_or(QString()), roomId);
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
    // Each case fails a single requirement and meets the others, so a refusal can be put down to
    // that one. A missing m.federate means federated, and the unencrypted case has its own message
    // for a send.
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
        // A new server for each case, since an alias can point to just one room at a time and the
        // cases all use the same one.
        testing::TestHomeserver server;
        // Returns from the whole test, so the remaining cases are not run either.
        if (server.skipReason())
            GTEST_SKIP() << *server.skipReason();
        ASSERT_FALSE(server.url().isEmpty()) << server.error().toStdString();
        const std::unique_ptr<Account> owner = signInToFaceDirectory(server, "face-owner");
        const std::unique_ptr<Account> bob = signInToFaceDirectory(server, "face-bob");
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
            // Joining gives the same message in all the cases; they differ when something is sent.
            EXPECT_EQ(error.message(), kNotSecure);
        }
        // Bob's membership as the server holds it, asked through the owner. An empty string means
        // he never had one, so "leave" shows that he was in the room and went out again.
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
        // The create event is waited for along with the membership, so that the send below is
        // judged on the room's synced state. The room can still be null before the first sync that
        // brings it.
        ASSERT_TRUE(testing::waitUntil(bob->client.get(), &MatrixClient::synced, [&] {
            const auto room = bob->client->getRoomById(roomId.toStdString());
            return room && room->membership() == "join" && room->state("m.room.create");
        }));
        try {
            awaitTask(backend.send(roomId, kFaceTemplateEventType, faceTemplateOf({faceAxis(0)})));
            ADD_FAILURE() << "the template was sent";
        } catch (const FaceDirectoryException& error) {
            EXPECT_EQ(error.message(), c.sendRefusal);
        }
        // Looks at the raw events, encrypted ones included: bob may have left traces of joining
        // and leaving, but no message of any kind.
        for (const Json& event : serverRoomEvents(*owner->client, roomId)) {
            if (event.value("sender", std::string()) == bob->userId) {
                EXPECT_EQ(event.value("type", std::string()), "m.room.member");
            }
        }
        // In these cases the refused send also leaves the room again. For the unencrypted room the
        // membership after the send is not checked.
        if (c.sendRefusal == kNotSecure) {
            EXPECT_EQ(membership(), "leave");
        }
    }
}

} // namespace
} // namespace tessaly::core
