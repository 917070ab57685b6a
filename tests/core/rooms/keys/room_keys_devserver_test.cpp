/*
 * Checks against a local test homeserver that the app shows messages decrypted once their keys
 * arrive from the key backup. Device A sets up the backup, writes and uploads its keys; only then
 * does device B, the app's session, sign in, so it syncs events it cannot read. From there B
 * either gets the backup key and lets the room service fetch what is missing, or restores with the
 * passphrase. Listeners record the lists a room publishes, and the tests check these along with
 * the log and the room previews.
 */
#include "core/matrix/matrix_service.h"
#include "core/rooms/matrix_room_service.h"
#include "core/rooms/room_sessions.h"
#include "core/security/matrix_crypto_service.h"
#include "core/services/app_log_service.h"
#include "platform/matrix/client_encryption.h"
#include "platform/matrix/crypto/unpadded_base64.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_store.h"
#include "platform/matrix/security_bootstrap.h"
#include "tests/core/security/session_sandbox.h"
#include "tests/platform/matrix/devserver_client.h"
#include "tests/platform/matrix/security_bootstrap_test_device.h"
#include "tests/platform/matrix/test_homeserver.h"
#include "tests/support/await_task.h"
#include "tests/support/next_signal.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using namespace std::chrono_literals;
using platform::matrix::BootstrapTestDevice;
using platform::matrix::Json;
using testing::awaitTask;

constexpr const char* kKeysPassword = "room-keys-pw-123456";
constexpr const char* kPassphrase = "mật khẩu khoá phòng";
// Compared as a whole body with what the room service puts in place of an unreadable message, so
// the two texts must stay equal.
const QString kUndecryptable = QStringLiteral("🔒 Tin nhắn chưa thể giải mã");

// The bodies of the lists one listener of a room received.
class ShownBodies {
public:
    // The listener captures this, so the object must stay where it was built.
    ShownBodies(MatrixRoomService& rooms, const QString& roomId)
        : subscription_(rooms.getTimelineStream(roomId).listen([this](const TimelineMessages& list) {
              QStringList bodies;
              for (const TimelineMessage& message : list)
                  bodies << message.body;
              lists.push_back(bodies);
          }))
    {
    }

    // Waits through the room's emissions until the newest list shows the body.
    bool untilShown(const QString& body)
    {
        // Only the newest list counts; false means no further list was delivered in time.
        while (lists.empty() || !lists.back().contains(body))
            if (!awaitTask(testing::nextEmission(subscription_.get(), &TimelineSubscription::delivered)))
                return false;
        return true;
    }

    // Declared before the subscription, because lists can arrive while it is being set up; it also
    // outlives the subscription.
    std::vector<QStringList> lists;

private:
    std::unique_ptr<TimelineSubscription> subscription_;
};

// Device A of the account set up secret storage, cross-signing and the key
// backup and writes the messages; device B is the app's session with its
// room service, which knew none of their keys.
class RoomKeysDevserverTest : public ::testing::Test {
protected:
    explicit RoomKeysDevserverTest(const QStringList& devserverFlags = {}) : server_(devserverFlags) {}

    void SetUp() override
    {
        // A fatal failure in SetUp skips the test body but still runs TearDown, which therefore
        // checks for a login.
        ASSERT_FALSE(server_.url().isEmpty()) << server_.error().toStdString();
        RoomSessions::install(MatrixService::instance());
        ASSERT_TRUE(testing::registerDevserverAccount(server_.url(), user_, kKeysPassword));
        deviceA_ = std::make_unique<BootstrapTestDevice>(server_.url(), user_, kKeysPassword);
        platform::matrix::ScriptedBootstrapHandler handler(
            platform::matrix::ScriptedBootstrapHandler::Answers{.passphrase = std::string(kPassphrase)});
        // Has to finish before A writes anything, since the message keys are to go to the backup
        // it creates. The restore test later opens that backup with the same passphrase.
        platform::matrix::SecurityBootstrap run(deviceA_->client());
        ASSERT_TRUE(awaitTask(run.run(handler)));
    }

    void TearDown() override
    {
        // The session is one per process, so a login left behind would reach into the next test.
        if (session().isLoggedIn())
            awaitTask(session().logout());
    }

    static MatrixService& session() { return MatrixService::instance(); }
    static MatrixRoomService& rooms() { return MatrixRoomService::instance(session()); }
    // Valid only after signInB, which asserts that the encryption exists.
    static platform::matrix::ClientEncryption& encryptionB() { return *session().client().encryption(); }

    // An encrypted room of A with one message, whose key went to the backup.
    QString roomWithMessageFromA(const std::string& body)
    {
        // Encryption is part of the room's initial state, so the room is encrypted from its first
        // message on.
        const Json encryption{{"type", "m.room.encryption"}, {"state_key", ""},
                              {"content", {{"algorithm", "m.megolm.v1.aes-sha2"}}}};
        const Json createBody{{"name", "Khoá phòng"}, {"initial_state", {encryption}}};
        const std::string roomId = awaitTask(deviceA_->client().api()->createRoom(createBody));
        EXPECT_TRUE(deviceA_->knowsRoom(roomId));
        auto& encryptionA = deviceA_->encryption();
        const Json plain{{"msgtype", "m.text"}, {"body", body}};
        const Json content = awaitTask(encryptionA.encrypt(roomId, "m.room.message", plain));
        awaitTask(deviceA_->client().api()->sendMessageEvent(roomId, "m.room.encrypted",
                                                             "keys-txn-" + std::to_string(++sent_), content));
        // The upload of the message's key waits among A's outgoing requests; without this step B
        // would find nothing in the backup.
        awaitTask(encryptionA.sendOutgoingRequests());
        return QString::fromStdString(roomId);
    }

    void signInB()
    {
        awaitTask(session().initialize());
        // The answer says whether to offer a restore, not whether the sign-in worked.
        awaitTask(session().loginWithPassword(server_.url().toString(), QString::fromStdString(user_),
                                              QString::fromLatin1(kKeysPassword)));
        ASSERT_TRUE(session().isLoggedIn());
        ASSERT_NE(session().client().encryption(), nullptr);
    }

    // Waits through B's syncs until the room's encrypted event is stored.
    static void untilStoredOnB(const QString& roomId)
    {
        const auto stored = [&] {
            // The room is new, with little more than its creation events and one message, so
            // twenty entries are enough to reach it.
            for (const auto& event : session().client().database().timeline(roomId.toStdString(), 20))
                if (event.type == "m.room.encrypted")
                    return true;
            return false;
        };
        ASSERT_TRUE(testing::waitUntil(&session().client(), &platform::matrix::MatrixClient::synced, stored,
                                       testing::kAwaitCeiling, 500ms));
    }

    // B uploads to and reads from A's backup, as after a verification, without importing anything.
    void trustABackupOnB()
    {
        // Takes the backup key straight from A in this process, where a verification would have B
        // receive it as a secret.
        const std::optional<std::string> secret = deviceA_->encryption().backupKeySecret();
        ASSERT_TRUE(secret);
        // The secret is base64 text; the backup is enabled with the decoded bytes.
        const std::optional<std::string> backupKey = platform::matrix::crypto::decodeBase64(*secret);
        ASSERT_TRUE(backupKey);
        awaitTask(encryptionB().sendOutgoingRequests());
        const auto& machineA = deviceA_->encryption().machine();
        encryptionB().machine().setDeviceVerified(machineA.userId(), machineA.deviceId(), true);
        awaitTask(encryptionB().enableExistingBackup(*backupKey));
    }

    // The room list's preview of the room's last message.
    static QString previewOf(const QString& roomId)
    {
        // A room not yet listed and a room without a last message both give an empty text, so a
        // wait for some text simply goes on.
        for (const RoomInfo& room : rooms().getRooms())
            if (room.roomId == roomId)
                return room.lastMessage.value_or(QString());
        return {};
    }

    // Waits through the published room lists until the room previews the text.
    static bool untilPreviewed(const QString& roomId, const QString& text)
    {
        return testing::waitUntil(&rooms(), &MatrixRoomService::roomListChanged,
                                  [&] { return previewOf(roomId) == text; }, testing::kAwaitCeiling, 2s);
    }

    static int warningsStarting(const QString& tag, const QString& start)
    {
        // Tag, level and the start of the text must all match, so what follows the room id may
        // vary.
        int count = 0;
        for (const auto& entry : AppLogService::logs())
            if (entry.tag() == tag && entry.message().startsWith(start) && entry.level() == LogLevel::warn)
                ++count;
        return count;
    }

    static bool logged(const QString& message)
    {
        // Kept in a local so that begin and end belong to the same list.
        const auto logs = AppLogService::logs();
        return std::any_of(logs.begin(), logs.end(), [&](const auto& entry) { return entry.message() == message; });
    }

    // The first member, so the server is destroyed last, after device A and the sandbox.
    testing::TestHomeserver server_;
    testing::SessionSandbox sandbox_;
    const std::string user_ = testing::uniqueLocalpart("keys-user");
    std::unique_ptr<BootstrapTestDevice> deviceA_;
    int sent_ = 0;
};

TEST_F(RoomKeysDevserverTest, AMessageWhoseKeyOnlyTheBackupHoldsIsShownDecryptedOnceTheServiceFetchedIt)
{
    const QString roomId = roomWithMessageFromA("Tin nhắn chỉ có khoá trong sao lưu");
    signInB();
    untilStoredOnB(roomId);
    trustABackupOnB();
    // Cleared after the set-up, so the counts below cover only what is logged from opening the
    // room on.
    AppLogService::clear();

    ShownBodies shown(rooms(), roomId);
    ASSERT_FALSE(shown.lists.empty());
    // Shown first as unreadable: opening the room does not wait for the backup.
    EXPECT_TRUE(shown.lists.front().contains(kUndecryptable)) << shown.lists.front().join(u'|').toStdString();
    EXPECT_TRUE(shown.untilShown(QStringLiteral("Tin nhắn chỉ có khoá trong sao lưu")));
    EXPECT_FALSE(shown.lists.back().contains(kUndecryptable));
    // Diagnosed once, however many projections showed it undecryptable.
    EXPECT_EQ(warningsStarting(QStringLiteral("E2EE"), QStringLiteral("Thiếu khoá giải mã ở ") + roomId), 1);
    EXPECT_EQ(warningsStarting(QStringLiteral("E2EE-DIAG"), QStringLiteral("E2EE decrypt failure room=") + roomId), 1);
}

TEST_F(RoomKeysDevserverTest, AKeyRestoreDecryptsTheOpenRoomAndARoomOpenedAfterIt)
{
    const QString open = roomWithMessageFromA("Phòng đang mở");
    const QString later = roomWithMessageFromA("Phòng mở sau");
    signInB();
    untilStoredOnB(open);
    untilStoredOnB(later);

    ShownBodies openShown(rooms(), open);
    {
        // Shown once before the restore, then closed.
        ShownBodies before(rooms(), later);
        ASSERT_FALSE(before.lists.empty());
        EXPECT_TRUE(before.lists.back().contains(kUndecryptable));
    }
    // Leaves one open room, which is why the log below speaks of 1 room and the second is only
    // marked for later.
    rooms().disposeTimeline(later);
    EXPECT_TRUE(openShown.lists.back().contains(kUndecryptable));

    EXPECT_FALSE(rooms().needsRedecryptAfterKeyRestore(later));
    EXPECT_EQ(previewOf(later), kUndecryptable);
    AppLogService::clear();
    // B was not given the backup key in this test, so the passphrase is its way to the message
    // keys.
    awaitTask(MatrixCryptoService::instance().restoreKeyBackupWithPassphrase(QString::fromUtf8(kPassphrase)));
    // The passphrase restore itself only re-emits; the recovery screens reload after it.
    rooms().reloadActiveTimelinesAfterKeyRestore();
    EXPECT_TRUE(openShown.untilShown(QStringLiteral("Phòng đang mở")));
    EXPECT_TRUE(logged(QStringLiteral("🔐 Đã tải lại timeline sau khi khôi phục khóa: ") + open));
    EXPECT_FALSE(logged(QStringLiteral("🔐 Đã tải lại timeline sau khi khôi phục khóa: ") + later));
    EXPECT_TRUE(logged(QStringLiteral("🔐 Đã áp khoá khôi phục cho 1 phòng đang mở (thế hệ 1). Các phòng còn lại sẽ "
                                      "được giải mã lại khi mở lần đầu.")));
    // The open room was re-decrypted by the restore; the other one is when it opens, once.
    EXPECT_FALSE(rooms().needsRedecryptAfterKeyRestore(open));
    // Still true although its keys are restored: the mark concerns the closed timeline and is
    // cleared when the room opens.
    EXPECT_TRUE(rooms().needsRedecryptAfterKeyRestore(later));
    // The list reads the closed room's last message with the restored keys too.
    EXPECT_TRUE(untilPreviewed(later, QStringLiteral("Phòng mở sau"))) << previewOf(later).toStdString();

    ShownBodies laterShown(rooms(), later);
    EXPECT_TRUE(laterShown.untilShown(QStringLiteral("Phòng mở sau")));
    EXPECT_FALSE(rooms().needsRedecryptAfterKeyRestore(later));
}

// Every room event is answered a second after it was stored.
class RoomKeysWhileSendingDevserverTest : public RoomKeysDevserverTest {
protected:
    // The delay of 1,000 ms keeps a send in progress long enough to open another room meanwhile.
    RoomKeysWhileSendingDevserverTest()
        : RoomKeysDevserverTest({QStringLiteral("--send-delay-ms"), QStringLiteral("1000")})
    {
    }
};

TEST_F(RoomKeysWhileSendingDevserverTest, TheKeyRequestsWaitForTheSendInProgressAndRunRightAfterIt)
{
    const QString roomId = roomWithMessageFromA("Khoá về sau khi gửi xong");
    signInB();
    untilStoredOnB(roomId);
    trustABackupOnB();
    // Created without asking for encryption, so the send does not depend on message keys.
    const Json createBody{{"name", "Phòng gửi"}};
    const QString sendRoom = QString::fromStdString(awaitTask(session().client().api()->createRoom(createBody)));
    ASSERT_TRUE(testing::waitUntil(&session().client(), &platform::matrix::MatrixClient::synced,
                                   [&] { return bool(rooms().getRoomById(sendRoom)); }));

    // Started but not awaited: the task runs until it first has to wait, so the send is under way
    // when the encrypted room opens. Awaiting it here would leave nothing for the key request to
    // wait for.
    auto sending = rooms().sendMessage(QStringLiteral("Đang gửi"), sendRoom);
    ShownBodies shown(rooms(), roomId);
    awaitTask(std::move(sending));
    // These are the lists received until the send ended. The backup key was in place before it
    // began, so a fetch that did not wait could already have shown the text.
    for (const QStringList& list : shown.lists)
        EXPECT_FALSE(list.contains(QStringLiteral("Khoá về sau khi gửi xong"))) << "fetched during the send";
    EXPECT_TRUE(shown.untilShown(QStringLiteral("Khoá về sau khi gửi xong")));
}

} // namespace
} // namespace tessaly::core
