/*
 * Loads an account's stored receipt times into the shared evidence and writes them back after
 * changes. load() claims the owner, scheduleSave() marks changes and starts the timer, and flush()
 * does the writing, called by the timer or by the draft store. As these coroutines can be
 * overtaken by reset() while suspended, they check generation and owner again after waiting.
 */
#include "core/rooms/receipts/receipt_history.h"

#include "core/stores/encrypted_draft_store.h"
#include "core/services/guarded_zone.h"
#include "core/utils/debug_console.h"

#include <QCoroSignal>

namespace tessaly::core {

ReceiptHistory::ReceiptHistory(MessageReadEvidence& evidence, EncryptedReceiptStore& store,
                               EncryptedDraftStore& flushers)
    : evidence_(evidence), store_(store), flushers_(flushers)
{
    saveTimer_.setSingleShot(true);
    saveTimer_.setInterval(kSaveDelay);
    QObject::connect(&saveTimer_, &QTimer::timeout, &saveTimer_, [this] { spawn(flush()); });
}

ReceiptHistory::~ReceiptHistory()
{
    unregisterFlusher();
}

// The check fails for good once reset() raises the generation, even if the same owner loads again.
// isCurrent must hold a callable.
ReceiptHistory::IsCurrent ReceiptHistory::currencyFor(int generation, const DraftOwner& owner,
                                                       IsCurrent isCurrent) const
{
    return [this, generation, owner, isCurrent = std::move(isCurrent)] {
        return generation_ == generation && owner_ && *owner_ == owner && isCurrent();
    };
}

QCoro::Task<bool> ReceiptHistory::load(DraftOwner owner, IsCurrent isCurrent)
{
    if (owner_)
        co_return false;
    const int generation = generation_;
    // Set before the first suspension, so a second load() is refused and changes arriving
    // meanwhile are already marked.
    owner_ = owner;
    isCurrent_ = isCurrent;
    loaded_.reset();
    loadEnd_ = std::make_shared<ReceiptLoadEnd>();
    const IsCurrent current = currencyFor(generation, owner, std::move(isCurrent));
    bool restored = false;
    try {
        const quint64 epoch = co_await store_.openSession(owner);
        if (current()) {
            epoch_ = epoch;
            // Registered before the rows are read, so a flush during loading can wait for the end
            // instead of missing it.
            flusherId_ = flushers_.registerFlusher([this] { return flush(); });
            const std::vector<ReceiptEntry> rows = co_await store_.load(owner, current);
            if (current()) {
                evidence_.restore(rows);
                restored = true;
            }
        }
    } catch (const std::exception&) {
        if (generation_ == generation)
            warnUnavailable();
    }
    // After a reset, loaded_ and loadEnd_ may belong to a newer load and must not be touched.
    if (generation_ != generation)
        co_return false;
    // Must precede endLoad(): a waiting flush resumes inside it and reads loaded_.
    loaded_ = restored;
    endLoad();
    // Changes recorded while loading were not saved yet.
    if (restored && dirty_)
        scheduleSave();
    co_return restored;
}

void ReceiptHistory::scheduleSave()
{
    if (!owner_)
        return;
    dirty_ = true;
    ++revision_;
    // Not restarted: a steady stream of receipts is saved every 10 s at most.
    if (!saveTimer_.isActive())
        saveTimer_.start();
}

QCoro::Task<void> ReceiptHistory::flush()
{
    saveTimer_.stop();
    if (!owner_ || !dirty_)
        co_return;
    const DraftOwner owner = *owner_;
    const IsCurrent current = currencyFor(generation_, owner, isCurrent_);
    if (!loaded_ && loadEnd_) {
        // The local pointer keeps the signal's sender alive, as endLoad() empties the member.
        const std::shared_ptr<ReceiptLoadEnd> end = loadEnd_;
        const std::chrono::milliseconds wait = kLoadWait;
        co_await qCoro(end.get(), &ReceiptLoadEnd::ended, wait);
    }
    // Without the stored rows the snapshot would be incomplete, so nothing is written.
    if (!isLoaded() || !current())
        co_return;
    const quint64 epoch = epoch_;
    const int revision = revision_;
    std::vector<ReceiptEntry> rows = evidence_.snapshot();
    try {
        const bool saved = co_await store_.save(owner, std::move(rows), epoch, current);
        // A change during the save raises revision_, say from 4 to 5, and dirty_ then stays set
        // for the next flush.
        if (saved && current() && store_.epoch(owner) == epoch && revision_ == revision)
            dirty_ = false;
    } catch (const std::exception&) {
        if (current())
            warnUnavailable();
    }
}

// Owner and loaded_ are cleared before endLoad(), so a flush resumed by it stops without saving.
// The evidence itself is not cleared here.
void ReceiptHistory::reset()
{
    ++generation_;
    owner_.reset();
    isCurrent_ = {};
    loaded_.reset();
    endLoad();
    dirty_ = false;
    unregisterFlusher();
    saveTimer_.stop();
}

void ReceiptHistory::unregisterFlusher()
{
    // The id is emptied as it is used, so the destructor may follow reset() without unregistering
    // twice.
    if (flusherId_)
        flushers_.unregisterFlusher(*std::exchange(flusherId_, std::nullopt));
}

void ReceiptHistory::endLoad()
{
    // Kept alive through the emission: a waiting flush resumes inside it.
    if (const std::shared_ptr<ReceiptLoadEnd> end = std::exchange(loadEnd_, nullptr))
        Q_EMIT end->ended();
}

void ReceiptHistory::warnUnavailable()
{
    // Static, so the message appears once per process, not once per account.
    static bool warned = false;
    if (std::exchange(warned, true))
        return;
    debugConsole(QStringLiteral("RECEIPT_DURABLE_UNAVAILABLE: session memory only"));
}

} // namespace tessaly::core
