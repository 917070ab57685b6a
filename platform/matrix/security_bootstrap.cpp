/*
 * Runs a security bootstrap as a dialogue with the handler, then hands the outcome to
 * applyBootstrap(). The steps share one Run: chooseKey() settles the secret-storage key,
 * crossSigningStep() and backupStep() add new keys if wanted, and each writes its result into the
 * record instead of uploading it. runSteps() keeps the record in the journal, if there is one, and
 * applies it. finish() enters at that last stage with a record kept earlier and asks nothing.
 */
#include "platform/matrix/security_bootstrap.h"

#include "platform/matrix/client_encryption.h"
#include "platform/matrix/client_secret_storage.h"
#include "platform/matrix/crypto/unpadded_base64.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/security_bootstrap_apply.h"
#include "platform/matrix/security_bootstrap_cross_signing.h"
#include "platform/matrix/security_bootstrap_session.h"

#include <array>

namespace tessaly::platform::matrix {
namespace {

// Three cross-signing secrets and the backup key; unreadableSecrets() tells them apart by the
// backup key's name and reports them in this order.
constexpr std::array<const char*, 4> kBootstrapSecrets{crypto::kMasterKeySecretName, crypto::kSelfSigningKeySecretName,
                                                       crypto::kUserSigningKeySecretName, kBackupKeySecretName};

// One bootstrap's progress; lives in run()'s frame.
struct Run {
    BootstrapSession session;
    BootstrapHandler& handler;
    // Null: the client's, looked up when used, as the client may have gone.
    UiaRequests* uia;
    // Null when no journal was set; the record is then applied without being kept.
    BootstrapJournal* journal;
    // What is to go to the server, decided before anything goes.
    BootstrapRecord record;
    // Empty until a key is unlocked or made. While it is empty, unreadableSecrets() takes it that
    // a new key is coming.
    std::optional<SecretStorageKey> key;

    void report(BootstrapState state) { handler.stateChanged(BootstrapReport{state, nullptr, std::nullopt}); }
};

// The id is compared as well as the key itself, since a handler could return a key that is valid
// but belongs to another description.
QCoro::Task<void> checkUnlockedKey(ClientSecretStorage& storage, const SecretStorageKey& key, std::string keyId)
{
    const std::string wrongKey = "The key given does not open this account's secret storage.";
    const std::optional<Json> description = co_await storage.keyDescription(keyId);
    if (key.keyId() != keyId || !description)
        throw SecretStorageKeyError(SecretStorageKeyError::Kind::wrongKey, wrongKey);
    requireDescribedKey(key, *description, wrongKey);
}

// Whether the cross-signing keys this device holds are the account's current ones.
QCoro::Task<bool> holdsCurrentCrossSigning(Run& run)
{
    // Holding keys is not enough: they may have been replaced from another device, so they are
    // compared with what the server has now.
    std::optional<crypto::CrossSigningKeys> held = run.session.encryption().machine().ownCrossSigningKeys();
    if (!held)
        co_return false;
    const ServerCrossSigning server = co_await queryOwnCrossSigning(run.session.api(), run.session.userId());
    co_return server.matches(*held);
}

// Stored secrets the key in use will not open once the bootstrap is done.
QCoro::Task<std::vector<std::string>> unreadableSecrets(Run& run, bool carryOver)
{
    // Three cases. With an unlocked key, each stored secret is tried. With a new key while the old
    // storage was not to be wiped, cross-signing secrets are fine if this device holds the current
    // keys, because applyBootstrap() stores them again, but the backup key is lost. After a
    // consented wipe, or with no earlier storage, nothing is reported. With all four stored and a
    // new key, a device holding the current keys reports just the backup key, any other device all
    // four.
    std::vector<std::string> bad;
    bool carriesCrossSigning = false;
    if (carryOver)
        carriesCrossSigning = co_await holdsCurrentCrossSigning(run);
    for (const char* secret : kBootstrapSecrets) {
        const std::string name = secret;
        const bool stored = co_await run.session.storage().hasSecret(name);
        if (!stored)
            continue;
        if (run.key) {
            bool readable = true;
            try {
                // Only whether it opens matters, so the value is wiped at once.
                std::string value = co_await run.session.storage().readSecret(name, *run.key);
                wipeString(value);
            } catch (const SecretReadError&) {
                // Other errors, such as a failed request, pass through and end the bootstrap
                // instead of making the secret look unreadable.
                readable = false;
            }
            if (!readable)
                bad.push_back(name);
        } else if (carryOver && !(carriesCrossSigning && name != kBackupKeySecretName)) {
            bad.push_back(name);
        }
    }
    co_return bad;
}

// Ends with run.key set and recorded, or throws. The existing key is used only if the user
// declines the wipe, agrees to use it and unlocks it; each other path leads to a new key.
QCoro::Task<void> chooseKey(Run& run)
{
    ClientSecretStorage& storage = run.session.storage();
    const std::optional<std::string> existing = co_await storage.defaultKeyId();
    bool carryOver = false;
    if (existing) {
        run.report(BootstrapState::askWipeSecretStorage);
        const bool wipe = co_await run.handler.wipeSecretStorage();
        carryOver = !wipe;
        bool useExisting = false;
        if (!wipe) {
            run.report(BootstrapState::askUseExistingSecretStorage);
            useExisting = co_await run.handler.useExistingSecretStorage();
        }
        if (useExisting) {
            run.report(BootstrapState::askUnlockSecretStorage);
            std::optional<SecretStorageKey> unlocked = co_await run.handler.unlockSecretStorage(*existing);
            // Without an unlocked key the flow falls through to a new one, with carryOver still
            // true, so the user hears which secrets that would cost.
            if (unlocked) {
                co_await checkUnlockedKey(run.session.storage(), *unlocked, *existing);
                run.key = std::move(unlocked);
            }
        }
    }
    // Has to come after the key decision, which it reads from run.key, and before a new key is
    // asked for, so that stopping here costs nothing.
    const std::vector<std::string> bad = co_await unreadableSecrets(run, carryOver);
    if (!bad.empty()) {
        run.report(BootstrapState::badSecrets);
        const bool goOn = co_await run.handler.ignoreBadSecrets(bad);
        if (!goOn)
            throw BootstrapStopped("Stopped so that secrets the new key cannot open are not left behind.");
    }
    if (run.key) {
        // No description marks a kept key: applyBootstrap() then leaves the default key alone and
        // returns no recovery key.
        run.record.setKey(*run.key, std::nullopt);
        run.report(BootstrapState::openExistingKey);
        co_return;
    }
    run.report(BootstrapState::askNewSecretStorageKey);
    NewKeyChoice choice = co_await run.handler.newSecretStorageKey();
    MadeSecretStorageKey made = co_await run.session.storage().makeKey(std::move(choice.passphrase));
    // Recorded before the move below, which empties made.key.
    run.record.setKey(made.key, made.description);
    run.key = std::move(made.key);
}

QCoro::Task<void> crossSigningStep(Run& run)
{
    const ServerCrossSigning server = co_await queryOwnCrossSigning(run.session.api(), run.session.userId());
    // Existing keys need two yeses, to wipe and to set up; an account without keys is asked only
    // the second. Declining the wipe keeps the keys and ends the step.
    bool make = !server.exists();
    if (server.exists()) {
        run.report(BootstrapState::askWipeCrossSigning);
        make = co_await run.handler.wipeCrossSigning();
    }
    if (!make)
        co_return;
    run.report(BootstrapState::askSetUpCrossSigning);
    const bool setUp = co_await run.handler.setUpCrossSigning();
    // The new keys exist only in the record so far; applyBootstrap() uploads them.
    if (setUp)
        run.record.setCrossSigning(crypto::CrossSigningKeys::generate(run.session.userId()));
}

QCoro::Task<bool> hasServerBackup(std::shared_ptr<MatrixApi> api)
{
    const std::optional<Json> version = co_await unlessNotFound(api->getBackupVersion());
    // A reply without a version, or with an empty one, counts as no backup.
    co_return version && version->is_object() && !version->value("version", std::string()).empty();
}

QCoro::Task<void> backupStep(Run& run)
{
    const bool exists = co_await hasServerBackup(run.session.api());
    bool make = !exists;
    if (exists) {
        run.report(BootstrapState::askWipeOnlineKeyBackup);
        make = co_await run.handler.wipeOnlineKeyBackup();
    }
    if (!make)
        co_return;
    run.report(BootstrapState::askSetUpOnlineKeyBackup);
    const bool setUp = co_await run.handler.setUpOnlineKeyBackup();
    if (!setUp)
        co_return;
    std::string privateKey = ClientEncryption::newBackupKey();
    // Declared after the string it guards, so it is destroyed first, while the string still
    // exists.
    const WipeOnExit wipe(privateKey);
    run.record.setBackupKey(privateKey);
}

QCoro::Task<std::optional<std::string>> runSteps(Run& run)
{
    // Our device keys go up first: the cross-signing signature is made on them.
    co_await run.session.encryption().sendOutgoingRequests();
    // Every question first; nothing reaches the server before the record is kept.
    co_await chooseKey(run);
    co_await crossSigningStep(run);
    co_await backupStep(run);
    if (run.journal)
        co_await run.journal->keep(run.record.json());
    UiaRequests& uia = run.uia ? *run.uia : run.session.client().uiaRequests();
    // Built from the same JSON the journal was given, so a bootstrap resumed by finish() takes the
    // same path as one that was never interrupted.
    AppliedBootstrap applied = co_await applyBootstrap(run.session, UnfinishedBootstrap::from(run.record.json()), &uia);
    co_return std::move(applied.recoveryKey);
}

} // namespace

const char* toString(BootstrapState state)
{
    // Without a default label, compilers can warn when a new state is not handled here.
    switch (state) {
    case BootstrapState::loading:
        return "loading";
    case BootstrapState::askWipeSecretStorage:
        return "askWipeSecretStorage";
    case BootstrapState::askUseExistingSecretStorage:
        return "askUseExistingSecretStorage";
    case BootstrapState::askUnlockSecretStorage:
        return "askUnlockSecretStorage";
    case BootstrapState::badSecrets:
        return "badSecrets";
    case BootstrapState::askNewSecretStorageKey:
        return "askNewSecretStorageKey";
    case BootstrapState::openExistingKey:
        return "openExistingKey";
    case BootstrapState::askWipeCrossSigning:
        return "askWipeCrossSigning";
    case BootstrapState::askSetUpCrossSigning:
        return "askSetUpCrossSigning";
    case BootstrapState::askWipeOnlineKeyBackup:
        return "askWipeOnlineKeyBackup";
    case BootstrapState::askSetUpOnlineKeyBackup:
        return "askSetUpOnlineKeyBackup";
    case BootstrapState::error:
        return "error";
    case BootstrapState::done:
        break;
    }
    return "done";
}

SecurityBootstrap::SecurityBootstrap(MatrixClient& client) : client_(client) {}

SecurityBootstrap::SecurityBootstrap(MatrixClient& client, UiaRequests& uia) : client_(client), uia_(&uia) {}

QCoro::Task<std::optional<std::string>> SecurityBootstrap::run(BootstrapHandler& handler)
{
    BootstrapSession session(client_);
    Run run{session, handler, uia_, journal_, BootstrapRecord(session.userId(), client_.deviceId().value_or("")),
            std::nullopt};
    run.report(BootstrapState::loading);
    // The failure is carried out of the try block, so the handler hears of it and the caller gets
    // the same exception. The done report stays outside too: if the handler throws there, no error
    // state follows.
    std::exception_ptr failure;
    std::optional<std::string> recoveryKey;
    try {
        // Inside the try, so that a failed check is reported as an error state as well.
        run.session.check();
        recoveryKey = co_await runSteps(run);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        handler.stateChanged(BootstrapReport{BootstrapState::error, failure, std::nullopt});
        std::rethrow_exception(failure);
    }
    handler.stateChanged(BootstrapReport{BootstrapState::done, nullptr, recoveryKey});
    co_return recoveryKey;
}

QCoro::Task<FinishedBootstrap> SecurityBootstrap::finish(nlohmann::ordered_json record)
{
    BootstrapSession session(client_);
    session.check();
    UnfinishedBootstrap made = UnfinishedBootstrap::from(record);
    // Another user's or device's record is turned down before any request is sent.
    if (made.userId != session.userId() || made.deviceId != client_.deviceId())
        co_return FinishedBootstrap{};
    co_await session.encryption().sendOutgoingRequests();
    // The password is not asked again: a bootstrap that did not get the
    // cross-signing keys up changed nothing that counts.
    AppliedBootstrap applied = co_await applyBootstrap(session, std::move(made), nullptr);
    co_return FinishedBootstrap{applied.applied, std::move(applied.recoveryKey)};
}

} // namespace tessaly::platform::matrix
