#pragma once

#include "core/utils/compact_json.h"
#include "core/stores/encrypted_receipt_store.h"

#include <QByteArray>
#include <optional>
#include <vector>

namespace tessaly::core {

// An entry as stored: a six-element array; nothing for any other shape.
std::optional<ReceiptEntry> receiptEntryFromJson(const StoreJson& json);
StoreJson receiptEntryToJson(const ReceiptEntry& entry);

// Stored entries older than the age limit go; then stored and given entries
// merge per key (a receipt time already there keeps the stored entry), each
// key keeping its earliest and its three latest receipt times. Oldest first
// by first-seen time.
std::vector<ReceiptEntry> mergeReceipts(const std::vector<ReceiptEntry>& stored,
                                        const std::vector<ReceiptEntry>& given, qint64 nowMs);

// The plaintext {"owner":…,"generation":…,"receipts":[…]} built from entries
// encoded one by one, so the newest part that fits is known before sealing.
class ReceiptPlaintext {
public:
    ReceiptPlaintext(const QString& storageNamespace, quint64 generation, const std::vector<ReceiptEntry>& entries);

    // Index of the oldest entry kept when the newest are kept up to the limit.
    qsizetype fit(qsizetype maxBytes) const;
    // The plaintext of the entries from the index to the newest.
    QByteArray build(qsizetype from) const;
    qsizetype count() const { return qsizetype(entries_.size()); }

private:
    QByteArray head_; // the header without the "]}" that closes it
    std::vector<QByteArray> entries_;
};

} // namespace tessaly::core
