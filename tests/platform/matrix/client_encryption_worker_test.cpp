#include "platform/http/http_client.h"
#include "platform/matrix/client_encryption.h"
#include "platform/matrix/crypto/sqlite_crypto_store.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_store.h"
#include "devserver_client.h"
#include "test_homeserver.h"
#include "tests/support/await_task.h"
#include "tests/support/next_signal.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace tessaly::platform::matrix {
namespace {

using namespace std::chrono_literals;
using tessaly::testing::awaitTask;
using tessaly::testing::OnceGate;

constexpr const char* kWorkerPassword = "worker-pw-123456";
const Json kEncryption = {{"type", "m.room.encryption"}, {"state_key", ""},
                          {"content", {{"algorithm", "m.megolm.v1.aes-sha2"}}}};

// Stands between the encryption and the worker thread: notes each batch,
// and holds the watched ones until the test lets them go when holding is asked for.
struct WorkerGate {
    std::size_t sessions = 0;
    std::size_t messages = 0;
    std::size_t inbound = 0;
    // Claims and room key shares, or the Olm messages of a sync.
    bool watchesSyncs = false;
    bool hold = false;
    std::shared_ptr<OnceGate> handedOver = std::make_shared<OnceGate>();
    std::shared_ptr<OnceGate> released = std::make_shared<OnceGate>();
    std::shared_ptr<OnceGate> done = std::make_shared<OnceGate>();
};

QCoro::Task<crypto::OlmBatch> throughGate(std::shared_ptr<WorkerGate> gate, crypto::OlmBatch batch)
{
    gate->sessions += batch.sessions.size();
    gate->messages += batch.messages.size();
    gate->inbound += batch.inbound.size();
    const bool watched =
        gate->watchesSyncs ? !batch.inbound.empty() : !batch.sessions.empty() || !batch.messages.empty();
    if (!watched)
        co_return co_await runOffThread(std::move(batch));
    gate->handedOver->open();
    if (gate->hold)
        co_await gate->released->opens();
    crypto::OlmBatch ran = co_await runOffThread(std::move(batch));
    gate->done->open();
    co_return ran;
}

class ClientEncryptionWorkerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(server_.url().isEmpty()) << server_.error().toStdString();
        ASSERT_TRUE(tessaly::testing::registerDevserverAccount(server_.url(), ourUser_, kWorkerPassword));
        const std::optional<std::string> peer =
            tessaly::testing::registerDevserverAccount(server_.url(), peerUser_, kWorkerPassword);
        ASSERT_TRUE(peer);
        peerUserId_ = *peer;

        ClientOptions options;
        options.database = std::make_shared<MatrixStore>(ourDir_.filePath("account.db").toStdString());
        options.http = std::make_shared<http::HttpClient>();
        options.pickleKeySource = tessaly::testing::fixedPickleKey;
        options.olmWorker = [gate = gate_](crypto::OlmBatch batch) { return throughGate(gate, std::move(batch)); };
        ours_ = std::make_unique<MatrixClient>(std::move(options));
        ours_->setHomeserver(server_.url());
        awaitTask(ours_->loginWithPassword(ourUser_, kWorkerPassword, "our device"));
        peer_ = tessaly::testing::loggedInClient(server_.url(), peerDir_, peerUser_, kWorkerPassword, "peer device");

        roomId_ = awaitTask(ours_->api()->createRoom(
            {{"name", "Phòng mã hoá"}, {"invite", {peerUserId_}}, {"initial_state", {kEncryption}}}));
        awaitTask(peer_->api()->join(roomId_));
        ASSERT_TRUE(tessaly::testing::waitUntil(ours_.get(), &MatrixClient::synced, [&] {
            return Room(ours_->database(), roomId_).encryption().has_value();
        }));
        // The peer's device is listed before we send, so the share has one to go to.
        ASSERT_TRUE(tessaly::testing::waitUntil(
            peer_.get(), &MatrixClient::synced, [&] { return peer_->encryption()->cryptoStore().deviceKeysUploaded(); },
            tessaly::testing::kAwaitCeiling, 500ms));
        awaitTask(ours_->encryption()->refreshDeviceKeys({peerUserId_}));
        ASSERT_EQ(ours_->encryption()->machine().devices(peerUserId_).size(), 1u);
    }

    QCoro::Task<Json> encryptText(const std::string& body)
    {
        return ours_->encryption()->encrypt(roomId_, "m.room.message", {{"msgtype", "m.text"}, {"body", body}});
    }

    // With our sync stopped, the peer sends one message under each of `count`
    // new room keys, so that our next sync brings their Olm messages at once.
    std::vector<StoredEvent> peerSendsUnderNewKeys(int count)
    {
        awaitTask(ours_->abortSync());
        std::vector<StoredEvent> sent;
        for (int i = 0; i < count; ++i) {
            peer_->encryption()->machine().invalidateGroupSession(roomId_);
            const Json content = awaitTask(peer_->encryption()->encrypt(
                roomId_, "m.room.message", {{"msgtype", "m.text"}, {"body", "Khoá " + std::to_string(i)}}));
            sent.push_back({"$key" + std::to_string(i), "m.room.encrypted", peerUserId_, 1, std::nullopt, content});
        }
        ours_->ensureSyncing();
        return sent;
    }

    tessaly::testing::TestHomeserver server_;
    const std::string ourUser_ = tessaly::testing::uniqueLocalpart("worker-ours");
    const std::string peerUser_ = tessaly::testing::uniqueLocalpart("worker-peer");
    std::string peerUserId_;
    QTemporaryDir ourDir_;
    QTemporaryDir peerDir_;
    std::shared_ptr<WorkerGate> gate_ = std::make_shared<WorkerGate>();
    std::unique_ptr<MatrixClient> ours_;
    std::unique_ptr<MatrixClient> peer_;
    std::string roomId_;
};

TEST_F(ClientEncryptionWorkerTest, TheSessionAndTheRoomKeyAreMadeByTheWorkerAndThePeerReadsTheMessage)
{
    const Json content = awaitTask(encryptText("Chào từ luồng phụ"));
    EXPECT_EQ(gate_->sessions, 1u) << "the session with the peer's device came from the worker";
    EXPECT_EQ(gate_->messages, 1u) << "the room key for the peer's device was encrypted by the worker";

    const StoredEvent event{"$worker", "m.room.encrypted", ours_->userId().value(), 1, std::nullopt, content};
    std::string read;
    EXPECT_TRUE(tessaly::testing::waitUntil(
        peer_.get(), &MatrixClient::synced,
        [&] {
            read = peer_->encryption()->decrypt(roomId_, event).content.value("body", std::string());
            return read == "Chào từ luồng phụ";
        },
        tessaly::testing::kAwaitCeiling, 500ms))
        << "the peer read: " << read;
}

TEST_F(ClientEncryptionWorkerTest, ASignOutWhileTheWorkerHoldsTheSessionsEndsTheSendQuietly)
{
    gate_->hold = true;
    QCoro::Task<Json> sending = encryptText("Không bao giờ đi");
    ASSERT_TRUE(awaitTask(gate_->handedOver->opens()));
    ASSERT_EQ(gate_->sessions, 1u) << "the claim's sessions are with the worker";

    awaitTask(ours_->logout());
    ASSERT_EQ(ours_->encryption(), nullptr);
    gate_->released->open();
    ASSERT_TRUE(awaitTask(gate_->done->opens()));
    EXPECT_THROW(awaitTask(std::move(sending)), std::runtime_error);
    EXPECT_EQ(gate_->messages, 0u) << "no room key was prepared after the sign-out";

    // What the batch made never reached the closed store.
    crypto::SqliteCryptoStore store(cryptoDatabasePath(ourDir_.filePath("account.db").toStdString()));
    EXPECT_FALSE(store.accountPickle());
    EXPECT_TRUE(store.olmSessions(peer_->encryption()->machine().curve25519Key()).empty());
}

TEST_F(ClientEncryptionWorkerTest, ASyncOfManyRoomKeysIsDecryptedByTheWorkerAndEveryMessageReads)
{
    const std::vector<StoredEvent> sent = peerSendsUnderNewKeys(10);
    std::size_t read = 0;
    EXPECT_TRUE(tessaly::testing::waitUntil(ours_.get(), &MatrixClient::synced, [&] {
        read = 0;
        for (const StoredEvent& event : sent)
            read += ours_->encryption()->decrypt(roomId_, event).content.value("body", std::string()).rfind("Khoá ", 0) == 0;
        return read == sent.size();
    })) << read << " of " << sent.size() << " read";
    EXPECT_GE(gate_->inbound, sent.size()) << "the sync's Olm messages went to the worker";
}

TEST_F(ClientEncryptionWorkerTest, ASignOutWhileTheWorkerDecryptsASyncEndsItQuietly)
{
    gate_->watchesSyncs = true;
    gate_->hold = true;
    peerSendsUnderNewKeys(10);
    ASSERT_TRUE(awaitTask(gate_->handedOver->opens()));

    awaitTask(ours_->logout());
    ASSERT_EQ(ours_->encryption(), nullptr);
    gate_->released->open();
    ASSERT_TRUE(awaitTask(gate_->done->opens()));
    // The held sync goes back to a stopped loop and a closed store; nothing is kept of it.
    crypto::SqliteCryptoStore store(cryptoDatabasePath(ourDir_.filePath("account.db").toStdString()));
    EXPECT_FALSE(store.accountPickle());
    EXPECT_TRUE(store.olmSessions(peer_->encryption()->machine().curve25519Key()).empty());
}

} // namespace
} // namespace tessaly::platform::matrix
