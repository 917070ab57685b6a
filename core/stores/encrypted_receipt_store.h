#pragma once

#include "core/stores/draft_owner.h"
#include "core/stores/draft_storage.h"
#include "core/stores/receipt_cipher.h"

#include <QCoroTask>
#include <QHash>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tessaly::core {

// Evidence that a reader read an event: positions 0-3 are its key, the
// receipt time tells entries of one key apart, the first-seen time is its age.
struct ReceiptEntry {
    QString roomId;
    QString threadId; // "global" for the main timeline
    QString userId;
    QString eventId;
    qint64 receiptTs = 0;
    qint64 firstSeenMs = 0;

    bool operator==(const ReceiptEntry&) const = default;
};

// Every account's read-receipt evidence, sealed on the device. All work of an
// owner runs one at a time under the owner's lock; every step re-checks the
// owner's generation (raised by each purge, also by another instance of the
// app through the credential store) and the caller's isCurrent, and a stale
// request neither writes nor returns evidence. Failures are DraftUnavailable.
class EncryptedReceiptStore {
public:
    using IsCurrent = std::function<bool()>;
    using Clock = std::function<qint64()>;

    static constexpr qint64 kMaxAgeMs = 2'592'000'000;
    static constexpr int kEntriesPerKey = 4;
    static constexpr qsizetype kMaxPlaintextBytes = 1024 * 1024;
    static constexpr qsizetype kMaxBlobLength = 1'600'000;

    EncryptedReceiptStore(std::shared_ptr<const SealedBlobStorage> data, SecureDraftKeys keys,
                          ReceiptCipherFactory cipherFactory = createReceiptCipher, Clock now = {});
    static EncryptedReceiptStore& instance();

    // Adopts the durable generation and returns it.
    QCoro::Task<quint64> openSession(DraftOwner owner);
    // The in-memory generation, 0 when none.
    quint64 epoch(const DraftOwner& owner) const;
    quint64 generation(const DraftOwner& owner) const { return epoch(owner); }
    // Empty when nothing is stored or the request went stale.
    QCoro::Task<std::vector<ReceiptEntry>> load(DraftOwner owner, IsCurrent isCurrent);
    // Merges the entries into the stored evidence; false when stale.
    QCoro::Task<bool> save(DraftOwner owner, std::vector<ReceiptEntry> entries, quint64 generation,
                           IsCurrent isCurrent);
    // Retires the generation at once, then destroys the evidence and its key.
    QCoro::Task<void> purge(DraftOwner owner);

private:
    struct Request {
        DraftOwner owner;
        quint64 generation;
        IsCurrent isCurrent;
    };

    QCoro::Task<std::vector<ReceiptEntry>> readInTurn(Request request);
    QCoro::Task<bool> saveInTurn(Request request, std::vector<ReceiptEntry> entries);
    QCoro::Task<void> purgeInTurn(DraftOwner owner);
    QCoro::Task<quint64> durableGeneration(DraftOwner owner);
    // The cipher of the owner's key, or null once the request went stale.
    QCoro::Task<std::shared_ptr<ReceiptCipher>> cipherFor(Request request, bool create);
    // The sealed blob, or nothing when the request went stale around the seal.
    QCoro::Task<std::optional<QString>> sealBlob(Request request, ReceiptCipher& cipher, QByteArray plaintext);
    QCoro::Task<bool> stillValid(Request request);
    bool isStillCurrent(const Request& request) const;

    std::shared_ptr<const SealedBlobStorage> data_;
    SecureDraftKeys keys_;
    QHash<QString, quint64> generations_;
    ReceiptCipherFactory cipherFactory_;
    Clock now_;
};

} // namespace tessaly::core
