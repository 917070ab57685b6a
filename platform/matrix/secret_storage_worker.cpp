/*
 * Derives a secret-storage key from a passphrase on a thread-pool thread and carries the key, or
 * the parameter error as a value, back to the awaiting coroutine, which throws it there.
 */
#include "platform/matrix/secret_storage_worker.h"

#include "platform/matrix/crypto/recovery_key.h"

#include <QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>
#include <optional>

namespace tessaly::platform::matrix {
namespace {

// Errors do not cross threads as exceptions: QtConcurrent would wrap them.
struct Derived {
    // One of the two is set when derive() returns.
    std::optional<SecretStorageKey> key;
    std::optional<crypto::PassphraseParametersError> error;
};

Derived derive(const std::string& keyId, std::string& passphrase, const crypto::Pbkdf2Parameters& parameters)
{
    Derived out;
    try {
        // A key of another length, say 512 bits, is refused before any iteration is spent on it.
        if (parameters.bits != static_cast<int>(crypto::kRecoveryKeyLength * 8))
            throw crypto::PassphraseParametersError(crypto::PassphraseParametersError::Kind::badBits,
                                                    "a secret-storage key is 256 bits long");
        std::string bytes = crypto::derivePassphraseKey(passphrase, parameters);
        out.key.emplace(keyId, std::move(bytes));
        wipeString(bytes);
    } catch (const crypto::PassphraseParametersError& error) {
        out.error = error;
    }
    // Reached after success and after a parameter error alike.
    wipeString(passphrase);
    return out;
}

} // namespace

QCoro::Task<SecretStorageKey> deriveKeyOffThread(std::string keyId, std::string passphrase,
                                                 crypto::Pbkdf2Parameters parameters)
{
    // Checked before any work is queued, so bad parameters never occupy a worker.
    crypto::validatePbkdf2Parameters(parameters);
    // One copy of the passphrase, shared with the worker and wiped there.
    auto secret = std::make_shared<std::string>(std::move(passphrase));
    // A moved-from string's content is unspecified, so it is wiped too.
    wipeString(passphrase);
    // Capturing the pointer keeps copies of the lambda from copying the passphrase.
    auto work = [keyId, secret, parameters] { return derive(keyId, *secret, parameters); };
    QFuture<Derived> running = QtConcurrent::run(std::move(work));
    Derived derived = co_await running;
    if (derived.error)
        throw *derived.error;
    co_return std::move(*derived.key);
}

} // namespace tessaly::platform::matrix
