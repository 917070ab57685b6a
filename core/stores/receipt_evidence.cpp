#include "core/stores/receipt_evidence.h"

#include "core/stores/stored_blob.h"

#include <algorithm>
#include <unordered_map>

namespace tessaly::core {
namespace {

std::string keyOf(const ReceiptEntry& entry)
{
    return compactJson(StoreJson::array({entry.roomId.toStdString(), entry.threadId.toStdString(),
                                         entry.userId.toStdString(), entry.eventId.toStdString()}));
}

} // namespace

std::optional<ReceiptEntry> receiptEntryFromJson(const StoreJson& json)
{
    if (!json.is_array() || json.size() != 6)
        return std::nullopt;
    for (int i = 0; i < 4; ++i)
        if (!json[i].is_string())
            return std::nullopt;
    if (!json[4].is_number_integer() || !json[5].is_number_integer())
        return std::nullopt;
    return ReceiptEntry{QString::fromStdString(json[0].get<std::string>()),
                        QString::fromStdString(json[1].get<std::string>()),
                        QString::fromStdString(json[2].get<std::string>()),
                        QString::fromStdString(json[3].get<std::string>()), json[4].get<qint64>(),
                        json[5].get<qint64>()};
}

StoreJson receiptEntryToJson(const ReceiptEntry& entry)
{
    return StoreJson::array({entry.roomId.toStdString(), entry.threadId.toStdString(), entry.userId.toStdString(),
                             entry.eventId.toStdString(), entry.receiptTs, entry.firstSeenMs});
}

std::vector<ReceiptEntry> mergeReceipts(const std::vector<ReceiptEntry>& stored,
                                        const std::vector<ReceiptEntry>& given, qint64 nowMs)
{
    std::vector<std::vector<ReceiptEntry>> groups;
    std::unordered_map<std::string, size_t> groupOf;
    const auto add = [&](const ReceiptEntry& entry) {
        const auto [slot, created] = groupOf.try_emplace(keyOf(entry), groups.size());
        if (created)
            groups.emplace_back();
        std::vector<ReceiptEntry>& group = groups[slot->second];
        if (std::any_of(group.begin(), group.end(),
                        [&](const ReceiptEntry& kept) { return kept.receiptTs == entry.receiptTs; }))
            return;
        group.push_back(entry);
        std::stable_sort(group.begin(), group.end(),
                         [](const ReceiptEntry& a, const ReceiptEntry& b) { return a.receiptTs < b.receiptTs; });
        if (group.size() > size_t(EncryptedReceiptStore::kEntriesPerKey))
            group.erase(group.begin() + 1);
    };
    const qint64 oldest = nowMs - EncryptedReceiptStore::kMaxAgeMs;
    for (const ReceiptEntry& entry : stored)
        if (entry.firstSeenMs >= oldest)
            add(entry);
    for (const ReceiptEntry& entry : given)
        add(entry);
    std::vector<ReceiptEntry> merged;
    for (std::vector<ReceiptEntry>& group : groups)
        merged.insert(merged.end(), group.begin(), group.end());
    std::stable_sort(merged.begin(), merged.end(),
                     [](const ReceiptEntry& a, const ReceiptEntry& b) { return a.firstSeenMs < b.firstSeenMs; });
    return merged;
}

ReceiptPlaintext::ReceiptPlaintext(const QString& storageNamespace, quint64 generation,
                                   const std::vector<ReceiptEntry>& entries)
{
    StoreJson header = StoreJson::object();
    header["owner"] = storageNamespace.toStdString();
    header["generation"] = generation;
    header["receipts"] = StoreJson::array();
    head_ = encodePlaintext(header);
    head_.chop(2);
    entries_.reserve(entries.size());
    for (const ReceiptEntry& entry : entries)
        entries_.push_back(encodePlaintext(receiptEntryToJson(entry)));
}

qsizetype ReceiptPlaintext::fit(qsizetype maxBytes) const
{
    qsizetype total = head_.size() + 2;
    qsizetype from = count();
    while (from > 0) {
        const qsizetype grown = total + entries_[size_t(from - 1)].size() + (from == count() ? 0 : 1);
        if (grown > maxBytes)
            break;
        total = grown;
        --from;
    }
    return from;
}

QByteArray ReceiptPlaintext::build(qsizetype from) const
{
    QByteArray plaintext = head_;
    for (qsizetype i = from; i < count(); ++i) {
        if (i > from)
            plaintext += ',';
        plaintext += entries_[size_t(i)];
    }
    plaintext += "]}";
    return plaintext;
}

} // namespace tessaly::core
