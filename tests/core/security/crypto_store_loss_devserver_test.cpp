#include "core/matrix/matrix_secure_store.h"
#include "core/matrix/matrix_service.h"
#include "core/matrix/olm_account_record.h"
#include "core/security/matrix_crypto_service.h"
#include "core/services/app_log_service.h"
#include "platform/matrix/client_encryption.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_store.h"
#include "platform/matrix/security_bootstrap.h"
#include "platform/storage/sqlite_database.h"
#include "tests/core/security/session_sandbox.h"
#include "tests/platform/matrix/devserver_client.h"
#include "tests/platform/matrix/e2ee_peer_process.h"
#include "tests/platform/matrix/security_bootstrap_test_device.h"
#include "tests/platform/matrix/test_homeserver.h"
#include "tests/support/await_task.h"
#include "tests/support/next_signal.h"

#include <QFile>
#include <set>
#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using namespace std::chrono_literals;
using platform::matrix::Json;
using platform::matrix::StoredEvent;
using testing::awaitTask;
using testing::ok;

constexpr const char* kLossPassword = "store-loss-pw-123456";

// How the crypto store comes back damaged between two runs of the app.
struct StoreDamage {
    const char* name;
    std::function<void(const std::string& cryptoPath)> apply;
};

const StoreDamage kSessionsDeleted{"SessionsDeleted", [](const std::string& path) {
                                       platform::SqliteDatabase database(path);
                                       database.exec("DELETE FROM olm_sessions; DELETE FROM inbound_group_sessions;");
                                   }};
// What a write-ahead file that held everything since the file was made leaves.
const StoreDamage kFilesDeleted{"FilesDeleted", [](const std::string& path) {
                                    for (const char* suffix : {"", "-wal", "-shm"})
                                        QFile::remove(QString::fromStdString(path + suffix));
                                }};

const StoreDamage kFileOverwritten{"FileOverwritten", [](const std::string& path) {
                                       for (const char* suffix : {"-wal", "-shm"})
                                           QFile::remove(QString::fromStdString(path + suffix));
                                       QFile file(QString::fromStdString(path));
                                       ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                                       file.write(QByteArray(8192, '\x5a'));
                                   }};

// Where the lost room key can come back from: the key backup, whose recovery
// key the app kept (the other device is gone by then), or the other device
// of the account, verified both ways (the app never had the backup). A store
// lost whole forgets that verification too, so only the backup helps then.
enum class KeySource { backup, otherDevice };

struct StoreLossCase {
    StoreDamage damage;
    KeySource source;
};

void PrintTo(const StoreLossCase& given, std::ostream* out)
{
    *out << given.damage.name << (given.source == KeySource::backup ? " / backup" : " / other device");
}

// The app as B, and a peer that shares an encrypted room with it.
class StoreLossFixture : public ::testing::Test {
protected:
    explicit StoreLossFixture(testing::PeerProgram program) : peer_(program) {}

    void SetUp() override
    {
        ASSERT_FALSE(server_.url().isEmpty()) << server_.error().toStdString();
        userId_ = testing::registerDevserverAccount(server_.url(), user_, kLossPassword).value_or("");
        peerId_ = testing::registerDevserverAccount(server_.url(), peerUser_, kLossPassword).value_or("");
        ASSERT_FALSE(userId_.empty());
        ASSERT_FALSE(peerId_.empty());
    }

    void TearDown() override { awaitTask(session()._disposeCurrentClient()); }

    static MatrixService& session() { return MatrixService::instance(); }
    static MatrixCryptoService& crypto() { return MatrixCryptoService::instance(); }
    static platform::matrix::MatrixClient& clientB() { return session().client(); }

    // Whether the app offers to restore a key backup it found.
    bool logInB()
    {
        awaitTask(session().initialize());
        return awaitTask(session().loginWithPassword(server_.url().toString(), QString::fromStdString(user_),
                                                     QString::fromLatin1(kLossPassword)));
    }

    // The peer's encrypted room with B in it, B's devices known to the peer.
    std::string peerRoomWithB(int devicesOfB)
    {
        EXPECT_TRUE(ok(peer_.run({{"command", "login"}, {"url", server_.url().toString().toStdString()},
                                  {"user", peerUser_}, {"password", kLossPassword},
                                  {"store", peerStore_.path().toStdString()}})));
        const Json created = peer_.run({{"command", "create_room"}, {"name", "Mất khoá"},
                                        {"invite", Json::array({userId_})}});
        EXPECT_TRUE(ok(created));
        const std::string roomId = created.value("room_id", std::string());
        awaitTask(clientB().api()->join(roomId));
        EXPECT_TRUE(ok(peer_.run({{"command", "await_devices"}, {"user", userId_}, {"count", devicesOfB},
                                  {"timeout", testing::kAwaitCeilingSeconds}})));
        return roomId;
    }

    // The bodies of the room's encrypted events as B reads them now.
    static std::vector<std::string> bodiesOnB(const std::string& roomId)
    {
        std::vector<std::string> bodies;
        for (const StoredEvent& event : clientB().database().timeline(roomId, 50)) {
            if (event.type != "m.room.encrypted")
                continue;
            const auto decrypted = clientB().encryption()->decrypt(roomId, event);
            bodies.push_back(decrypted.type == "m.room.encrypted" ? "<undecrypted>"
                                                                  : decrypted.content.value("body", std::string()));
        }
        return bodies;
    }

    static bool readsOnB(const std::string& roomId, const std::string& body)
    {
        return testing::waitUntil(
            &clientB(), &platform::matrix::MatrixClient::synced,
            [&] {
                const std::vector<std::string> bodies = bodiesOnB(roomId);
                return std::find(bodies.begin(), bodies.end(), body) != bodies.end();
            },
            testing::kAwaitCeiling, 500ms);
    }

    QCoro::Task<std::optional<OlmAccountRecord>> keptRecord()
    {
        return MatrixSecureStore::shared().getOlmAccountRecord(QString::fromStdString(userId_));
    }

    // What the crypto store holds, once the secure store counts it too.
    CryptoStoreCounts countsKept()
    {
        auto& store = clientB().encryption()->cryptoStore();
        const CryptoStoreCounts held{store.olmSessionCount(), store.inboundGroupSessionCount()};
        EXPECT_GE(held.olmSessions, 1u);
        EXPECT_GE(held.roomKeys, 1u);
        const auto counted = [&] {
            const std::optional<OlmAccountRecord> record = awaitTask(keptRecord());
            return record && record->counts == held;
        };
        EXPECT_TRUE(testing::retryUntil(&clientB(), &platform::matrix::MatrixClient::synced, counted, 500ms));
        return held;
    }

    // The app stops, its crypto store is damaged, and it starts again.
    void restartBAfter(const StoreDamage& damage)
    {
        const std::string cryptoPath = platform::matrix::cryptoDatabasePath(clientB().database().path());
        awaitTask(session()._disposeCurrentClient());
        damage.apply(cryptoPath);
        AppLogService::clear();
        awaitTask(session().initialize());
        ASSERT_TRUE(session().isLoggedIn());
    }

    testing::TestHomeserver server_;
    testing::SessionSandbox sandbox_;
    const std::string user_ = testing::uniqueLocalpart("loss-user");
    const std::string peerUser_ = testing::uniqueLocalpart("loss-peer");
    std::string userId_;
    std::string peerId_;
    testing::E2eePeer peer_;
    QTemporaryDir peerStore_;
};

class CryptoStoreLossDevserverTest : public StoreLossFixture, public ::testing::WithParamInterface<StoreLossCase> {
protected:
    CryptoStoreLossDevserverTest() : StoreLossFixture(testing::PeerProgram::nio) {}

    void SetUp() override
    {
        StoreLossFixture::SetUp();
        deviceA_ = std::make_unique<platform::matrix::BootstrapTestDevice>(server_.url(), user_, kLossPassword);
    }

    std::unique_ptr<platform::matrix::BootstrapTestDevice> deviceA_;
};

TEST_P(CryptoStoreLossDevserverTest, IsReportedAndHealedWithNewSessionsAndTheLostKeys)
{
    // A sets up secret storage and the key backup; B is the app, which kept the recovery key.
    platform::matrix::ScriptedBootstrapHandler handler(platform::matrix::ScriptedBootstrapHandler::Answers{});
    platform::matrix::SecurityBootstrap bootstrap(deviceA_->client());
    const std::string recoveryKey = awaitTask(bootstrap.run(handler)).value_or("");
    ASSERT_FALSE(recoveryKey.empty());
    ASSERT_TRUE(logInB());
    ASSERT_NE(clientB().encryption(), nullptr);
    const KeySource source = GetParam().source;
    if (source == KeySource::backup) {
        awaitTask(crypto().restoreKeyBackup(QString::fromStdString(recoveryKey)));
        awaitTask(crypto().storeRecoveryKey(QString::fromStdString(recoveryKey)));
    }
    const std::string deviceB = clientB().deviceId().value_or("");
    if (source == KeySource::otherDevice) {
        // As after the user verified the two devices with each other.
        const std::string deviceA = deviceA_->client().deviceId().value_or("");
        awaitTask(deviceA_->encryption().refreshDeviceKeys({userId_}));
        awaitTask(clientB().encryption()->refreshDeviceKeys({userId_}));
        deviceA_->encryption().machine().setDeviceVerified(userId_, deviceB, true);
        clientB().encryption()->machine().setDeviceVerified(userId_, deviceA, true);
    }

    // The peer's encrypted room, its first message read by B.
    const std::string roomId = peerRoomWithB(2);
    ASSERT_TRUE(ok(peer_.run({{"command", "send"}, {"room_id", roomId}, {"body", "Trước khi mất"}})));
    ASSERT_TRUE(readsOnB(roomId, "Trước khi mất"));

    // The key is in the backup and the secure store counts what the crypto store holds.
    const auto backedUp = [&] {
        const Json version = awaitTask(clientB().api()->getBackupVersion());
        return version.value("count", 0) >= 1;
    };
    ASSERT_TRUE(testing::retryUntil(&clientB(), &platform::matrix::MatrixClient::synced, backedUp, 500ms));
    const CryptoStoreCounts held = countsKept();

    if (source == KeySource::backup)
        deviceA_.reset();
    restartBAfter(GetParam().damage);

    // Everything the store held is reported lost, in the words the user reads.
    ASSERT_TRUE(session().cryptoStoreLoss().has_value()) ;
    const CryptoStoreLoss loss = *session().cryptoStoreLoss();
    EXPECT_EQ(loss, (CryptoStoreLoss{held.olmSessions, held.roomKeys}));
    const auto reported = [&] {
        for (const auto& entry : AppLogService::logs())
            if (entry.tag() == QStringLiteral("CRYPTO") && entry.message() == loss.message())
                return true;
        return false;
    };
    EXPECT_TRUE(testing::waitUntil(&clientB(), &platform::matrix::MatrixClient::synced, reported));

    // The lost room key comes back from the backup.
    EXPECT_TRUE(readsOnB(roomId, "Trước khi mất")) ;

    // The peer got a new Olm session with an m.dummy, so the key of its next room session reaches B.
    ASSERT_TRUE(ok(peer_.run({{"command", "await_olm_sessions"}, {"user", userId_}, {"device_id", deviceB},
                              {"count", 2}, {"timeout", testing::kAwaitCeilingSeconds}})));
    ASSERT_TRUE(ok(peer_.run({{"command", "rotate_session"}, {"room_id", roomId}})));
    ASSERT_TRUE(ok(peer_.run({{"command", "send"}, {"room_id", roomId}, {"body", "Sau khi mất"}})));
    EXPECT_TRUE(readsOnB(roomId, "Sau khi mất")) ;
}

INSTANTIATE_TEST_SUITE_P(Damages, CryptoStoreLossDevserverTest,
                         ::testing::Values(StoreLossCase{kSessionsDeleted, KeySource::backup},
                                           StoreLossCase{kFilesDeleted, KeySource::backup},
                                           StoreLossCase{kFileOverwritten, KeySource::backup},
                                           StoreLossCase{kSessionsDeleted, KeySource::otherDevice}),
                         [](const ::testing::TestParamInfo<StoreLossCase>& info) {
                             return std::string(info.param.damage.name)
                                    + (info.param.source == KeySource::backup ? "FromBackup" : "FromOtherDevice");
                         });

// No backup and no other device of B's: the peer's device that made the room
// session sends it again when B asks. matrix-nio answers only its own user's
// devices, so the peer is the js-sdk with its Rust crypto.
class CryptoStoreLossSessionMakerTest : public StoreLossFixture {
protected:
    CryptoStoreLossSessionMakerTest() : StoreLossFixture(testing::PeerProgram::jsSdk) {}

    void SetUp() override
    {
        if (const auto reason = testing::peerUnavailable(testing::PeerProgram::jsSdk))
            GTEST_SKIP() << *reason;
        StoreLossFixture::SetUp();
    }
};

TEST_F(CryptoStoreLossSessionMakerTest, ThePeersOldAndNextMessagesReadAgainWithTheKeyItSendsBack)
{
    EXPECT_FALSE(logInB());
    ASSERT_TRUE(session().isLoggedIn());
    ASSERT_NE(clientB().encryption(), nullptr);
    const std::string roomId = peerRoomWithB(1);
    ASSERT_TRUE(ok(peer_.run({{"command", "send"}, {"room_id", roomId}, {"body", "Trước khi mất"}})));
    ASSERT_TRUE(readsOnB(roomId, "Trước khi mất"));
    countsKept();

    restartBAfter(kFilesDeleted);
    ASSERT_TRUE(session().cryptoStoreLoss().has_value());
    EXPECT_TRUE(readsOnB(roomId, "Trước khi mất"));
    // The peer's session goes on: its next message uses the key it sent back.
    ASSERT_TRUE(ok(peer_.run({{"command", "send"}, {"room_id", roomId}, {"body", "Sau khi mất"}})));
    EXPECT_TRUE(readsOnB(roomId, "Sau khi mất"));
    std::set<std::string> sessions;
    for (const StoredEvent& event : clientB().database().timeline(roomId, 50))
        if (event.type == "m.room.encrypted")
            sessions.insert(event.content.value("session_id", std::string()));
    EXPECT_EQ(sessions.size(), 1u);
}

} // namespace
} // namespace tessaly::core
