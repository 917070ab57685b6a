/*
 * Cuts a first security bootstrap short at one upload after another against a test homeserver,
 * then restarts the device and hands the kept record to finish(). The server refuses one request,
 * so run() throws as if the app had died there, and the record in KeptRecord is what carries over
 * to the next start. Depending on how far the uploads got, finish() must complete the set-up or
 * report it unfinished with the account still without keys. A second test feeds finish() a
 * completed record, one from another device and a damaged one.
 */
#include "platform/matrix/client_encryption.h"
#include "platform/matrix/client_secret_storage.h"
#include "platform/matrix/security_bootstrap_cross_signing.h"
#include "platform/matrix/security_bootstrap_restore.h"
#include "tests/support/await_task.h"
#include "devserver_client.h"
#include "nio_peer_process.h"
#include "security_bootstrap_test_device.h"
#include "test_homeserver.h"

#include <gtest/gtest.h>

namespace tessaly::platform::matrix {
namespace {

using tessaly::testing::awaitTask;

// Shared by registration, the devices' logins and the peer process, which must agree on it.
constexpr const char* kResumePassword = "resume-pw-123456";

// Keeps the last record in memory, which outlives the test device's restarts as a sealed file would.
class KeptRecord : public BootstrapJournal {
public:
    // Empty until the bootstrap first keeps something, which lets a test tell "nothing was
    // recorded" from a record.
    std::optional<Json> record;

    // QCoro tasks start eagerly and this one never suspends, so the record is already replaced
    // when the call returns.
    QCoro::Task<void> keep(Json kept) override
    {
        record = std::move(kept);
        co_return;
    }
};

// The request a kill came before: every upload of a first bootstrap in turn.
struct Interruption {
    // A label for the failure trace; it plays no part in choosing the request.
    const char* before;
    const char* method;
    const char* path;
    // Whether what reached the server needs finishing, or left the account as it was.
    bool finished;
};

// The rows follow the upload order, and finished flips once the cross-signing keys are on the
// server. A cut at the second row leaves only a key description that no default key points to, so
// the account still counts as new. From the third row on, public keys are published whose secrets
// are not all stored yet, so the set-up has to be carried through.
constexpr Interruption kInterruptions[]{
    {"the key's description", "PUT", "/account_data/m.secret_storage.key.", false},
    {"the cross-signing keys", "POST", "/keys/device_signing/upload", false},
    {"the cross-signing secrets", "PUT", "/account_data/m.cross_signing.", true},
    {"the device's own signature", "POST", "/keys/signatures/upload", true},
    {"the key backup", "POST", "/room_keys/version", true},
    {"the backup key's secret", "PUT", "/account_data/m.megolm_backup.v1", true},
    {"the default key", "PUT", "/account_data/m.secret_storage.default_key", true},
};

class SecurityBootstrapResumeTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against an
    // empty URL.
    void SetUp() override { ASSERT_FALSE(server_.url().isEmpty()) << server_.error().toStdString(); }

    std::unique_ptr<BootstrapTestDevice> newDevice(const std::string& user)
    {
        return std::make_unique<BootstrapTestDevice>(server_.url(), user, kResumePassword);
    }

    std::string newAccount()
    {
        // A fresh name per call keeps keys left by one interruption out of the next. EXPECT is
        // used because ASSERT cannot appear in a function that returns a value.
        const std::string user = tessaly::testing::uniqueLocalpart("resume-user");
        EXPECT_TRUE(tessaly::testing::registerDevserverAccount(server_.url(), user, kResumePassword));
        return user;
    }

    // The bootstrap of an account without keys, its record kept in the journal.
    static std::optional<std::string> firstBootstrap(BootstrapTestDevice& device, KeptRecord& journal)
    {
        // Empty braces select the default answers: nothing wiped, no passphrase, cross-signing and
        // key backup both set up.
        ScriptedBootstrapHandler handler({});
        SecurityBootstrap bootstrap(device.client());
        // The bootstrap object ends with this call, so the caller's journal is what a later
        // finish() can start from.
        bootstrap.setJournal(journal);
        return awaitTask(bootstrap.run(handler));
    }

    static std::optional<std::string> defaultKeyId(BootstrapTestDevice& device)
    {
        return awaitTask(device.client().secretStorage().defaultKeyId());
    }

    static ServerCrossSigning crossSigning(BootstrapTestDevice& device)
    {
        // The user id is dereferenced unchecked, so the device must be signed in.
        return awaitTask(queryOwnCrossSigning(device.client().api(), *device.client().userId()));
    }

    static bool hasBackup(BootstrapTestDevice& device)
    {
        // An account without a backup gives an empty optional here instead of an exception.
        return awaitTask(unlessNotFound(device.client().api()->getBackupVersion())).has_value();
    }

    tessaly::testing::TestHomeserver server_;
};

TEST_F(SecurityBootstrapResumeTest, AFirstBootstrapKilledBeforeEachUploadIsFinishedOrLeftUntouchedAtTheNextStart)
{
    for (const Interruption& cut : kInterruptions) {
        SCOPED_TRACE(cut.before);
        const std::string user = newAccount();
        auto device = newDevice(user);
        KeptRecord journal;
        // A count of 1 refuses a single request. Where the path covers several uploads, as with
        // "m.cross_signing.", the first of them is the one that fails.
        tessaly::testing::refuseDevserverRequests(server_.url(), cut.path,
                                                  {{"method", cut.method}, {"errcode", "M_UNKNOWN"}, {"count", 1}});
        EXPECT_ANY_THROW(firstBootstrap(*device, journal));
        tessaly::testing::clearDevserverRefusals(server_.url());
        // This holds for the first row too, so the record must be kept before the first upload
        // goes out.
        ASSERT_TRUE(journal.record);
        // The default key goes up last because it is what makes the storage count as set up. Even
        // in the last row it is missing, being the refused request itself.
        EXPECT_FALSE(defaultKeyId(*device)) << "a default key before everything else was stored";

        device->restart();
        // The temporary SecurityBootstrap lives until the end of the full expression, so it
        // outlasts the awaited task.
        const FinishedBootstrap next = awaitTask(SecurityBootstrap(device->client()).finish(*journal.record));
        EXPECT_EQ(next.finished, cut.finished);
        if (!cut.finished) {
            // As it was: a new set-up is a first one again.
            EXPECT_FALSE(defaultKeyId(*device));
            EXPECT_FALSE(crossSigning(*device).exists());
            EXPECT_FALSE(hasBackup(*device));
            EXPECT_FALSE(next.recoveryKey);
            ScriptedBootstrapHandler again({});
            // run() gives an optional recovery key; an empty one would mean that the leftovers had
            // blocked the new set-up.
            EXPECT_TRUE(awaitTask(SecurityBootstrap(device->client()).run(again)));
            continue;
        }
        ASSERT_TRUE(next.recoveryKey);
        // The private keys held after the restart are compared with the public ones on the server,
        // so a finish that made new keys without publishing them would fail here.
        const std::optional<crypto::CrossSigningKeys> held = device->encryption().machine().ownCrossSigningKeys();
        ASSERT_TRUE(held);
        EXPECT_TRUE(crossSigning(*device).matches(*held));
        EXPECT_TRUE(device->encryption().machine().backupVersion());
        EXPECT_TRUE(device->encryption().hasBackupKey());

        // An independent client opens the storage with it and finds the listed master key's seed.
        const tessaly::testing::ProcessResult peer = tessaly::testing::runNioPeer(
            {"open-secret-storage", server_.url().toString(), QString::fromStdString(user), kResumePassword,
             QString::fromStdString(*next.recoveryKey)});
        ASSERT_TRUE(tessaly::testing::nioPeerSucceeded(peer));
        // The output is parsed only after the peer's success is asserted, since parsing anything
        // but JSON would throw.
        const Json opened = Json::parse(peer.standardOutput.trimmed().toStdString());
        EXPECT_EQ(opened.value("default_key", ""), journal.record->value("key_id", ""));
        EXPECT_TRUE(opened.value("master_key_opens", false));

        // The key the user is shown now opens everything, on a device of their own.
        auto other = newDevice(user);
        const RestoreResult restored = awaitTask(SecurityRestore(other->client()).withRecoveryKey(*next.recoveryKey));
        EXPECT_TRUE(restored.crossSigningImported);
        EXPECT_TRUE(restored.backupEnabled);
        EXPECT_EQ(other->encryption().machine().backupVersion(), device->encryption().machine().backupVersion());
        EXPECT_EQ(defaultKeyId(*other), journal.record->value("key_id", ""));
    }
}

TEST_F(SecurityBootstrapResumeTest, ARecordOfAnotherDeviceOrAFinishedOneChangesNothing)
{
    const std::string user = newAccount();
    auto device = newDevice(user);
    KeptRecord journal;
    const std::optional<std::string> recoveryKey = firstBootstrap(*device, journal);
    ASSERT_TRUE(recoveryKey && journal.record);
    // Taken before the second finish(), to show that it neither replaces the master key nor makes
    // another backup version.
    const std::string master = crossSigning(*device).master;
    const std::string backup = device->encryption().machine().backupVersion().value_or("");

    // Finishing a finished one again is the same key and the same keys on the server.
    const FinishedBootstrap again = awaitTask(SecurityBootstrap(device->client()).finish(*journal.record));
    EXPECT_TRUE(again.finished);
    EXPECT_EQ(again.recoveryKey, recoveryKey);
    EXPECT_EQ(crossSigning(*device).master, master);
    EXPECT_EQ(device->encryption().machine().backupVersion(), backup);

    // Same user but a new login, hence another device: the record must be turned down without its
    // keys being taken over.
    auto other = newDevice(user);
    const FinishedBootstrap foreign = awaitTask(SecurityBootstrap(other->client()).finish(*journal.record));
    EXPECT_FALSE(foreign.finished);
    EXPECT_FALSE(foreign.recoveryKey);
    EXPECT_FALSE(other->encryption().machine().ownCrossSigningKeys());

    // Run on the device the record belongs to, so that the missing key is what ends it and not a
    // device mismatch.
    Json damaged = *journal.record;
    damaged.erase("key");
    EXPECT_THROW(awaitTask(SecurityBootstrap(device->client()).finish(damaged)), std::invalid_argument);
}

} // namespace
} // namespace tessaly::platform::matrix
