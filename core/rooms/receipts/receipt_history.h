#pragma once

#include "core/rooms/receipts/message_read_evidence.h"
#include "core/stores/draft_owner.h"

#include <QCoroTask>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tessaly::core {

class EncryptedDraftStore;

// Announces the end of a load, whatever its outcome.
class ReceiptLoadEnd : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void ended();
};

// The read evidence's time history of one account on this device: loaded
// once per owner, saved 10 s after a change and by every flush of the draft
// store (account switch, quit). When the store cannot be used the history
// stays in memory for the session.
class ReceiptHistory {
public:
    using IsCurrent = std::function<bool()>;
    static constexpr std::chrono::seconds kSaveDelay{10};
    // A flush waits this long for a running load; a slower one counts as not loaded.
    static constexpr std::chrono::seconds kLoadWait{10};

    ReceiptHistory(MessageReadEvidence& evidence, EncryptedReceiptStore& store, EncryptedDraftStore& flushers);
    ~ReceiptHistory();
    ReceiptHistory(const ReceiptHistory&) = delete;
    ReceiptHistory& operator=(const ReceiptHistory&) = delete;

    bool hasOwner() const { return owner_.has_value(); }
    bool isLoaded() const { return loaded_ == true; }
    // Merges the owner's stored history into the evidence once; true when it did.
    // isCurrent tells whether the session that asked is still the same.
    QCoro::Task<bool> load(DraftOwner owner, IsCurrent isCurrent);
    // The evidence changed; nothing is saved before a load of the account.
    void scheduleSave();
    QCoro::Task<void> flush();
    bool isDirty() const { return dirty_; }
    bool isSavePending() const { return saveTimer_.isActive(); }
    // Forgets the account; its unsaved changes are dropped.
    void reset();

private:
    IsCurrent currencyFor(int generation, const DraftOwner& owner, IsCurrent isCurrent) const;
    void unregisterFlusher();
    void endLoad();
    static void warnUnavailable();

    MessageReadEvidence& evidence_;
    EncryptedReceiptStore& store_;
    EncryptedDraftStore& flushers_;
    QTimer saveTimer_;
    std::optional<DraftOwner> owner_;
    IsCurrent isCurrent_;
    int generation_ = 0;
    quint64 epoch_ = 0;
    // None while loading; false when the store could not be used.
    std::optional<bool> loaded_;
    std::shared_ptr<ReceiptLoadEnd> loadEnd_;
    bool dirty_ = false;
    int revision_ = 0;
    std::optional<int> flusherId_;
};

} // namespace tessaly::core
