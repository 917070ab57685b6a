/*
 * Checks against a test homeserver that restoring the key backup makes older encrypted messages
 * readable in the app's session. In the usual path device A sets up security and sends encrypted
 * events, B signs in and syncs them, and a restore with a recovery key or passphrase is tried
 * before the bodies are read again. MatrixService and MatrixCryptoService are singletons that live
 * across tests, so SetUp plugs in a recording room key helper and TearDown unplugs it and disposes
 * the client. Changes to A's key description have to come before B signs in.
 */
#include "core/matrix/matrix_secure_store.h"
#include "core/matrix/matrix_service.h"
#include "core/security/crypto_errors.h"
#include "core/security/matrix_crypto_service.h"
#include "core/security/room_key_work.h"
#include "core/services/app_log_service.h"
#include "core/stores/draft_storage.h"
#include "platform/crypto/secure_random.h"
#include "platform/matrix/client_encryption.h"
#include "platform/matrix/client_secret_storage.h"
#include "platform/matrix/client_secret_storage_key.h"
#include "platform/matrix/crypto/recovery_key.h"
#include "platform/matrix/crypto/secret_storage.h"
#include "platform/matrix/crypto/unpadded_base64.h"
#include "platform/matrix/matrix_store.h"
#include "platform/matrix/security_bootstrap.h"
#include "platform/matrix/timeline.h"
#include "tests/core/security/recording_room_key_work.h"
#include "tests/core/security/session_sandbox.h"
#include "tests/platform/matrix/devserver_client.h"
#include "tests/platform/matrix/security_bootstrap_test_device.h"
#include "tests/platform/matrix/test_homeserver.h"
#include "tests/support/await_task.h"
#include "tests/support/next_signal.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using namespace std::chrono_literals;
using platform::matrix::BootstrapTestDevice;
using platform::matrix::Json;
using platform::matrix::ScriptedBootstrapHandler;
using platform::matrix::StoredEvent;
using testing::awaitTask;
using testing::RecordingRoomKeyWork;

constexpr const char* kPassword = "restore-pw-123456";
// Holds letters outside Latin-1, so the tests convert it with fromUtf8. Reading it with
// fromLatin1, as is done for the ASCII password, would give another passphrase.
constexpr const char* kPassphrase = "mật khẩu bảo mật của tôi";
// This text and the next are compared in full, so a change of wording in the service has to be
// repeated here. They tell a key that does not match from one that cannot be checked at all.
const QString kWrongKeyMessage = QStringLiteral("Khóa phục hồi không đúng hoặc không khớp với bản sao lưu trên máy chủ.");
const QString kUncheckableKeyMessage = QStringLiteral(
    "Không kiểm tra được khóa: khóa bảo mật trên máy chủ thiếu dữ liệu đối chiếu (iv, mac). Vui lòng thiết lập lại "
    "bảo mật cho tài khoản.");

// Device A of the account is a library-level device that set up secret
// storage, cross-signing and the key backup; device B is the app's session.
class MatrixCryptoRestoreDevserverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp skips the test body but not TearDown, which therefore touches
        // the singletons only and not deviceA_, possibly still null.
        ASSERT_FALSE(server_.url().isEmpty()) << server_.error().toStdString();
        crypto().setRoomKeyWork(&rooms_);
        ASSERT_TRUE(testing::registerDevserverAccount(server_.url(), user_, kPassword));
        deviceA_ = std::make_unique<BootstrapTestDevice>(server_.url(), user_, kPassword);
    }

    void TearDown() override
    {
        // The service outlives this fixture and would otherwise keep a pointer to the destroyed
        // rooms_.
        crypto().setRoomKeyWork(nullptr);
        awaitTask(session()._disposeCurrentClient());
    }

    static MatrixService& session() { return MatrixService::instance(); }
    static MatrixCryptoService& crypto() { return MatrixCryptoService::instance(); }
    // Valid only after signInB(), which asserts that the encryption exists. It is looked up on
    // each call because a restart disposes the client it belongs to.
    static platform::matrix::ClientEncryption& encryptionB() { return *session().client().encryption(); }

    // Device A's recovery key.
    std::string bootstrapA(std::optional<std::string> passphrase = std::nullopt)
    {
        ScriptedBootstrapHandler handler(ScriptedBootstrapHandler::Answers{.passphrase = std::move(passphrase)});
        platform::matrix::SecurityBootstrap run(deviceA_->client());
        // A run without a recovery key gives an empty string, which the tests assert against
        // before going on.
        return awaitTask(run.run(handler)).value_or("");
    }

    // Replaces the description of A's default key on the server, before B syncs it.
    void describeKeyOnA(const std::function<Json(Json)>& change)
    {
        platform::matrix::ClientSecretStorage& storage = deviceA_->client().secretStorage();
        const std::optional<std::string> keyId = awaitTask(storage.defaultKeyId());
        ASSERT_TRUE(keyId.has_value());
        const std::optional<Json> description = awaitTask(storage.keyDescription(*keyId));
        ASSERT_TRUE(description.has_value());
        // Setting account data replaces the whole event instead of merging into it, so a field
        // that change erased is really gone from the server. The key id, and with it the event
        // type, stays the same.
        awaitTask(deviceA_->client().api()->setAccountData(
            deviceA_->client().userId().value_or(std::string()), platform::matrix::keyDescriptionEventType(*keyId),
            change(*description)));
    }

    std::string createEncryptedRoomOnA()
    {
        // Encryption is part of the initial state, so the room is encrypted from its creation and
        // no separate state event has to be awaited.
        const Json encryption{{"type", "m.room.encryption"}, {"state_key", ""},
                              {"content", {{"algorithm", "m.megolm.v1.aes-sha2"}}}};
        const std::string roomId =
            awaitTask(deviceA_->client().api()->createRoom({{"name", "Khôi phục"}, {"initial_state", {encryption}}}));
        // EXPECT is used because a fatal ASSERT can only stand in a function that returns void.
        EXPECT_TRUE(deviceA_->knowsRoom(roomId));
        return roomId;
    }

    // Sends the text encrypted from A; its key goes to the backup before this returns.
    void sendFromA(const std::string& roomId, const std::string& body)
    {
        auto& encryption = *deviceA_->client().encryption();
        const Json content =
            awaitTask(encryption.encrypt(roomId, "m.room.message", {{"msgtype", "m.text"}, {"body", body}}));
        // Each send needs its own transaction id: the server takes a repeated one for a retry and
        // answers with the earlier event instead of storing a new one.
        awaitTask(deviceA_->client().api()->sendMessageEvent(roomId, "m.room.encrypted", "restore-txn-" + std::to_string(++sent_), content));
        // Without this step the message would be on the server but a restore would find no key for
        // it in the backup.
        awaitTask(encryption.sendOutgoingRequests());
    }

    void signInB()
    {
        awaitTask(session().initialize());
        // The answer says whether to offer a restore, not whether the sign-in worked.
        awaitTask(session().loginWithPassword(server_.url().toString(), QString::fromStdString(user_),
                                              QString::fromLatin1(kPassword)));
        ASSERT_TRUE(session().isLoggedIn());
        ASSERT_NE(session().client().encryption(), nullptr);
    }

    // B's stored encrypted events of the room, once its syncs brought `count` of them.
    static std::vector<StoredEvent> encryptedEventsOnB(const std::string& roomId, std::size_t count)
    {
        std::vector<StoredEvent> events;
        const auto stored = [&] {
            // The predicate may run several times, and the list is rebuilt from the database each
            // time; appending to the old one would count events twice.
            events.clear();
            for (const StoredEvent& event : session().client().database().timeline(roomId, 50))
                if (event.type == "m.room.encrypted")
                    events.push_back(event);
            return events.size() >= count;
        };
        testing::waitUntil(&session().client(), &platform::matrix::MatrixClient::synced, stored,
                           testing::kAwaitCeiling, 500ms);
        // The wait is content with count or more, so this line also catches a surplus.
        EXPECT_EQ(events.size(), count);
        return events;
    }

    static std::vector<std::string> bodiesOnB(const std::string& roomId, const std::vector<StoredEvent>& events)
    {
        std::vector<std::string> bodies;
        for (const StoredEvent& event : events) {
            // An event for which no key is found comes back still typed "m.room.encrypted" rather
            // than as an exception, so the type tells whether decryption worked.
            const auto decrypted = encryptionB().decrypt(roomId, event);
            bodies.push_back(decrypted.type == "m.room.encrypted" ? "<undecrypted>"
                                                                  : decrypted.content.value("body", std::string()));
        }
        return bodies;
    }

    // A well-formed recovery key that is not A's.
    static std::string otherRecoveryKey()
    {
        return platform::matrix::SecretStorageKey("other", std::string(32, '\x07')).recoveryKey();
    }

    static QString failureOf(QCoro::Task<void> restore)
    {
        try {
            awaitTask(std::move(restore));
        } catch (const CryptoStateError& error) {
            // Only a CryptoStateError is turned into text; another exception passes through and
            // fails the test. The "<succeeded>" below equals no expected message, so a restore
            // that should have been refused shows up as a mismatch.
            return error.message();
        }
        return QStringLiteral("<succeeded>");
    }

    static bool warned(const QString& start)
    {
        // Searches the whole log, not just the newest entry, so a test clears the log before the
        // step whose warning it looks for. Comparing only the start leaves out parts that vary,
        // such as a version.
        for (const auto& entry : AppLogService::logs())
            if (entry.tag() == QStringLiteral("E2EE") && entry.message().startsWith(start)
                && entry.level() == LogLevel::warn)
                return true;
        return false;
    }

    // Members are destroyed in reverse order, so device A is gone before the sandbox and the
    // server it talks to.
    testing::TestHomeserver server_;
    testing::SessionSandbox sandbox_;
    RecordingRoomKeyWork rooms_;
    const std::string user_ = testing::uniqueLocalpart("restore-user");
    std::unique_ptr<BootstrapTestDevice> deviceA_;
    int sent_ = 0;
};

TEST_F(MatrixCryptoRestoreDevserverTest, TheRecoveryKeyRestoresTheHistoryAndARestartKeepsIt)
{
    const std::string recoveryKey = bootstrapA();
    ASSERT_FALSE(recoveryKey.empty());
    const std::string roomId = createEncryptedRoomOnA();
    sendFromA(roomId, "Tin nhắn cũ");
    signInB();
    const std::vector<StoredEvent> events = encryptedEventsOnB(roomId, 1);
    const QString room = QString::fromStdString(roomId);

    // Locked storage, or failed events that name no session: the repair leaves everything alone.
    StoredEvent failed = events.at(0);
    // The copy keeps the real event's id and session and only gains a failure text as body, which
    // is what makes the repair look at it. The unnamed one differs from it in nothing but the
    // missing session id.
    failed.content["body"] = "** Unable to decrypt: Invalid MAC length **";
    StoredEvent unnamed = failed;
    unnamed.content.erase("session_id");
    AppLogService::clear();
    rooms_.timeline = std::vector<StoredEvent>{unnamed};
    EXPECT_EQ(awaitTask(crypto().repairMismatchedSessionConfigs(room)), 0);
    EXPECT_FALSE(warned(QStringLiteral("Có ")));
    // Now the session can be named, so it is counted and logged as one unresolved session. The
    // result stays 0 and nothing is invalidated, because the backup key is not here yet.
    rooms_.timeline = std::vector<StoredEvent>{failed};
    EXPECT_EQ(awaitTask(crypto().repairMismatchedSessionConfigs(room)), 0);
    EXPECT_TRUE(warned(QStringLiteral("Có 1 phiên khoá chưa giải mã được ở phòng ") + room));
    EXPECT_TRUE(rooms_.invalidated.isEmpty());

    // A wrong key changes nothing and never pauses the room service.
    EXPECT_EQ(failureOf(crypto().restoreKeyBackup(QString::fromStdString(otherRecoveryKey()))), kWrongKeyMessage);
    EXPECT_EQ(rooms_.begins, 0);
    EXPECT_FALSE(encryptionB().hasBackupKey());
    EXPECT_EQ(bodiesOnB(roomId, events), std::vector<std::string>{"<undecrypted>"});

    // The timeline B shows decrypts once the restore brought the keys.
    platform::matrix::Timeline timeline(*session().client().api(), session().client().database(), roomId);
    session().client().configureTimeline(timeline);
    // Loaded before the restore and not loaded again, so readable text found in its items further
    // down shows that the timeline reacted to the arriving keys.
    timeline.load(50);
    // The keys arrive only once the room service paused its own key work.
    std::vector<std::string> bodiesAtPause;
    // Called from within the restore, this samples the bodies at the moment of the pause. Had the
    // keys been imported earlier, it would read the text instead of "<undecrypted>". The captured
    // locals must still exist whenever a restore begins.
    rooms_.onBegin = [&] { bodiesAtPause = bodiesOnB(roomId, events); };
    awaitTask(crypto().restoreKeyBackup(QString::fromStdString(recoveryKey)));
    EXPECT_EQ(bodiesAtPause, std::vector<std::string>{"<undecrypted>"});
    EXPECT_EQ(rooms_.begins, 1);
    // Each pause needs its matching finish, or the room service would stay paused after the
    // restore.
    EXPECT_EQ(rooms_.finishes, 1);
    EXPECT_FALSE(crypto().lastRestoreFoundEmptyBackup());
    std::vector<std::string> shown;
    // Items without a decrypted message, such as the room's state events or events still
    // encrypted, are left out, so the list holds exactly the readable texts.
    for (const auto& item : timeline.items())
        if (item.decrypted && item.decrypted->type == "m.room.message")
            shown.push_back(item.decrypted->content.value("body", std::string()));
    EXPECT_EQ(shown, std::vector<std::string>{"Tin nhắn cũ"});

    // With the backup key here the repair loads the session and counts the event that decrypts.
    EXPECT_EQ(awaitTask(crypto().repairMismatchedSessionConfigs(room)), 1);
    EXPECT_EQ(rooms_.invalidated, QStringList{QString::fromStdString(failed.eventId)});
    EXPECT_TRUE(rooms_.refreshed.contains(room));

    // A restart of B keeps the keys and the backup key.
    awaitTask(session()._disposeCurrentClient());
    // No login and no second restore follow: initialize() has to bring the session back from what
    // was stored, so the text read below depends on keys that survived the disposal.
    awaitTask(session().initialize());
    ASSERT_TRUE(session().isLoggedIn());
    EXPECT_TRUE(encryptionB().hasBackupKey());
    EXPECT_EQ(bodiesOnB(roomId, encryptedEventsOnB(roomId, 1)), std::vector<std::string>{"Tin nhắn cũ"});
}

// The backup is vouched for by the account's identity, not only by the
// device that made it: once that device is gone the recovery key still opens it.
TEST_F(MatrixCryptoRestoreDevserverTest, TheRecoveryKeyRestoresAfterTheDeviceThatMadeTheBackupSignedOut)
{
    const std::string recoveryKey = bootstrapA();
    ASSERT_FALSE(recoveryKey.empty());
    const std::string roomId = createEncryptedRoomOnA();
    sendFromA(roomId, "Tin nhắn của máy đã đăng xuất");
    // Comes after the send, while the backup already holds the message key. Logging out removes
    // the device from the account, so its own signature can no longer vouch for the backup.
    awaitTask(deviceA_->client().logout());
    signInB();
    const std::vector<StoredEvent> events = encryptedEventsOnB(roomId, 1);

    awaitTask(crypto().restoreKeyBackup(QString::fromStdString(recoveryKey)));
    EXPECT_TRUE(encryptionB().hasBackupKey());
    EXPECT_EQ(bodiesOnB(roomId, events), std::vector<std::string>{"Tin nhắn của máy đã đăng xuất"});
}

TEST_F(MatrixCryptoRestoreDevserverTest, AnEmptyBackupIsReportedUntilItHoldsKeysAndThePassphraseOpensTheStorage)
{
    const std::string recoveryKey = bootstrapA(kPassphrase);
    ASSERT_FALSE(recoveryKey.empty());
    const std::string roomId = createEncryptedRoomOnA();
    signInB();

    AppLogService::clear();
    // Nothing has been sent yet, so the backup exists and opens but holds no room keys. That is no
    // error: the restore returns normally, and the flag and the warning carry the news.
    awaitTask(crypto().restoreKeyBackup(QString::fromStdString(recoveryKey)));
    EXPECT_TRUE(crypto().lastRestoreFoundEmptyBackup());
    EXPECT_TRUE(warned(QStringLiteral("Bản sao lưu khoá trên máy chủ RỖNG (version=")));

    sendFromA(roomId, "Tin nhắn sau");
    EXPECT_EQ(failureOf(crypto().restoreKeyBackupWithPassphrase(QStringLiteral("sai mật khẩu"))),
              QStringLiteral("Mật khẩu bảo mật không đúng. Vui lòng thử lại."));
    // The first restore has already paused the room service, so the passphrase restore is measured
    // as one more pause.
    const int beginsBefore = rooms_.begins;
    awaitTask(crypto().restoreKeyBackupWithPassphrase(QString::fromUtf8(kPassphrase)));
    EXPECT_EQ(rooms_.begins, beginsBefore + 1);
    EXPECT_EQ(rooms_.finishes, rooms_.begins);
    // These counters run from the start of the test and cover both successful restores, not just
    // the latest one.
    EXPECT_EQ(rooms_.allRefreshed, 1);
    EXPECT_EQ(rooms_.reloaded, 0);
    EXPECT_TRUE(crypto().lastRestoreFoundEmptyBackup()) << "the passphrase restore does not probe";
    EXPECT_EQ(bodiesOnB(roomId, encryptedEventsOnB(roomId, 1)), std::vector<std::string>{"Tin nhắn sau"});

    // By now the backup holds the key of the message sent above, so the probe of this recovery-key
    // restore clears the flag left by the first one.
    awaitTask(crypto().restoreKeyBackup(QString::fromStdString(recoveryKey)));
    EXPECT_FALSE(crypto().lastRestoreFoundEmptyBackup());
}

// Nothing on the server can tell a key right from wrong: no key is taken,
// and the user hears why rather than that the key is wrong.
TEST_F(MatrixCryptoRestoreDevserverTest, AKeyDescriptionWithoutIvAndMacOpensWithNoKey)
{
    const std::string recoveryKey = bootstrapA(kPassphrase);
    ASSERT_FALSE(recoveryKey.empty());
    // Only the data to compare a key with is removed. What the description says about deriving a
    // key from the passphrase stays, so the passphrase attempt below fails at the comparison and
    // not earlier.
    describeKeyOnA([](Json description) {
        description.erase("iv");
        description.erase("mac");
        return description;
    });
    signInB();

    // The right key is tried as well as a wrong one, which shows that the refusal does not depend
    // on the key given.
    for (const std::string& key : {recoveryKey, otherRecoveryKey()})
        EXPECT_EQ(failureOf(crypto().restoreKeyBackup(QString::fromStdString(key))), kUncheckableKeyMessage);
    EXPECT_EQ(failureOf(crypto().restoreKeyBackupWithPassphrase(QString::fromUtf8(kPassphrase))),
              kUncheckableKeyMessage);
    // The refusal comes before any key work: the room service was not paused and no backup key was
    // stored.
    EXPECT_EQ(rooms_.begins, 0);
    EXPECT_FALSE(encryptionB().hasBackupKey());
}

// Another client's description: a 32-byte random iv whose first 16 bytes made the mac.
TEST_F(MatrixCryptoRestoreDevserverTest, TheRecoveryKeyOpensADescriptionWithA32ByteIv)
{
    const std::string recoveryKey = bootstrapA();
    ASSERT_FALSE(recoveryKey.empty());
    const std::string roomId = createEncryptedRoomOnA();
    sendFromA(roomId, "Tin nhắn từ ứng dụng khác");
    describeKeyOnA([&](Json) {
        // Builds a new description for the same key, so its mac fits the iv it comes with; the old
        // description is ignored.
        Json description = platform::matrix::crypto::makeKeyDescription(
            platform::matrix::crypto::decodeRecoveryKey(recoveryKey));
        const QByteArray tail = platform::crypto::randomBytes(16);
        const auto iv = platform::matrix::crypto::decodeBase64(description.at("iv").get<std::string>());
        // The 16 random bytes are appended after the mac was made, giving 32 in all, or 43
        // characters of unpadded base64. The mac still belongs to the first 16, so a check that
        // used the whole iv, or refused its length, would turn the right key away.
        description["iv"] = platform::matrix::crypto::encodeUnpaddedBase64(
            iv.value_or(std::string()) + std::string(tail.constData(), std::size_t(tail.size())));
        return description;
    });
    signInB();
    const std::vector<StoredEvent> events = encryptedEventsOnB(roomId, 1);

    // The longer iv must not loosen the check: another key is still refused, and with the
    // wrong-key text, not the one for a key that cannot be checked.
    EXPECT_EQ(failureOf(crypto().restoreKeyBackup(QString::fromStdString(otherRecoveryKey()))), kWrongKeyMessage);
    awaitTask(crypto().restoreKeyBackup(QString::fromStdString(recoveryKey)));
    EXPECT_TRUE(encryptionB().hasBackupKey());
    EXPECT_EQ(bodiesOnB(roomId, events), std::vector<std::string>{"Tin nhắn từ ứng dụng khác"});
}

} // namespace
} // namespace tessaly::core
