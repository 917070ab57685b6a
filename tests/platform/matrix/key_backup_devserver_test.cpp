#include "platform/http/http_client.h"
#include "platform/matrix/client_encryption.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_store.h"
#include "platform/matrix/sync_changes.h"
#include "await_value.h"
#include "devserver_client.h"
#include "devserver_process.h"
#include "tests/support/next_signal.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tessaly::platform::matrix {
namespace {

using namespace std::chrono_literals;
using tessaly::testing::awaitTask;
using tessaly::testing::awaitValue;

constexpr const char* kUser = "backup-user";
constexpr const char* kPassword = "backup-pw-123456";

QCoro::Task<std::string> pickleKey(std::string)
{
    co_return std::string("key-backup-test-pickle-key");
}

// One signed-in device with its own stores.
class Device {
public:
    explicit Device(const QUrl& server)
        : client_(tessaly::testing::loggedInClient(server, dir_, pickleKey, kUser, kPassword, "backup test"))
    {
    }

    MatrixClient& client() { return *client_; }
    ClientEncryption& encryption() { return *client_->encryption(); }

    // Waits through syncs until the room's state is stored.
    bool knowsRoom(const std::string& roomId)
    {
        for (int sync = 0; sync < 60 && !client_->database().room(roomId); ++sync)
            awaitValue(tessaly::testing::nextValue<SyncChanges>(client_.get(), &MatrixClient::synced, 500ms));
        return client_->database().room(roomId).has_value();
    }

private:
    QTemporaryDir dir_;
    std::unique_ptr<MatrixClient> client_;
};

class KeyBackupDevserverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(server_.url().isEmpty()) << server_.error().toStdString();
        ASSERT_TRUE(tessaly::testing::registerDevserverAccount(server_.url(), kUser, kPassword));
    }

    // The bodies of the room's encrypted messages as the device decrypts them.
    static std::vector<std::string> bodiesOf(Device& device, const std::string& roomId)
    {
        const Json history =
            awaitValue(device.client().api()->messages(roomId, std::nullopt, Direction::Backward, 50));
        std::vector<std::string> bodies;
        for (const Json& raw : history.at("chunk")) {
            const StoredEvent event = parseEvent(raw);
            if (event.type == "m.room.encrypted")
                bodies.push_back(device.encryption().decrypt(roomId, event).content.value("body", std::string()));
        }
        return bodies;
    }

    tessaly::testing::DevserverProcess server_;
};

TEST_F(KeyBackupDevserverTest, ANewDeviceRestoresTheKeysAndReadsTheHistory)
{
    Device first(server_.url());
    const Json encryption{{"type", "m.room.encryption"}, {"state_key", ""},
                          {"content", {{"algorithm", "m.megolm.v1.aes-sha2"}}}};
    const std::string roomId =
        awaitValue(first.client().api()->createRoom({{"name", "Sao lưu"}, {"initial_state", {encryption}}}));
    ASSERT_TRUE(first.knowsRoom(roomId));
    const std::string backupKey = awaitValue(first.encryption().createBackup());
    const Json content = awaitValue(first.encryption().encrypt(
        roomId, "m.room.message", {{"msgtype", "m.text"}, {"body", "Tin nhắn cũ"}}));
    awaitValue(first.client().api()->sendMessageEvent(roomId, "m.room.encrypted", "backup-txn-1", content));
    // The new session goes up with the next round.
    awaitTask(first.encryption().sendOutgoingRequests());

    Device second(server_.url());
    ASSERT_TRUE(second.knowsRoom(roomId));
    const std::string wrongKey(backupKey.size(), '\x01');
    EXPECT_THROW(awaitValue(second.encryption().restoreFromBackup(wrongKey)), KeyBackupError);
    // Signed by the first device, which the second does not trust yet.
    EXPECT_THROW(awaitTask(second.encryption().enableExistingBackup(backupKey)), KeyBackupError);
    EXPECT_FALSE(second.encryption().machine().backupVersion());

    EXPECT_EQ(awaitValue(second.encryption().restoreFromBackup(backupKey)), 1u);
    EXPECT_EQ(bodiesOf(second, roomId), std::vector<std::string>{"Tin nhắn cũ"});

    // A device that trusts the first one uses the backup and fetches one session on demand.
    Device third(server_.url());
    ASSERT_TRUE(third.knowsRoom(roomId));
    awaitTask(third.encryption().sendOutgoingRequests());
    const crypto::CryptoMachine& signer = first.encryption().machine();
    third.encryption().machine().setDeviceVerified(signer.userId(), signer.deviceId(), true);
    awaitTask(third.encryption().enableExistingBackup(backupKey));
    EXPECT_TRUE(third.encryption().machine().backupVersion());
    EXPECT_FALSE(awaitValue(third.encryption().restoreRoomKey(roomId, "no such session")));
    EXPECT_TRUE(awaitValue(third.encryption().restoreRoomKey(roomId, content.at("session_id").get<std::string>())));
    EXPECT_EQ(bodiesOf(third, roomId), std::vector<std::string>{"Tin nhắn cũ"});
}

} // namespace
} // namespace tessaly::platform::matrix
