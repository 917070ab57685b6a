/*
 * Serves the summary history screen from the records held by the history provider, keeping no copy
 * of them. Reads go through records(): roomGroups() reduces them to rooms for the chips, while the
 * search text and the room filter narrow them into cards. A change of the provider, the search or
 * the filter raises the same changed() signal, on which QML reads the properties again. Deleting
 * and clearing run as spawned coroutines on the provider's notifier, so both calls return without
 * a result.
 */
#include "features/ai/screens/ai_summary_history_controller.h"

#include "core/providers/ai_summary_history_provider.h"
#include "core/services/guarded_zone.h"
#include "platform/state/view_providers.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QVariantMap>

namespace tessaly::features::ai {

using core::AISummaryRecord;

AiSummaryHistoryController::AiSummaryHistoryController(QObject* parent)
    : AiSummaryHistoryController(*platform::viewProviders(), parent)
{
}

AiSummaryHistoryController::AiSummaryHistoryController(platform::ProviderContainer& providers, QObject* parent)
    : QObject(parent),
      providers_(providers)
{
    subscriptions_.push_back(providers_.listen(core::aiSummaryHistoryProvider, [this](auto&) { Q_EMIT changed(); }));
}

QString AiSummaryHistoryController::displayName(const AISummaryRecord& record)
{
    return record.roomName.isEmpty() ? QStringLiteral("Phòng chat") : record.roomName;
}

QList<AISummaryRecord> AiSummaryHistoryController::records() const
{
    // A provider without a value yet gives an empty list, so hasRecords() is false during loading
    // too; loading() tells the two cases apart.
    return providers_.read(core::aiSummaryHistoryProvider).value().value_or(QList<AISummaryRecord>());
}

std::optional<AISummaryRecord> AiSummaryHistoryController::record(const QString& recordId) const
{
    for (const AISummaryRecord& candidate : records()) {
        if (candidate.id == recordId)
            return candidate;
    }
    return std::nullopt;
}

bool AiSummaryHistoryController::loading() const
{
    // A stored but empty list counts as loaded, since the test is for a value and not for records.
    return !providers_.read(core::aiSummaryHistoryProvider).value().has_value();
}

bool AiSummaryHistoryController::hasRecords() const
{
    return !records().isEmpty();
}

void AiSummaryHistoryController::setQuery(const QString& query)
{
    // Writing the same text back, as a bound search field may do, raises no signal and causes no
    // new read of the cards.
    if (query_ == query)
        return;
    query_ = query;
    Q_EMIT changed();
}

QList<std::pair<QString, QString>> AiSummaryHistoryController::roomGroups() const
{
    QList<std::pair<QString, QString>> groups;
    QSet<QString> seen;
    for (const AISummaryRecord& record : records()) {
        // The first record met for a room decides its place and its label, so the order of
        // records() matters: A "New", B, A "Old" gives A "New", then B.
        if (!seen.contains(record.roomId)) {
            seen.insert(record.roomId);
            groups.append({record.roomId, displayName(record)});
        }
    }
    return groups;
}

QVariantList AiSummaryHistoryController::chips() const
{
    const QList<std::pair<QString, QString>> groups = roomGroups();
    if (groups.size() < 2)
        return {};
    QVariantList chips{QVariantMap{{QStringLiteral("label"), QStringLiteral("Tất cả")},
                                   {QStringLiteral("selected"), !roomFilter_.has_value()}}};
    // The chip at position i + 1 stands for group i; chooseChip() relies on this order.
    for (const auto& [roomId, label] : groups)
        chips.append(QVariantMap{{QStringLiteral("label"), label},
                                 {QStringLiteral("selected"), roomFilter_ == roomId}});
    return chips;
}

void AiSummaryHistoryController::chooseChip(int index)
{
    const QList<std::pair<QString, QString>> groups = roomGroups();
    // The upper bound is inclusive because "Tất cả" takes position 0: with two rooms the valid
    // indexes are 0 to 2, and 2 picks groups[1]. With no rooms, 0 is still accepted and resets the
    // filter.
    if (index < 0 || index > groups.size())
        return;
    roomFilter_ = index == 0 ? std::nullopt : std::optional<QString>(groups[index - 1].first);
    Q_EMIT changed();
}

QVariantList AiSummaryHistoryController::cards() const
{
    QVariantList cards;
    for (const AISummaryRecord& record : core::filterSummaryRecords(records(), query_, roomFilter_)) {
        const QDateTime at = record.at.toLocalTime();
        cards.append(QVariantMap{
            {QStringLiteral("id"), record.id},
            {QStringLiteral("roomId"), record.roomId},
            {QStringLiteral("title"), displayName(record)},
            {QStringLiteral("time"), at.toString(QStringLiteral("HH:mm dd/MM"))},
            {QStringLiteral("detailLine"), at.toString(QStringLiteral("HH:mm dd/MM/yyyy")) + QStringLiteral(" · ")
                                               + QString::number(record.count) + QStringLiteral(" tin nhắn")},
            {QStringLiteral("countLine"), QString::number(record.count) + QStringLiteral(" tin nhắn được tóm tắt")},
            {QStringLiteral("content"), record.content},
        });
    }
    return cards;
}

QString AiSummaryHistoryController::deleteMessage(const QString& recordId) const
{
    const std::optional<AISummaryRecord> found = record(recordId);
    return QStringLiteral("Bản tóm tắt \"") + (found ? found->roomName : QString())
           + QStringLiteral("\" sẽ bị xoá khỏi thiết bị.");
}

void AiSummaryHistoryController::remove(const QString& recordId)
{
    // The lambda captures nothing and gets what it needs as parameters, which are kept in the
    // coroutine's frame. Captures would sit in the temporary closure, which is gone once this
    // statement ends, possibly before the coroutine resumes. The id is taken by value for the same
    // reason.
    core::spawn([](core::AISummaryHistoryNotifier& notifier, QString id) -> QCoro::Task<void> {
        try {
            co_await notifier.remove(std::move(id));
        } catch (...) {
            // The list stays as it was.
        }
    }(providers_.read(core::aiSummaryHistoryProvider).notifier(), recordId));
}

void AiSummaryHistoryController::clearAll()
{
    // The screen may close while the clearing is awaited; the QPointer then turns null, where a
    // plain pointer would dangle.
    core::spawn([](core::AISummaryHistoryNotifier& notifier,
                   QPointer<AiSummaryHistoryController> self) -> QCoro::Task<void> {
        try {
            co_await notifier.clear();
        } catch (...) {
            // After a failure the records are still there, so the room filter is kept as well.
            co_return;
        }
        if (self) {
            self->roomFilter_.reset();
            // The filter is the controller's own state, which the provider's listener does not
            // report, so its reset needs a signal of its own.
            Q_EMIT self->changed();
        }
    }(providers_.read(core::aiSummaryHistoryProvider).notifier(), this));
}

void AiSummaryHistoryController::copy(const QString& recordId)
{
    // An unknown id leaves the clipboard alone and raises no copied(), so the view confirms
    // nothing.
    if (const std::optional<AISummaryRecord> found = record(recordId)) {
        QGuiApplication::clipboard()->setText(found->content);
        Q_EMIT copied();
    }
}

} // namespace tessaly::features::ai
