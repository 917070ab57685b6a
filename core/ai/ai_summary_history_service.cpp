/*
 * Keeps a capped list of summaries per user in a vault, as one JSON array under the user id.
 * Adding and removing pass the vault a function that decodes the current array, changes it and
 * encodes it again, while loading only decodes and sorts. After a successful write, announce
 * queues the change signal that tells listeners to load again.
 */
#include "core/ai/ai_summary_history_service.h"

#include "core/ai/ai_diagnostics.h"
#include "core/utils/debug_console.h"

#include <QUuid>
#include <algorithm>

namespace tessaly::core {
namespace {

// A missing value or one that is not an array counts as an empty history. Entries that do not
// parse are skipped, and since add and remove write back what this returns, their next write drops
// such entries from the vault too.
QList<AISummaryRecord> decode(const std::optional<StoreJson>& value)
{
    QList<AISummaryRecord> records;
    if (!value || !value->is_array())
        return records;
    for (const StoreJson& entry : *value) {
        if (std::optional<AISummaryRecord> record = AISummaryRecord::tryParse(entry))
            records.append(std::move(*record));
    }
    return records;
}

// Stability matters: records with equal times keep their order, which add relies on when it
// prepends.
void sortNewestFirst(QList<AISummaryRecord>& records)
{
    std::stable_sort(records.begin(), records.end(),
                     [](const AISummaryRecord& a, const AISummaryRecord& b) { return a.at > b.at; });
}

StoreJson encode(const QList<AISummaryRecord>& records)
{
    StoreJson array = StoreJson::array();
    for (const AISummaryRecord& record : records)
        array.push_back(record.toJson());
    return array;
}

} // namespace

AISummaryHistoryService::AISummaryHistoryService(std::unique_ptr<EncryptedJsonVault> vault, Clock clock,
                                                 QObject* parent)
    : QObject(parent),
      vault_(vault ? std::move(vault) : std::make_unique<EncryptedJsonVault>(QStringLiteral("ai_summary_history"))),
      clock_(std::move(clock))
{
}

AISummaryHistoryService& AISummaryHistoryService::instance()
{
    static AISummaryHistoryService service;
    return service;
}

QCoro::Task<std::optional<AISummaryRecord>> AISummaryHistoryService::add(QString userId, QString roomId,
                                                                         QString roomName, int count, QString content)
{
    const QString text = content.trimmed();
    // Whitespace alone counts as empty, and nothing is written or announced for it.
    if (userId.isEmpty() || text.isEmpty())
        co_return std::nullopt;
    AISummaryRecord record{
        .id = QUuid::createUuid().toString(QUuid::WithoutBraces),
        .roomId = std::move(roomId),
        .roomName = std::move(roomName),
        .at = clock_(),
        .count = count,
        .content = text,
    };
    try {
        // Capturing the record by reference works because it lives in this coroutine's frame,
        // which stays alive until the awaited update ends.
        co_await vault_->update(userId, [&record](const std::optional<StoreJson>& current) {
            QList<AISummaryRecord> records = decode(current);
            // In front, so that it also comes first among records of the same millisecond.
            records.prepend(record);
            sortNewestFirst(records);
            // Sorting comes before the cut so that the oldest records fall away: with 200 stored,
            // the 201st pushes out the last one.
            return encode(records.first(std::min<qsizetype>(records.size(), kMaxRecords)));
        });
    } catch (...) {
        debugConsole(QStringLiteral("⚠️ AISummaryHistoryService: không lưu được: ")
                     + aiErrorText(std::current_exception()));
        co_return std::nullopt;
    }
    // Reached only after the write succeeded, so listeners that reload find the new record.
    announce(userId);
    co_return record;
}

QCoro::Task<QList<AISummaryRecord>> AISummaryHistoryService::load(QString userId)
{
    QList<AISummaryRecord> records = decode(co_await vault_->read(userId));
    sortNewestFirst(records);
    co_return records;
}

QCoro::Task<void> AISummaryHistoryService::remove(QString userId, QString recordId)
{
    co_await vault_->update(userId, [&recordId](const std::optional<StoreJson>& current) {
        QList<AISummaryRecord> records = decode(current);
        // An unknown id removes nothing, yet the list is still written and announced.
        records.removeIf([&recordId](const AISummaryRecord& record) { return record.id == recordId; });
        return encode(records);
    });
    announce(userId);
}

QCoro::Task<void> AISummaryHistoryService::clear(QString userId)
{
    co_await vault_->remove(userId);
    announce(userId);
}

void AISummaryHistoryService::announce(const QString& userId)
{
    // Queued on this object, so listeners run after the current call has unwound, and a pending
    // announcement is dropped if the service is destroyed first.
    QMetaObject::invokeMethod(this, [this, userId] { Q_EMIT changes(userId); }, Qt::QueuedConnection);
}

} // namespace tessaly::core
